// ClHtmlDomElement: one element of a ClHtmlDomDocument (holds a reference
// to the document, which keeps the node alive).
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "platform/html/htmldom.h"
#include "platform/html/htmlobject.h"

class ClHtmlDomDocument;

// The elements below root in document order (root itself excluded), or
// only its child elements.
std::vector<xmlNodePtr> HtmlElementsBelow(xmlNodePtr root);
std::vector<xmlNodePtr> HtmlChildElements(xmlNodePtr parent);

// The element's texts joined, without script and style contents.
std::string HtmlElementText(xmlNodePtr element);

// Names compared with ASCII letters folded (HTML names are ASCII).
bool HtmlSameName(const std::string& a, const std::string& b);

// The value of the element's attribute named name (case ignored unless
// exactCase); false when it has none.
bool HtmlAttribute(xmlNodePtr element, const std::string& name, bool exactCase, std::string* value);

class ClHtmlDomElement : public ClHtmlObject<IHTMLElement> {
public:
    ClHtmlDomElement(IHTMLDocument2* owner, xmlNodePtr node);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;

    STDMETHOD(get_tagName)(BSTR* name) override;
    STDMETHOD(getAttribute)(BSTR name, LONG flags, VARIANT* value) override;
    STDMETHOD(get_innerText)(BSTR* text) override;
    STDMETHOD(get_parentElement)(IHTMLElement** parent) override;
    STDMETHOD(get_children)(IDispatch** collection) override;
    STDMETHOD(get_all)(IDispatch** collection) override;

private:
    ~ClHtmlDomElement() override;

    IHTMLDocument2* m_owner;  // one reference
    xmlNodePtr m_node;
};
