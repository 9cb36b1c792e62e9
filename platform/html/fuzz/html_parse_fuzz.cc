// Feeds arbitrary bytes to the windowless HTML document as a page: the
// parser (libxml2 in recover mode, Windows-1251 through the system's own
// table unless the page names its charset) and every read of the tree the
// system makes: all elements, their tag names, texts, attributes, parents
// and children, the body and the title; and the judgement whether the
// bytes read as a page at all. Nothing may crash, hang or read outside the
// data (the sanitizers catch it); a loaded page is "complete".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/htmldocument.h"
#include "platform/html/htmlsniff.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void Free(BSTR text)
{
    SysFreeString(text);
}

VARIANT Integer(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

void ReadElement(IHTMLElement* element)
{
    BSTR text = nullptr;
    element->get_tagName(&text);
    Free(text);
    text = nullptr;
    element->get_innerText(&text);
    Free(text);
    BSTR name = SysAllocString(u"href");
    VARIANT value;
    VariantInit(&value);
    element->getAttribute(name, 0, &value);
    VariantClear(&value);
    SysFreeString(name);
    IHTMLElement* parent = nullptr;
    if (element->get_parentElement(&parent) == S_OK && parent)
        parent->Release();
    IDispatch* children = nullptr;
    if (element->get_children(&children) == S_OK && children)
        children->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    HtmlLooksLikePage(std::string_view(reinterpret_cast<const char*>(data), size));
    ClHtmlDomDocument* doc = ClHtmlDomDocument::Create();
    if (!doc)
        return 0;
    if (doc->Load(std::string(reinterpret_cast<const char*>(data), size)) != S_OK) {
        doc->Release();
        return 0;
    }
    BSTR state = nullptr;
    doc->get_readyState(&state);
    if (!state || std::u16string(state, SysStringLen(state)) != u"complete")
        Fail();
    Free(state);
    BSTR title = nullptr;
    doc->get_title(&title);
    Free(title);
    IHTMLElement* body = nullptr;
    if (doc->get_body(&body) == S_OK && body) {
        ReadElement(body);
        body->Release();
    }
    IHTMLElementCollection* all = nullptr;
    if (doc->get_all(&all) == S_OK && all) {
        LONG length = 0;
        all->get_length(&length);
        for (LONG i = 0; i < length && i < 2000; ++i) {
            IDispatch* item = nullptr;
            VARIANT index = Integer(i);
            VARIANT none;
            VariantInit(&none);
            if (all->item(index, none, &item) != S_OK || !item)
                Fail();
            IHTMLElement* element = nullptr;
            if (item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element)) != S_OK)
                Fail();
            ReadElement(element);
            element->Release();
            item->Release();
        }
        all->Release();
    }
    doc->Release();
    return 0;
}
