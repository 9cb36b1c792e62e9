// The windowless HTML loader: texts from memory and streams become
// documents whose elements can be walked (tags, attributes, texts, Cyrillic
// in Windows-1251 and under a declared charset); a stream left at its end
// is read from its start; a null out pointer is refused before anything is
// made; unknown interfaces give E_NOTIMPL; broken markup still loads, as the
// engine repairs it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmitem.h"
#include "platform/framework/cstring.h"

namespace {

// Releases what it is given at the end of a test.
struct Holder {
    // Gives back one reference per kept pointer, in the order of keeping. The tests declare the
    // holder after the loader, so these references go before the loader is destroyed.
    ~Holder()
    {
        for (IUnknown* object : objects)
            object->Release();
    }
    // Takes over the reference the caller received from an out parameter, without adding one, so a
    // pointer must be kept once per reference. Null is passed through and not stored, which lets a
    // caller keep first and check afterwards.
    template <class T>
    T* Keep(T* object)
    {
        if (object)
            objects.push_back(object);
        return object;
    }
    std::vector<IUnknown*> objects;
};

// Takes ownership of the text and frees it, so a caller must not use it again. Null gives an empty
// text, and SysFreeString accepts null.
CString TakeText(BSTR text)
{
    CString out = text ? CString(static_cast<LPCWSTR>(text)) : CString();
    SysFreeString(text);
    return out;
}

// Callers pass temporary strings that are gone when this call's statement ends, so the tests also
// rely on the document not needing the source text after loading. The holder owns the returned
// document.
IHTMLDocument2* LoadText(ClHtmItem& item, Holder& holder, const std::string& text)
{
    IHTMLDocument2* doc = nullptr;
    EXPECT_EQ(item.LoadFromMemory(const_cast<char*>(text.data()), text.size(), &doc), S_OK);
    return holder.Keep(doc);
}

// The elements of doc with the tag, as IHTMLElements.
std::vector<IHTMLElement*> Tagged(IHTMLDocument2* doc, Holder& holder, const char16_t* tag)
{
    // Goes from the document's whole collection to the sub-collection for the tag, then asks each
    // item for IHTMLElement. Each step yields a new reference, and all of them go to the holder,
    // so the returned pointers are valid as long as the holder lives.
    std::vector<IHTMLElement*> out;
    IHTMLElementCollection* all = nullptr;
    EXPECT_EQ(doc->get_all(&all), S_OK);
    holder.Keep(all);
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(tag);
    IDispatch* tagged = nullptr;
    EXPECT_EQ(all->tags(name, &tagged), S_OK);
    // Frees the tag name allocated above; the sub-collection is already made.
    VariantClear(&name);
    IHTMLElementCollection* list = nullptr;
    EXPECT_EQ(holder.Keep(tagged)->QueryInterface(IID_IHTMLElementCollection, reinterpret_cast<void**>(&list)), S_OK);
    holder.Keep(list);
    // Starts at 0 so that a failing get_length gives an empty result instead of a loop over an
    // undefined count.
    LONG count = 0;
    list->get_length(&count);
    for (LONG i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        VARIANT none;
        VariantInit(&none);
        IDispatch* item = nullptr;
        EXPECT_EQ(list->item(index, none, &item), S_OK);
        IHTMLElement* element = nullptr;
        EXPECT_EQ(holder.Keep(item)->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element)), S_OK);
        out.push_back(holder.Keep(element));
    }
    return out;
}

CString Attribute(IHTMLElement* element, const char16_t* name)
{
    BSTR key = SysAllocString(name);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(element->getAttribute(key, 0, &value), S_OK);
    SysFreeString(key);
    // An attribute that is absent does not come back as a text, so it shows as "<null>" and can be
    // told from one with an empty value.
    CString out = value.vt == VT_BSTR ? CString(static_cast<LPCWSTR>(value.bstrVal)) : CString("<null>");
    VariantClear(&value);
    return out;
}

