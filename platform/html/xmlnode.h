// ClXmlDomNode: a node of an XML document other than the document itself.
// It holds a reference to its document object, which keeps the libxml2
// node alive; QueryInterface answers IXMLDOMElement for elements only.
#pragma once

#include "platform/html/xmlnodebase.h"

class ClXmlDomNode : public ClXmlNodeBase<IXMLDOMElement> {
public:
    ClXmlDomNode(ClXmlDomDocument* owner, xmlNodePtr node);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;

    STDMETHOD(get_tagName)(BSTR* name) override;
    STDMETHOD(getAttribute)(BSTR name, VARIANT* value) override;
    STDMETHOD(setAttribute)(BSTR name, VARIANT value) override;

    xmlNodePtr XmlNode() const override { return m_node; }
    ClXmlDomDocument* OwnerObject() const override { return m_owner; }

private:
    ~ClXmlDomNode() override;

    ClXmlDomDocument* m_owner;  // one reference
    xmlNodePtr m_node;
};
