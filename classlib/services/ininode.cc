// Nodes of an ini tree: ownership, modified marks and sink connections.
#include "classlib/services/ininode.h"

// Keeps the links, modified marks and sink connections of an ini tree consistent. Mark and Unmark
// act on the node a key's links lead to and tell its section, whose counter passes the change
// upward only when it leaves or returns to 0, so one changed key marks its way up to the file.
// Appending hands a node to its section and sets the parent pointer this climb relies on.
DWORD ClIniKeyNode::s_dwGeneration = 0;

ClIniKeyNode::ClIniKeyNode(LPCSTR name, LPCSTR value, ClIniFileNode* file)
    : m_strName(name), m_strValue(value), m_pFile(file)
{
}

ClIniKeyNode::~ClIniKeyNode()
{
    // Sinks should have left; free what they left behind so no record dangles.
    while (m_pConnections)
        Disconnect(m_pConnections);
}

ClIniKeyNode* ClIniKeyNode::LinkTarget()
{
    ClIniKeyNode* node = this;
    // m_pLink can also hold a section, so the flag is tested too: a key with just
    // INI_LINKED_SECTION is its own target.
    for (int hop = 0; hop < kMaxLinkHops && node->m_pLink && node->HasFlag(INI_LINKED_KEY); ++hop)
        node = node->m_pLink;
    return node;
}

void ClIniKeyNode::Mark()
{
    ClIniKeyNode* node = LinkTarget();
    // A node already marked must not be counted again, or one Unmark could not bring its section's
    // count back to 0.
    if (node->IsModified())
        return;
    node->m_dwFlags |= INI_MODIFIED;
    if (node->m_pParent)
        node->m_pParent->MemberMarked();
}

void ClIniKeyNode::Unmark()
{
    ClIniKeyNode* node = LinkTarget();
    if (!node->IsModified())
        return;
    node->m_dwFlags &= ~INI_MODIFIED;
    if (node->m_pParent)
        node->m_pParent->MemberUnmarked();
}

ClIniKeyNode* ClIniKeyNode::CopyKey() const
{
    auto* copy = new ClIniKeyNode(m_strName, m_strValue, m_pFile);
    copy->m_strBaseValue = m_strBaseValue;
    copy->m_pLink = m_pLink;
    copy->m_dwFlags = m_dwFlags & ~(INI_MODIFIED | INI_NAME_EXPANDING | INI_VALUE_RESOLVING);
    copy->m_bWritten = m_bWritten;
    copy->m_strWrittenName = m_strWrittenName;
    copy->m_strWrittenValue = m_strWrittenValue;
    return copy;
}

IniSinkConnection* ClIniKeyNode::Connect(ISrvIniSink* sink)
{
    auto* connection = new IniSinkConnection;
    connection->m_pSink = sink;
    connection->m_pKey = this;
    connection->m_pNext = m_pConnections;
    if (m_pConnections)
        m_pConnections->m_pPrev = connection;
    m_pConnections = connection;
    return connection;
}

void ClIniKeyNode::Disconnect(IniSinkConnection* connection)
{
    ClIniKeyNode* key = connection->m_pKey;
    // A record without m_pPrev is the head, so the key's list start moves instead.
    if (connection->m_pPrev)
        connection->m_pPrev->m_pNext = connection->m_pNext;
    else
        key->m_pConnections = connection->m_pNext;
    if (connection->m_pNext)
        connection->m_pNext->m_pPrev = connection->m_pPrev;
    delete connection;
}

ClIniSectionNode::ClIniSectionNode(LPCSTR name, LPCSTR defaultValue, ClIniFileNode* file)
    : ClIniKeyNode(name, defaultValue, file)
{
    m_dwFlags |= INI_SECTION_NODE;
}

ClIniSectionNode::~ClIniSectionNode() = default;

ClIniKeyNode* ClIniSectionNode::AppendKey(ClIniKeyNode* key)
{
    key->m_pParent = this;
    m_keys.emplace_back(key);
    return key;
}

ClIniSectionNode* ClIniSectionNode::AppendSection(ClIniSectionNode* section)
{
    section->m_pParent = this;
    m_sections.emplace_back(section);
    return section;
}

void ClIniSectionNode::MemberMarked()
{
    // Two modified keys take the count from 0 to 1 to 2, and Mark runs at the first step alone; on
    // the way back Unmark runs at the step from 1 to 0.
    if (m_nModified++ == 0)
        Mark();
}

void ClIniSectionNode::MemberUnmarked()
{
    if (m_nModified > 0 && --m_nModified == 0)
        Unmark();
}

ClIniFileNode::ClIniFileNode(LPCSTR fullPath) : ClIniSectionNode(fullPath, "", this)
{
    m_dwFlags |= INI_FILE_NODE;
}
