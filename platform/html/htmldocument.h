// ClHtmlDomDocument: an HTML document over a libxml2 tree, loaded once and
// then only read. It owns its tree (and any tree an earlier load left);
// element and collection objects hold a reference to it, so the nodes they
// name stay valid.
#pragma once

#include <string>
#include <vector>

#include "platform/html/htmldom.h"
#include "platform/html/htmlobject.h"

struct _xmlDoc;

class ClHtmlDomDocument : public ClHtmlObject<IHTMLDocument2> {
public:
    // A new document with no tree yet (ready state "uninitialized") and one
    // reference, or null.
    static ClHtmlDomDocument* Create();

    // Parses the bytes into the document's tree: S_OK, or E_OUTOFMEMORY.
    // An empty text gives a document without elements.
    HRESULT Load(const std::string& bytes);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;

    STDMETHOD(get_all)(IHTMLElementCollection** collection) override;
    STDMETHOD(get_body)(IHTMLElement** body) override;
    STDMETHOD(get_title)(BSTR* title) override;
    STDMETHOD(get_readyState)(BSTR* state) override;

private:
    ClHtmlDomDocument() = default;
    ~ClHtmlDomDocument() override;

    _xmlDoc* m_doc = nullptr;
    std::vector<_xmlDoc*> m_replaced;
    bool m_loaded = false;
};
