/*
 * Presents libxml2 nodes as IHTMLElement objects. The free functions walk the tree, match names
 * and gather text; the class methods turn what these find into BSTRs, VARIANTs, further element
 * objects or collections. No result is kept between calls, so each call reads the tree as it
 * stands.
 */
#include "platform/html/htmlelement.h"

#include <new>

#include "platform/html/domtext.h"
#include "platform/html/htmlcollection.h"
#include "platform/html/xmltree.h"

namespace {

std::string NameOf(xmlNodePtr node)
{
    // A null name becomes an empty string, because std::string cannot be built from a null
    // pointer.
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

bool IsUnreadText(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE && (HtmlSameName(NameOf(node), "script") || HtmlSameName(NameOf(node), "style"));
}

}  // namespace

std::vector<xmlNodePtr> HtmlElementsBelow(xmlNodePtr root)
{
    std::vector<xmlNodePtr> out;
    // The second argument bounds the walk, so it ends inside root instead of running on to root's
    // siblings.
    for (xmlNodePtr at = XmlNextInSubtree(root, root); at; at = XmlNextInSubtree(at, root)) {
        if (at->type == XML_ELEMENT_NODE)
            out.push_back(at);
    }
    return out;
}

std::vector<xmlNodePtr> HtmlChildElements(xmlNodePtr parent)
{
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            out.push_back(child);
    }
    return out;
}

std::string HtmlElementText(xmlNodePtr element)
{
    std::string out;
    xmlNodePtr at = XmlNextInSubtree(element, element);
    while (at) {
        if (IsUnreadText(at)) {
            // Steps over the whole script or style element; the ordinary step below would go on
            // into its text.
            at = XmlNextAfterSubtree(at, element);
            continue;
        }
        if ((at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE) && at->content)
            out += reinterpret_cast<const char*>(at->content);
        at = XmlNextInSubtree(at, element);
    }
    return out;
}

bool HtmlSameName(const std::string& a, const std::string& b)
{
    // Equal sizes also make every index into a valid for b.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // 'A' is 65 and 'a' is 97, hence 32; bytes outside A to Z, such as those of UTF-8 letters,
        // are compared unchanged.
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

bool HtmlAttribute(xmlNodePtr element, const std::string& name, bool exactCase, std::string* value)
{
    for (xmlAttrPtr at = element->properties; at; at = at->next) {
        // The cast works because libxml2 lays out xmlAttr and xmlNode with the same leading
        // fields, type and name among them.
        std::string key = NameOf(reinterpret_cast<xmlNodePtr>(at));
        if (exactCase ? key == name : HtmlSameName(key, name)) {
            *value = XmlCollectText(reinterpret_cast<xmlNodePtr>(at));
            return true;
        }
    }
    return false;
}

ClHtmlDomElement::ClHtmlDomElement(IHTMLDocument2* owner, xmlNodePtr node) : m_owner(owner), m_node(node)
{
    // Paired with the Release in the destructor.
    m_owner->AddRef();
}

ClHtmlDomElement::~ClHtmlDomElement()
{
    m_owner->Release();
}

HRESULT ClHtmlDomElement::QueryInterface(REFIID iid, void** object)
{
    return QueryOwn(iid, IID_IHTMLElement, object);
}

HRESULT ClHtmlDomElement::get_tagName(BSTR* name)
{
    std::string tag = NameOf(m_node);
    for (char& c : tag) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return ReturnBstr(name, tag);
}

HRESULT ClHtmlDomElement::getAttribute(BSTR name, LONG flags, VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    VariantInit(value);
    std::string text;
    // Only bit 0 of flags counts: 1 and 3 ask for exact case, 0 and 2 ignore it. A missing
    // attribute is VT_NULL with S_OK, which keeps it apart from one with an empty value.
    if (!HtmlAttribute(m_node, Utf8FromBstr(name), (flags & 1) != 0, &text)) {
        value->vt = VT_NULL;
        return S_OK;
    }
    return ReturnBstrVariant(value, text);
}

HRESULT ClHtmlDomElement::get_innerText(BSTR* text)
{
    return ReturnBstr(text, HtmlElementText(m_node));
}

HRESULT ClHtmlDomElement::get_parentElement(IHTMLElement** parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    xmlNodePtr up = m_node->parent;
    // The root element's parent is the document node, not an element, so the caller gets null with
    // S_OK.
    if (!up || up->type != XML_ELEMENT_NODE)
        return S_OK;
    *parent = new (std::nothrow) ClHtmlDomElement(m_owner, up);
    // The new object's initial reference passes to the caller. Each call makes another object, so
    // equal parents do not mean equal pointers.
    return *parent ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClHtmlDomElement::get_children(IDispatch** collection)
{
    return ClHtmlDomCollection::Make(m_owner, HtmlChildElements(m_node), collection);
}

HRESULT ClHtmlDomElement::get_all(IDispatch** collection)
{
    return ClHtmlDomCollection::Make(m_owner, HtmlElementsBelow(m_node), collection);
}
