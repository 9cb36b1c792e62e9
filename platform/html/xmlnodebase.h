// What every node object of the XML DOM shares, the document included.
//
// ClXmlNodeCore is the non-COM half: the libxml2 node an object stands for
// and the document object that owns it. XmlNodeCoreOf finds it behind any
// IXMLDOMNode of this library (null for a foreign object), so that tree
// operations can check where a node comes from.
//
// ClXmlNodeBase<Iface> implements IXMLDOMNode's operations once for both
// node objects (ClXmlDomNode) and the document (ClXmlDomDocument), with the
// reference count: an object starts with one reference, its creator's.
#pragma once

#include <libxml/tree.h>

#include "platform/html/xmldom.h"

class ClXmlDomDocument;

// Answers QueryInterface with a ClXmlNodeCore* (borrowed: no reference is
// added; valid while the queried object is).
extern const IID IID_ClXmlNodeCore;

class ClXmlNodeCore {
public:
    virtual xmlNodePtr XmlNode() const = 0;
    virtual ClXmlDomDocument* OwnerObject() const = 0;

protected:
    ~ClXmlNodeCore() = default;
};

ClXmlNodeCore* XmlNodeCoreOf(IUnknown* object);

// A new node object for node of owner's trees; the document's own node
// gives the document object itself. S_OK, E_INVALIDARG (null out),
// E_OUTOFMEMORY; a null node gives null and S_FALSE.
HRESULT XmlWrapNode(ClXmlDomDocument* owner, xmlNodePtr node, IXMLDOMNode** out);

template <class Iface>
class ClXmlNodeBase : public Iface, public ClXmlNodeCore {
public:
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(get_nodeName)(BSTR* name) override;
    STDMETHOD(get_nodeValue)(VARIANT* value) override;
    STDMETHOD(put_nodeValue)(VARIANT value) override;
    STDMETHOD(get_nodeType)(DOMNodeType* type) override;
    STDMETHOD(get_parentNode)(IXMLDOMNode** parent) override;
    STDMETHOD(get_childNodes)(IXMLDOMNodeList** children) override;
    STDMETHOD(get_firstChild)(IXMLDOMNode** child) override;
    STDMETHOD(get_nextSibling)(IXMLDOMNode** sibling) override;
    STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributes) override;
    STDMETHOD(insertBefore)(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** inserted) override;
    STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** appended) override;
    STDMETHOD(hasChildNodes)(VARIANT_BOOL* has) override;
    STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) override;
    STDMETHOD(get_text)(BSTR* text) override;
    STDMETHOD(get_xml)(BSTR* markup) override;

protected:
    virtual ~ClXmlNodeBase() = default;
    // Answers IUnknown, IXMLDOMNode and the core; true when it did.
    bool QueryNodeInterface(REFIID iid, void** object);

private:
    ULONG m_refs = 1;
};

extern template class ClXmlNodeBase<IXMLDOMElement>;
extern template class ClXmlNodeBase<IXMLDOMDocument>;
