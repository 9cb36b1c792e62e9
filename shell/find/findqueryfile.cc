// ClOrvQueryFile: the query file's elements and attributes read from a
// loaded document.
#include "shell/find/findqueryfile.h"

#include <cstdlib>
#include <functional>

#include "classlib/services/sfcxml.h"

namespace {

// Calls each for every child element of node named name (any case).
void ForEachChild(IXMLDOMNode* node, LPCSTR name, const std::function<void(IXMLDOMNode*)>& each)
{
    IXMLDOMNodeList* raw = nullptr;
    if (FAILED(node->get_childNodes(&raw)) || raw == nullptr)
        return;
    ClComHeld<IXMLDOMNodeList> children(raw);
    // Stays 0 if the length cannot be read, and the loop is then skipped.
    LONG count = 0;
    children->get_length(&count);
    for (LONG i = 0; i < count; ++i) {
        IXMLDOMNode* item = nullptr;
        if (children->get_item(i, &item) != S_OK || item == nullptr)
            continue;
        // The node is released after its turn, so a callback that wants to keep it must take its
        // own reference.
        ClComHeld<IXMLDOMNode> held(item);
        DOMNodeType type = NODE_INVALID;
        CString itemName;
        // Text and comment nodes are passed over; only elements are compared by name.
        if (SUCCEEDED(item->get_nodeType(&type)) && type == NODE_ELEMENT &&
            SUCCEEDED(SfcXmlGetNodeName(item, &itemName)) && itemName.CompareNoCase(name) == 0)
            each(item);
    }
}

CString AttrText(IXMLDOMNode* element, LPCSTR name)
{
    // A missing attribute and an empty one both come back as an empty text, so callers cannot tell
    // them apart.
    CString value;
    if (SfcXmlGetNodeAttr(element, name, &value) != S_OK)
        value.Empty();
    return value;
}

CString ElementText(IXMLDOMNode* element)
{
    CString text;
    if (FAILED(SfcXmlGetNodeText(element, &text)))
        text.Empty();
    return text;
}

ClComHeld<IXMLDOMNode> FindChild(IXMLDOMNode* node, LPCSTR name)
{
    IXMLDOMNode* child = nullptr;
    if (SfcXmlFindNode(node, name, &child) != S_OK)
        child = nullptr;
    return ClComHeld<IXMLDOMNode>(child);
}

}  // namespace

bool OrvQueryFlag(IXMLDOMNode* element, LPCSTR name, char flag)
{
    // Only the first character counts, and its case matters: "Yes" passes for 'Y', "y" does not.
    const CString value = AttrText(element, name);
    return !value.IsEmpty() && value[0] == flag;
}

bool ClOrvQueryFile::Read(IXMLDOMDocument* document)
{
    IXMLDOMElement* rootElement = nullptr;
    if (document == nullptr || document->get_documentElement(&rootElement) != S_OK || rootElement == nullptr)
        return false;
    // The holder takes over the reference got from the document and releases it on every return
    // below.
    ClComHeld<IXMLDOMNode> root(rootElement);
    CString name;
    if (FAILED(SfcXmlGetNodeName(root.get(), &name)) || name.CompareNoCase("OrvFind") != 0)
        return false;

    // The text must match exactly; any other VER, or none, takes the older layout, where the root
    // itself is the query and neither ReadDicts nor ReadQuery runs.
    m_bVersion11 = AttrText(root.get(), "VER") == "1.1";
    if (m_bVersion11) {
        ReadDicts(root.get());
        m_query = FindChild(root.get(), "QUERY");
        if (m_query)
            ReadQuery(m_query.get());
    } else {
        IXMLDOMNode* same = root.get();
        // Both root and m_query will release this node, so the second holder needs a reference of
        // its own.
        same->AddRef();
        m_query.reset(same);
    }
    // A 1.1 file may lack a QUERY and is still read successfully, with its dictionary requests
    // alone.
    if (m_query) {
        m_bSearch = OrvQueryFlag(m_query.get(), "SEARCH", 'Y');
        m_bNoReport = OrvQueryFlag(m_query.get(), "NOTFOUND", 'N');
    }
    return true;
}

void ClOrvQueryFile::ReadQuery(IXMLDOMNode* query)
{
    m_bHidden = OrvQueryFlag(query, "HIDDEN", 'Y');
    if (ClComHeld<IXMLDOMNode> file = FindChild(query, "RESULTSETFILE")) {
        m_strResultSetFile = ElementText(file.get());
        m_bFormattedResultSet = OrvQueryFlag(file.get(), "FORMATTED", 'Y');
    }
    if (ClComHeld<IXMLDOMNode> select = FindChild(query, "SELECT")) {
        // Set even when no ATTRIBUTE has an ID, so an empty SELECT differs from an absent one.
        m_bHasSelect = 1;
        ForEachChild(select.get(), "ATTRIBUTE", [this](IXMLDOMNode* attribute) {
            CString id = AttrText(attribute, "ID");
            if (!id.IsEmpty())
                m_selection.push_back(id);
        });
    }
}

void ClOrvQueryFile::ReadDicts(IXMLDOMNode* root)
{
    ForEachChild(root, "GETDICT", [this](IXMLDOMNode* element) {
        SOrvDictRequest request;
        // Takes the leading decimal digits: "12x" gives 12, and a missing ID gives 0.
        request.m_lId = static_cast<LONG>(std::strtol(AttrText(element, "ID"), nullptr, 10));
        request.m_strName = AttrText(element, "NAME");
        request.m_bFormatted = OrvQueryFlag(element, "FORMATTED", 'Y');
        request.m_strFile = ElementText(element);
        // Requests without a file name are kept here too; OrvWriteDictionaries is what skips them.
        m_dicts.push_back(request);
    });
}
