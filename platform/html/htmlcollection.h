// ClHtmlDomCollection: a fixed list of elements of one ClHtmlDomDocument
// (holds a reference to the document).
#pragma once

#include <libxml/tree.h>

#include <vector>

#include "platform/html/htmldom.h"
#include "platform/html/htmlobject.h"

class ClHtmlDomCollection : public ClHtmlObject<IHTMLElementCollection> {
public:
    ClHtmlDomCollection(IHTMLDocument2* owner, std::vector<xmlNodePtr> elements);

    // A new collection as IDispatch into *out: S_OK, E_INVALIDARG, E_OUTOFMEMORY.
    static HRESULT Make(IHTMLDocument2* owner, std::vector<xmlNodePtr> elements, IDispatch** out);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;

    STDMETHOD(get_length)(LONG* length) override;
    STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** result) override;
    STDMETHOD(tags)(VARIANT tagName, IDispatch** collection) override;

private:
    ~ClHtmlDomCollection() override;

    IHTMLDocument2* m_owner;  // one reference
    std::vector<xmlNodePtr> m_elements;
};
