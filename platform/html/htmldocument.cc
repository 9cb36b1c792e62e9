/*
 * Parses HTML bytes into a libxml2 tree and answers the document-level questions from it. Load
 * sets the tree; the getters search it afresh on each call and wrap the nodes they find in objects
 * that refer back to this document. Before a load, or after loading empty bytes, there may be no
 * tree, and the getters then answer with empty results.
 */
#include "platform/html/htmldocument.h"

#include <libxml/parser.h>

#include <new>

#include "platform/html/domtext.h"
#include "platform/html/htmlcollection.h"
#include "platform/html/htmlelement.h"
#include "platform/html/htmlparse.h"
#include "platform/html/xmltree.h"

namespace {

// The first element named name in document order, or null.
xmlNodePtr FirstNamed(xmlDocPtr doc, const char* name)
{
    if (!doc)
        return nullptr;
    xmlNodePtr root = reinterpret_cast<xmlNodePtr>(doc);
    // The walk starts after the document node itself, which is not an element.
    for (xmlNodePtr at = XmlNextInSubtree(root, root); at; at = XmlNextInSubtree(at, root)) {
        if (at->type == XML_ELEMENT_NODE && at->name && HtmlSameName(reinterpret_cast<const char*>(at->name), name))
            return at;
    }
    return nullptr;
}

}  // namespace

ClHtmlDomDocument* ClHtmlDomDocument::Create()
{
    xmlInitParser();
    return new (std::nothrow) ClHtmlDomDocument();
}

ClHtmlDomDocument::~ClHtmlDomDocument()
{
    // Elements and collections hold references to the document, so none is left when the trees go.
    // A tree is either in m_replaced or in m_doc, never both, so each is freed once.
    for (xmlDocPtr doc : m_replaced)
        xmlFreeDoc(doc);
    if (m_doc)
        xmlFreeDoc(m_doc);
}

HRESULT ClHtmlDomDocument::Load(const std::string& bytes)
{
    xmlDocPtr doc = HtmlParseBytes(bytes.data(), bytes.size());
    // Only a null tree from non-empty bytes is a failure; the earlier tree and ready state are
    // then left as they were.
    if (!doc && !bytes.empty())
        return E_OUTOFMEMORY;
    // Elements of an earlier load may still be held: their tree stays.
    if (m_doc)
        m_replaced.push_back(m_doc);
    m_doc = doc;
    m_loaded = true;
    return S_OK;
}

HRESULT ClHtmlDomDocument::QueryInterface(REFIID iid, void** object)
{
    return QueryOwn(iid, IID_IHTMLDocument2, object);
}

HRESULT ClHtmlDomDocument::get_all(IHTMLElementCollection** collection)
{
    if (!collection)
        return E_INVALIDARG;
    *collection = nullptr;
    std::vector<xmlNodePtr> elements;
    if (m_doc)
        elements = HtmlElementsBelow(reinterpret_cast<xmlNodePtr>(m_doc));
    *collection = new (std::nothrow) ClHtmlDomCollection(this, std::move(elements));
    return *collection ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClHtmlDomDocument::get_body(IHTMLElement** body)
{
    if (!body)
        return E_INVALIDARG;
    *body = nullptr;
    xmlNodePtr found = FirstNamed(m_doc, "body");
    // S_FALSE passes SUCCEEDED, so a caller has to test the pointer as well.
    if (!found)
        return S_FALSE;
    *body = new (std::nothrow) ClHtmlDomElement(this, found);
    return *body ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClHtmlDomDocument::get_title(BSTR* title)
{
    xmlNodePtr found = FirstNamed(m_doc, "title");
    return ReturnBstr(title, found ? XmlTrimSpace(HtmlElementText(found)) : std::string());
}

HRESULT ClHtmlDomDocument::get_readyState(BSTR* state)
{
    return ReturnBstr(state, m_loaded ? "complete" : "uninitialized");
}
