// ClXmlDomNodeList: the children of a node as they were when asked. The
// nodes stay valid for the list's life (its document object keeps every
// node it ever held); the list holds a reference to that document.
#pragma once

#include <libxml/tree.h>

#include <vector>

#include "platform/html/xmldom.h"

class ClXmlDomDocument;

class ClXmlDomNodeList : public IXMLDOMNodeList {
public:
    ClXmlDomNodeList(ClXmlDomDocument* owner, std::vector<xmlNodePtr> nodes);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(get_item)(LONG index, IXMLDOMNode** node) override;
    STDMETHOD(get_length)(LONG* length) override;
    STDMETHOD(nextNode)(IXMLDOMNode** node) override;
    STDMETHOD(reset)() override;

private:
    virtual ~ClXmlDomNodeList();

    ULONG m_refs = 1;
    ClXmlDomDocument* m_owner;  // one reference
    std::vector<xmlNodePtr> m_nodes;
    size_t m_next = 0;  // nextNode's position
};