TEST(HtmItemTest, WalksTheElementsOfAText)
{
    ClHtmItem item;
    Holder holder;
    // Windows-1251 without a charset, as base pages are written.
    IHTMLDocument2* doc = LoadText(item, holder,
                                   "<HTML><HEAD><TITLE> Кодекс </TITLE>"
                                   "<SCRIPT>var hidden = 1;</SCRIPT></HEAD>"
                                   "<BODY><P Class=first>Статья <B>1</B></P>"
                                   "<A NAME=\"ст1\" HREF=\"#a\">ссылка</A><a name=Second></a></BODY></HTML>");
    ASSERT_NE(doc, nullptr);
    // The lambda fetches the text and TakeText frees it. The title arrives without the blanks
    // around it in the markup, while the inner text of the head further down keeps them.
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; doc->get_title(&t); return t; }()), "Кодекс");
    // The loader returns a finished document, so the test can walk it at once without waiting for
    // a state change.
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; doc->get_readyState(&t); return t; }()), "complete");

    // The markup has one <A> and one <a>; the lower-case name has to find both, and the tag name
    // is reported as "A" in upper case.
    std::vector<IHTMLElement*> anchors = Tagged(doc, holder, u"a");
    ASSERT_EQ(anchors.size(), 2u);
    // Attribute names are matched without regard to case: NAME is asked for here and name for the
    // second anchor, while values such as "Second" keep their case.
    EXPECT_STREQ(Attribute(anchors[0], u"NAME"), "ст1");
    EXPECT_STREQ(Attribute(anchors[0], u"href"), "#a");
    EXPECT_STREQ(Attribute(anchors[1], u"name"), "Second");
    EXPECT_STREQ(Attribute(anchors[1], u"href"), "<null>");
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; anchors[0]->get_tagName(&t); return t; }()), "A");

    IHTMLElement* body = nullptr;
    ASSERT_EQ(doc->get_body(&body), S_OK);
    holder.Keep(body);
    // The text of the nested <B> is included, and the anchor's text follows the paragraph's
    // directly, with no line break or blank between them.
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; body->get_innerText(&t); return t; }()), "Статья 1ссылка");
    std::vector<IHTMLElement*> paragraphs = Tagged(doc, holder, u"P");
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_STREQ(Attribute(paragraphs[0], u"class"), "first");
    IHTMLElement* parent = nullptr;
    ASSERT_EQ(paragraphs[0]->get_parentElement(&parent), S_OK);
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; holder.Keep(parent)->get_tagName(&t); return t; }()), "BODY");
    // Script text is no part of any element's text.
    std::vector<IHTMLElement*> heads = Tagged(doc, holder, u"head");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; heads[0]->get_innerText(&t); return t; }()), " Кодекс ");
}

TEST(HtmItemTest, CharsetTable)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Every case must decode to the same word. The two UTF-8 cases spell its six letters as twelve
    // escaped bytes, because the plain literals are in Windows-1251. The last case declares no
    // charset, so the byte order mark alone has to select UTF-8.
    const Case cases[] = {
        {"no charset: Windows-1251", "<p>Привет</p>"},
        {"meta charset utf-8", "<meta charset=\"utf-8\"><p>" + std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82") + "</p>"},
        {"http-equiv windows-1251",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>Привет</p>"},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF<p>" + std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82") + "</p>"},
    };
    for (const Case& c : cases) {
        ClHtmItem item;
        Holder holder;
        IHTMLDocument2* doc = LoadText(item, holder, c.text);
        ASSERT_NE(doc, nullptr) << c.name;
        std::vector<IHTMLElement*> paragraphs = Tagged(doc, holder, u"p");
        ASSERT_EQ(paragraphs.size(), 1u) << c.name;
        EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; paragraphs[0]->get_innerText(&t); return t; }()), "Привет")
            << c.name;
    }
}

TEST(HtmItemTest, StreamAtItsEndIsReadFromItsStart)
{
    std::string text = "<html><body><div id=x>Текст</div></body></html>";
    ClStreamMem* stream = new ClStreamMem;
    stream->Create(reinterpret_cast<unsigned char*>(text.data()), static_cast<ULONG>(text.size()));
    LARGE_INTEGER end{};
    // From this position a plain read would deliver nothing, so the checks below pass only if the
    // loader goes back to the start by itself.
    ASSERT_EQ(stream->Seek(end, STREAM_SEEK_END, nullptr), S_OK);
    ClHtmItem item;
    Holder holder;
    IHTMLDocument2* doc = nullptr;
    ASSERT_EQ(item.LoadFromStream(stream, &doc), S_OK);
    // The test gives up its own reference before it walks the document.
    stream->Release();
    holder.Keep(doc);
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(doc->get_all(&all), S_OK);
    holder.Keep(all);
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_BSTR;
    // A text index looks an element up by its id; "X" has to find id=x, so case does not matter
    // here.
    id.bstrVal = SysAllocString(u"X");
    VARIANT none;
    VariantInit(&none);
    IDispatch* found = nullptr;
    EXPECT_EQ(all->item(id, none, &found), S_OK);
    VariantClear(&id);
    // Checked apart from the result code, so that S_OK with a null item stops the test here and
    // not in the next call.
    ASSERT_NE(found, nullptr);
    IHTMLElement* div = nullptr;
    ASSERT_EQ(holder.Keep(found)->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&div)), S_OK);
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; holder.Keep(div)->get_innerText(&t); return t; }()), "Текст");
}

