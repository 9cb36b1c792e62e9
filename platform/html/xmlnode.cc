/*
 * Exposes one libxml2 node as a COM object and adds the element operations to what the base class
 * provides. Attribute calls convert names to UTF-8, look the attribute up in the tree itself and
 * keep no copy, so a change shows at once through other objects for the same node.
 */
#include "platform/html/xmlnode.h"

#include "platform/html/domtext.h"
#include "platform/html/xmldocument.h"
#include "platform/html/xmltree.h"

ClXmlDomNode::ClXmlDomNode(ClXmlDomDocument* owner, xmlNodePtr node) : m_owner(owner), m_node(node)
{
    m_owner->AddRef();
}

ClXmlDomNode::~ClXmlDomNode()
{
    m_owner->Release();
}

HRESULT ClXmlDomNode::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (QueryNodeInterface(iid, object))
        return S_OK;
    if (IsEqualGUID(iid, IID_IXMLDOMElement) && m_node->type == XML_ELEMENT_NODE) {
        AddRef();
        *object = static_cast<IXMLDOMElement*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT ClXmlDomNode::get_tagName(BSTR* name)
{
    return get_nodeName(name);
}

HRESULT ClXmlDomNode::getAttribute(BSTR name, VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    VariantInit(value);
    xmlAttrPtr attribute = XmlFindAttribute(m_node, Utf8FromBstr(name));
    if (!attribute) {
        // S_FALSE passes SUCCEEDED, so callers tell a missing attribute from an empty one by this
        // code or by VT_NULL.
        value->vt = VT_NULL;
        return S_FALSE;
    }
    return ReturnBstrVariant(value, XmlCollectText(reinterpret_cast<xmlNodePtr>(attribute)));
}

HRESULT ClXmlDomNode::setAttribute(BSTR name, VARIANT value)
{
    // Numbers and other variant types are refused, not converted.
    if (value.vt != VT_BSTR)
        return E_INVALIDARG;
    std::string key = Utf8FromBstr(name);
    std::string text = Utf8FromBstr(value.bstrVal);
    // Looking first keeps a repeated set from adding a second attribute of that name.
    if (xmlAttrPtr attribute = XmlFindAttribute(m_node, key)) {
        XmlSetAttributeValue(attribute, text);
        return S_OK;
    }
    return XmlAddAttribute(m_node, key, text) ? S_OK : E_FAIL;
}
