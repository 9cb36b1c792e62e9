// ClXmlDomAttrMap: the attributes of one element, read live from it. Holds
// a reference to the element's document object.
#pragma once

#include <libxml/tree.h>

#include "platform/html/xmldom.h"

class ClXmlDomDocument;

class ClXmlDomAttrMap : public IXMLDOMNamedNodeMap {
public:
    ClXmlDomAttrMap(ClXmlDomDocument* owner, xmlNodePtr element);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** attribute) override;
    STDMETHOD(setNamedItem)(IXMLDOMNode* attribute, IXMLDOMNode** added) override;
    STDMETHOD(get_item)(LONG index, IXMLDOMNode** attribute) override;
    STDMETHOD(get_length)(LONG* length) override;

private:
    virtual ~ClXmlDomAttrMap();

    ULONG m_refs = 1;
    ClXmlDomDocument* m_owner;  // one reference
    xmlNodePtr m_element;
};