TEST(HtmItemTest, RefusalsAndInterfaces)
{
    ClHtmItem item;
    // With both arguments null the missing out pointer decides the result; a null stream with a
    // valid out pointer gives E_FAIL instead, as checked below.
    EXPECT_EQ(item.LoadFromStream(nullptr, nullptr), E_INVALIDARG);
    // A non-null marker that is never dereferenced; it shows that a refused load sets the out
    // pointer to null and does not leave it as it was.
    IHTMLDocument2* doc = reinterpret_cast<IHTMLDocument2*>(1);
    EXPECT_EQ(item.LoadFromMemory(nullptr, 5, &doc), E_INVALIDARG);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(item.LoadFromStream(nullptr, &doc), E_FAIL);

    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(item.QueryInterface(IID_IPropertyNotifySink, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(item.QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, static_cast<IUnknown*>(&item));
    // Gives back the reference that the successful QueryInterface added; the refused one added
    // none.
    item.Release();
}

TEST(HtmItemTest, EachLoadMakesANewDocumentAndOldOnesStayValid)
{
    ClHtmItem item;
    Holder holder;
    IHTMLDocument2* first = LoadText(item, holder, "<title>one</title>");
    IHTMLDocument2* second = LoadText(item, holder, "<title>two</title>");
    ASSERT_NE(first, second);
    // The first document is read only after the second load, so a loader that reused or reset its
    // document would fail here.
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; first->get_title(&t); return t; }()), "one");
    EXPECT_STREQ(TakeText([&] { BSTR t = nullptr; second->get_title(&t); return t; }()), "two");
}

TEST(HtmItemTest, BrokenMarkupIsRepairedNotRefused)
{
    const char* cases[] = {
        "",
        "<p>unclosed <b>bold <i>both",
        "<!-- a comment that never ends <p>x</p>",
        "<p>&#12a; &nosuch; &amp</p>",
        "</p></div></body>",
        "<a href=\"x>y</a>",
        "\x00\x01\x02",
    };
    // Only success and a countable collection are required; how the markup was repaired is left
    // open.
    for (const char* text : cases) {
        ClHtmItem item;
        Holder holder;
        IHTMLDocument2* doc = nullptr;
        // An empty text is a valid pointer with length 0 and must load, unlike the null pointer
        // refused above.
        ASSERT_EQ(item.LoadFromMemory(const_cast<char*>(text), std::strlen(text), &doc), S_OK) << text;
        IHTMLElementCollection* all = nullptr;
        ASSERT_EQ(holder.Keep(doc)->get_all(&all), S_OK);
        // Starts at -1 so that the check below fails if get_length reports success without writing
        // a count.
        LONG count = -1;
        EXPECT_EQ(holder.Keep(all)->get_length(&count), S_OK);
        EXPECT_GE(count, 0);
    }
}

TEST(HtmItemTest, DeepNestingLoadsAndWalks)
{
    // The parser stops nesting at its depth limit; what it kept is walked
    // without recursion.
    std::string text;
    // None of the 20000 elements is closed, so each one would nest inside the one before it.
    for (int i = 0; i < 20000; ++i)
        text += "<div>";
    text += "deep";
    ClHtmItem item;
    Holder holder;
    IHTMLDocument2* doc = LoadText(item, holder, text);
    ASSERT_NE(doc, nullptr);
    IHTMLElement* body = nullptr;
    ASSERT_EQ(doc->get_body(&body), S_OK);
    // An element's get_all hands out a plain IDispatch, unlike the document's, so the collection
    // has to be asked for.
    IDispatch* below = nullptr;
    ASSERT_EQ(holder.Keep(body)->get_all(&below), S_OK);
    IHTMLElementCollection* list = nullptr;
    ASSERT_EQ(holder.Keep(below)->QueryInterface(IID_IHTMLElementCollection, reinterpret_cast<void**>(&list)), S_OK);
    LONG count = 0;
    EXPECT_EQ(holder.Keep(list)->get_length(&count), S_OK);
    // A lower bound only, so the test does not depend on the exact depth limit.
    EXPECT_GT(count, 100);
    BSTR inner = nullptr;
    // Only success matters here: collecting the text has to pass through all the nested levels.
    EXPECT_EQ(body->get_innerText(&inner), S_OK);
    SysFreeString(inner);
}

}  // namespace
