// ClXmlDomDocument: an XML document over a libxml2 tree.
//
// Ownership: the object owns its current libxml2 document, every document
// a later load replaced, and every node taken out of a tree or created
// outside one. All of them live until the object is destroyed, so node,
// list and map objects (each holding a reference to the document object)
// never point at freed nodes. On destruction the nodes outside any tree go
// first, then the documents.
#pragma once

#include <vector>

#include "platform/html/xmlnodebase.h"
#include "platform/html/xmlparse.h"

class ClXmlDomDocument : public ClXmlNodeBase<IXMLDOMDocument> {
public:
    // A new empty document with one reference, or null.
    static ClXmlDomDocument* Create();

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;

    STDMETHOD(get_documentElement)(IXMLDOMElement** root) override;
    STDMETHOD(createNode)(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
    STDMETHOD(get_readyState)(LONG* state) override;
    STDMETHOD(get_parseError)(IXMLDOMParseError** error) override;
    STDMETHOD(get_async)(VARIANT_BOOL* async) override;
    STDMETHOD(put_async)(VARIANT_BOOL async) override;
    STDMETHOD(load)(VARIANT source, VARIANT_BOOL* parsed) override;
    STDMETHOD(loadXML)(BSTR text, VARIANT_BOOL* parsed) override;
    STDMETHOD(save)(VARIANT destination) override;

    xmlNodePtr XmlNode() const override { return reinterpret_cast<xmlNodePtr>(m_doc); }
    ClXmlDomDocument* OwnerObject() const override { return const_cast<ClXmlDomDocument*>(this); }

    xmlDocPtr Doc() const { return m_doc; }
    // Records a node of this object's documents that is in no tree, so
    // that it is freed with the object unless it joins a tree by then.
    void KeepOutside(xmlNodePtr node);

private:
    explicit ClXmlDomDocument(xmlDocPtr doc);
    ~ClXmlDomDocument() override;

    // Replaces the tree with the parsed one (or an empty one when doc is
    // null) and records the outcome; the load's result.
    HRESULT TakeParsed(xmlDocPtr doc, const XmlParseOutcome& outcome, VARIANT_BOOL* parsed);
    xmlNodePtr NewNode(LONG type, const std::string& name, const std::string& namespaceUri);

    xmlDocPtr m_doc;
    std::vector<xmlDocPtr> m_replaced;
    std::vector<xmlNodePtr> m_outside;
    XmlParseOutcome m_outcome;
    VARIANT_BOOL m_async = VARIANT_TRUE;
};
