/*
 * Builds and copies nodes of the inquiry tree and turns them into bytes, which SetNewDump and
 * SetMiniDump parse back. A full dump takes two passes: GetDumpLen adds up the size, then
 * WriteNode fills a buffer of that size without checking bounds. Both must therefore count the
 * same parts and skip the same null sub-nodes. CopyDump uses the same pair, so a field missing
 * from the byte layout would not be copied.
 */
#include "common/model/inquirydump.h"

#include <climits>
#include <cstring>
#include <new>

#include "base/texthelp.h"
#include "common/model/inqdumplayout.h"

ClInqDump::ClInqDump(const BYTE* dump)
{
    // The member initialisers have already made the pointers null, so the Reset inside SetNewDump
    // finds nothing to free.
    SetNewDump(dump);
}

ClInqDump::ClInqDump(const BYTE* dump, size_t length)
{
    SetNewDump(dump, length);
}

ClInqDump::ClInqDump(const ClInqDump* other)
{
    CopyDump(other);
}

ClInqDump::~ClInqDump()
{
    Reset();
}

void ClInqDump::Reset()
{
    m_subItems.RemoveAll();
    m_hilight.Reset();
    delete[] m_binPart;
    m_binPart = nullptr;
    m_binLength = 0;
    delete[] m_dumpBuffer;
    m_dumpBuffer = nullptr;
    NewStrFree(&m_name);
}

size_t ClInqDump::GetNameLen() const
{
    return m_name ? std::strlen(m_name) : 0;
}

BOOL ClInqDump::SetName(LPCSTR name)
{
    if (name && std::strlen(name) > kMaxNameLength)
        return FALSE;
    NewStrFree(&m_name);
    m_name = NewStrDup(name);
    return m_name != nullptr;
}

bool ClInqDump::SetHilightData(const ClHilightData& data)
{
    return m_hilight.SetData(data.GetId(), data.GetData(), data.GetDataLength());
}

DWORD ClInqDump::GetBinPart(const BYTE** out) const
{
    if (out)
        *out = m_binPart;
    return m_binLength;
}

DWORD ClInqDump::SetBinPart(const BYTE* bytes, DWORD length)
{
    // Pointer and length are cleared together before the allocation, so a failure leaves an empty
    // part, not a length without bytes.
    delete[] m_binPart;
    m_binPart = nullptr;
    m_binLength = 0;
    if (!bytes || length == 0)
        return 0;
    m_binPart = new (std::nothrow) BYTE[length];
    if (!m_binPart)
        return 0;
    std::memcpy(m_binPart, bytes, length);
    m_binLength = length;
    return length;
}

LPCSTR ClInqDump::GetSubItemName(int index) const
{
    const ClInqDump* node = m_subItems.GetAt(index);
    return node ? node->GetName() : nullptr;
}

void ClInqDump::GetAllHilightData(CArray<ClHilightData, const ClHilightData&>& out) const
{
    if (m_hilight.GetId() != -1)
        out.Add(m_hilight);
    for (int i = 0; i < m_subItems.GetCount(); ++i) {
        if (const ClInqDump* node = m_subItems.GetAt(i))
            node->GetAllHilightData(out);
    }
}

size_t ClInqDump::GetDumpLen() const
{
    // The sum is 21 + L + H + B: a two-letter name, no highlight bytes and 3 binary bytes give 26;
    // an empty sub-node adds 21, making 47.
    size_t length = kInqNodeFixedSize + GetNameLen() + m_hilight.GetDataLength() + m_binLength;
    for (int i = 0; i < m_subItems.GetCount(); ++i) {
        if (const ClInqDump* node = m_subItems.GetAt(i))
            length += node->GetDumpLen();
    }
    return length;
}

size_t ClInqDump::WriteNode(BYTE* out) const
{
    const size_t nameLength = GetNameLen();
    const size_t hilightLength = m_hilight.GetDataLength();
    int count = 0;
    // Null entries stay out of the count because the loop below writes nothing for them; a reader
    // would otherwise expect a missing node.
    for (int i = 0; i < m_subItems.GetCount(); ++i)
        count += m_subItems.GetAt(i) != nullptr;

    InqSetNodeSubCount(out, static_cast<DWORD>(count));
    InqSetNodeNameLength(out, static_cast<WORD>(nameLength));
    if (nameLength)
        std::memcpy(InqNodeName(out), m_name, nameLength);
    // Written for an unnamed node too, which reads back with an empty string instead of a null
    // name.
    InqNodeName(out)[nameLength] = 0;
    m_hilight.Write(out + InqNodeHilightOffset(nameLength));
    InqSetNodeBinLength(out, nameLength, hilightLength, m_binLength);
    size_t length = InqNodeBinOffset(nameLength, hilightLength);
    if (m_binLength)
        std::memcpy(out + length, m_binPart, m_binLength);
    length += m_binLength;
    for (int i = 0; i < m_subItems.GetCount(); ++i) {
        if (const ClInqDump* node = m_subItems.GetAt(i))
            length += node->WriteNode(out + length);
    }
    // Known once the sub-nodes are written. The callers refuse totals above INT_MAX, and a
    // sub-node is shorter than its parent, so the cast loses nothing.
    InqSetNodeLength(out, static_cast<DWORD>(length));
    return length;
}

BYTE* ClInqDump::NewDumpBuffer(size_t length)
{
    // A pointer from an earlier GetDump or GetMiniDump ends here, even when the new allocation
    // fails.
    delete[] m_dumpBuffer;
    m_dumpBuffer = new (std::nothrow) BYTE[length];
    return m_dumpBuffer;
}

int ClInqDump::GetDump(BYTE** out)
{
    if (out)
        *out = nullptr;
    const size_t length = GetDumpLen();
    if (length > INT_MAX || !NewDumpBuffer(length))
        return 0;
    WriteNode(m_dumpBuffer);
    if (out)
        *out = m_dumpBuffer;
    return static_cast<int>(length);
}

int ClInqDump::GetMiniDump(BYTE** out)
{
    if (out)
        *out = nullptr;
    const size_t length = static_cast<size_t>(m_hilight.GetLength()) + m_binLength;
    if (length > INT_MAX || !NewDumpBuffer(length))
        return 0;
    m_hilight.Write(m_dumpBuffer);
    if (m_binLength)
        std::memcpy(m_dumpBuffer + m_hilight.GetLength(), m_binPart, m_binLength);
    if (out)
        *out = m_dumpBuffer;
    return static_cast<int>(length);
}

int ClInqDump::CopyDump(const ClInqDump* other)
{
    // Null leaves this node as it was, whereas a failure below empties it.
    if (!other)
        return 0;
    // Through a private copy of the bytes: other may be this node or lie
    // below it, and Reset frees both.
    ClInqDump source;
    const size_t length = other->GetDumpLen();
    if (length > INT_MAX || !source.NewDumpBuffer(length)) {
        Reset();
        return 0;
    }
    other->WriteNode(source.m_dumpBuffer);
    SetNewDump(source.m_dumpBuffer, length);
    return static_cast<int>(length);
}
