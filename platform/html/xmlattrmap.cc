/*
 * Presents one element's libxml2 attribute list as a COM map. No copy is kept: lookups, counts and
 * indexes walk the element's own list at each call, so an index holds only until that list
 * changes. The map's reference to the document object keeps the tree, and so the element pointer,
 * alive. Attributes are handed out through XmlWrapNode with that same document object as owner.
 */
#include "platform/html/xmlattrmap.h"

#include "platform/html/domtext.h"
#include "platform/html/xmldocument.h"
#include "platform/html/xmlnodebase.h"
#include "platform/html/xmltree.h"

ClXmlDomAttrMap::ClXmlDomAttrMap(ClXmlDomDocument* owner, xmlNodePtr element) : m_owner(owner), m_element(element)
{
    m_owner->AddRef();
}

ClXmlDomAttrMap::~ClXmlDomAttrMap()
{
    m_owner->Release();
}

HRESULT ClXmlDomAttrMap::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IXMLDOMNamedNodeMap))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IXMLDOMNamedNodeMap*>(this);
    return S_OK;
}

ULONG ClXmlDomAttrMap::AddRef()
{
    return ++m_refs;
}

ULONG ClXmlDomAttrMap::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClXmlDomAttrMap::getNamedItem(BSTR name, IXMLDOMNode** attribute)
{
    // A missing name leaves found null, and XmlWrapNode turns that into the "none" result.
    xmlAttrPtr found = XmlFindAttribute(m_element, Utf8FromBstr(name));
    return XmlWrapNode(m_owner, reinterpret_cast<xmlNodePtr>(found), attribute);
}

HRESULT ClXmlDomAttrMap::setNamedItem(IXMLDOMNode* attribute, IXMLDOMNode** added)
{
    if (added)
        *added = nullptr;
    ClXmlNodeCore* core = XmlNodeCoreOf(attribute);
    if (!core)
        return E_INVALIDARG;
    xmlNodePtr node = core->XmlNode();
    // The document check also refuses attributes made before a later load replaced the tree, since
    // their doc is the older one.
    if (node->type != XML_ATTRIBUTE_NODE || node->doc != m_element->doc)
        return E_INVALIDARG;
    if (node->parent && node->parent != m_element)
        return E_FAIL;  // it belongs to another element
    // An attribute already on this element skips the linking and is simply returned.
    if (!node->parent) {
        // The old attribute must go before the new one is linked, or the element would hold two of
        // one name.
        xmlAttrPtr same = XmlFindAttribute(m_element, XmlNodeName(node));
        if (same) {
            // The replaced attribute leaves the element but stays valid.
            xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(same));
            m_owner->KeepOutside(reinterpret_cast<xmlNodePtr>(same));
        }
        XmlLinkAttribute(m_element, reinterpret_cast<xmlAttrPtr>(node));
    }
    return added ? XmlWrapNode(m_owner, node, added) : S_OK;
}

HRESULT ClXmlDomAttrMap::get_item(LONG index, IXMLDOMNode** attribute)
{
    xmlAttrPtr at = m_element->properties;
    for (LONG i = 0; at && i < index; ++i)
        at = at->next;
    // The loop does not run for a negative index, so -1 would yield the first attribute without
    // this test. An index past the end leaves at null.
    return XmlWrapNode(m_owner, index >= 0 ? reinterpret_cast<xmlNodePtr>(at) : nullptr, attribute);
}

HRESULT ClXmlDomAttrMap::get_length(LONG* length)
{
    if (!length)
        return E_INVALIDARG;
    LONG count = 0;
    for (xmlAttrPtr at = m_element->properties; at; at = at->next)
        ++count;
    *length = count;
    return S_OK;
}
