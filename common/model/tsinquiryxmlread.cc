// The element children, attributes and texts of an outside XML query.
#include "common/model/tsinquiryxmlread.h"

#include "classlib/services/sfcxml.h"

// Gathers the element children of an XML node and fetches attributes and child text through the
// XML helpers. Read fills two parallel vectors, so one index serves both GetNode and IsNamed. The
// references Read keeps are given back here, so a node from GetNode needs its own reference to
// outlive the list.
ClXmlChildElements::~ClXmlChildElements()
{
    for (IXMLDOMNode* node : m_nodes)
        node->Release();
}

bool ClXmlChildElements::Read(IXMLDOMNode* node)
{
    IXMLDOMNodeList* children = nullptr;
    if (!node || FAILED(node->get_childNodes(&children)) || !children)
        return false;
    LONG count = 0;
    if (FAILED(children->get_length(&count))) {
        children->Release();
        return false;
    }
    for (LONG i = 0; i < count; ++i) {
        IXMLDOMNode* child = nullptr;
        DOMNodeType type = NODE_INVALID;
        // An unreadable child is skipped, and Read still returns true.
        if (children->get_item(i, &child) != S_OK || !child)
            continue;
        CString name;
        if (SUCCEEDED(child->get_nodeType(&type)) && type == NODE_ELEMENT &&
            SUCCEEDED(SfcXmlGetNodeName(child, &name))) {
            // The reference from get_item passes to m_nodes; children not kept release theirs
            // below.
            m_nodes.push_back(child);
            m_names.push_back(name);
        } else {
            child->Release();
        }
    }
    children->Release();
    return true;
}

bool ClXmlChildElements::IsNamed(int index, LPCSTR name) const
{
    // The index is unchecked: it must lie between 0 and GetCount() - 1.
    return m_names[index].CompareNoCase(name) == 0;
}

bool XmlAttribute(IXMLDOMNode* node, LPCSTR name, CString* out)
{
    if (SfcXmlGetNodeAttr(node, name, out) == S_OK)
        return true;
    out->Empty();
    return false;
}

CString XmlChildText(IXMLDOMNode* node, LPCSTR name)
{
    CString text;
    IXMLDOMNode* child = nullptr;
    if (SfcXmlFindNode(node, name, &child) == S_OK && child) {
        SfcXmlGetNodeText(child, &text);
        child->Release();
    }
    return text;
}
