/*
 * Answers position, id or name, and tag lookups over a stored list of libxml2 nodes. The nodes
 * belong to the document's tree, so a collection holds a reference to that document and passes the
 * same owner to the elements and collections it makes. Lookups filter the stored list instead of
 * walking the tree again, so results keep its order.
 */
#include "platform/html/htmlcollection.h"

#include <new>

#include "platform/html/domtext.h"
#include "platform/html/htmlelement.h"

namespace {

// The integer an index variant holds, or false.
bool IndexOf(const VARIANT& v, LONG* out)
{
    switch (v.vt) {
    case VT_I2:
        *out = v.iVal;
        return true;
    case VT_I4:
    case VT_INT:
        *out = v.lVal;
        return true;
    case VT_UI2:
        *out = v.uiVal;
        return true;
    case VT_UI4:
    // A value above LONG's maximum, such as 0xFFFFFFFF, comes out negative (-1), which item treats
    // as a position outside the list.
    case VT_UINT:
        *out = static_cast<LONG>(v.ulVal);
        return true;
    default:
        return false;
    }
}

bool MatchesIdOrName(xmlNodePtr element, const std::string& wanted)
{
    std::string value;
    return (HtmlAttribute(element, "id", false, &value) && HtmlSameName(value, wanted)) ||
           (HtmlAttribute(element, "name", false, &value) && HtmlSameName(value, wanted));
}

}  // namespace

ClHtmlDomCollection::ClHtmlDomCollection(IHTMLDocument2* owner, std::vector<xmlNodePtr> elements)
    : m_owner(owner), m_elements(std::move(elements))
{
    m_owner->AddRef();
}

ClHtmlDomCollection::~ClHtmlDomCollection()
{
    // This may be the last reference and free the tree, so the nodes in m_elements must not be
    // touched from here on.
    m_owner->Release();
}

HRESULT ClHtmlDomCollection::Make(IHTMLDocument2* owner, std::vector<xmlNodePtr> elements, IDispatch** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = new (std::nothrow) ClHtmlDomCollection(owner, std::move(elements));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClHtmlDomCollection::QueryInterface(REFIID iid, void** object)
{
    return QueryOwn(iid, IID_IHTMLElementCollection, object);
}

HRESULT ClHtmlDomCollection::get_length(LONG* length)
{
    if (!length)
        return E_INVALIDARG;
    *length = static_cast<LONG>(m_elements.size());
    return S_OK;
}

HRESULT ClHtmlDomCollection::item(VARIANT name, VARIANT index, IDispatch** result)
{
    if (!result)
        return E_INVALIDARG;
    *result = nullptr;
    std::vector<xmlNodePtr> found;
    LONG position = 0;
    if (IndexOf(name, &position)) {
        if (position >= 0 && static_cast<size_t>(position) < m_elements.size())
            found.push_back(m_elements[position]);
    } else if (name.vt == VT_BSTR) {
        std::string wanted = Utf8FromBstr(name.bstrVal);
        for (xmlNodePtr element : m_elements) {
            if (MatchesIdOrName(element, wanted))
                found.push_back(element);
        }
        // A single match is returned without reading index. With several, index counts among the
        // matches, not the whole collection: of two matches, index 1 gives the second and index 5
        // gives null.
        if (found.size() > 1) {
            if (!IndexOf(index, &position))
                return Make(m_owner, std::move(found), result);
            xmlNodePtr pick = position >= 0 && static_cast<size_t>(position) < found.size() ? found[position] : nullptr;
            // An index outside the matches empties the list, so the shared exit below answers null
            // with S_OK.
            found.assign(pick ? 1 : 0, pick);
        }
    } else {
        return E_INVALIDARG;
    }
    if (found.empty())
        return S_OK;
    *result = new (std::nothrow) ClHtmlDomElement(m_owner, found[0]);
    return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClHtmlDomCollection::tags(VARIANT tagName, IDispatch** collection)
{
    if (!collection)
        return E_INVALIDARG;
    *collection = nullptr;
    if (tagName.vt != VT_BSTR)
        return E_INVALIDARG;
    std::string wanted = Utf8FromBstr(tagName.bstrVal);
    std::vector<xmlNodePtr> found;
    for (xmlNodePtr element : m_elements) {
        if (element->name && HtmlSameName(reinterpret_cast<const char*>(element->name), wanted))
            found.push_back(element);
    }
    // No match still gives a collection, of length 0, not null.
    return Make(m_owner, std::move(found), collection);
}
