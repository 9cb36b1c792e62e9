/*
 * Holds the page rules as plain functions over values, so that the viewer's methods only fetch
 * from the engine and store back. The two scroll functions are a pair and must use the same scale.
 * The anchor search is the exception to plain values: it loads the selection into a document of
 * its own and walks its elements through COM interfaces.
 */
#include "htmlview/mshtmlpagerules.h"

#include <vector>

#include "classlib/services/htmitem.h"
#include "classlib/services/htmlparser.h"
#include "common/model/htmlpagesave.h"
#include "platform/com/ocidl.h"
#include "platform/win/codepage.h"

const char kMsHtmlSaveAsTitle[] = "Сохранение документа";
const char kMsHtmlSaveAsFilter[] =
    "Веб-страница (*.htm)|*.htm;*.html|Веб-страница, только HTML (*.htm)|*.htm;*.html|";
const char kMsHtmlSaveAsExtension[] = "htm";

// The product is 64-bit because top times the scale does not fit 32 bits. A top of 500 in a height
// of 2000 gives 536870911, a quarter of the scale with the remainder dropped.
HRESULT MsHtmlScrollFraction(long top, long height, LONG* out)
{
    if (!out)
        return E_FAIL;
    *out = -1;
    if (height == 0)
        return E_FAIL;
    *out = static_cast<LONG>(static_cast<int64_t>(top) * kMsHtmlScrollScale / height);
    return S_OK;
}

long MsHtmlScrollTarget(LONG position, long height)
{
    if (position < 0)
        return 0;
    // This truncates as well: 536870911 with a height of 2000 gives 499, one less than the 500 it
    // was made from.
    return static_cast<long>(static_cast<int64_t>(position) * height / kMsHtmlScrollScale);
}

bool MsHtmlIsStandardsMode(const std::string& compatMode)
{
    return Cp1251EqualNoCase(compatMode, "CSS1Compat");
}

bool MsHtmlCutTitle(std::string& title)
{
    // A title of exactly 80 characters is left alone and gives false.
    if (title.size() <= kMsHtmlTitleMax)
        return false;
    title.resize(kMsHtmlTitleMax);
    return true;
}

// Decoding comes before the split, so an escaped slash separates too: "dir%2Fpage.htm" gives
// "page.htm". An address ending in '/' gives an empty name.
std::string MsHtmlSaveAsName(const std::string& address)
{
    // Decoding never lengthens a text.
    std::vector<char> decoded(address.size() + 1);
    ClSfcHTMLParser::UrlDecode(decoded.data(), address.c_str(), 0);
    const std::string name(decoded.data());
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool MsHtmlSaveAsFlags(DWORD filterIndex, DWORD& flags)
{
    // The index counts from 1 in the order of kMsHtmlSaveAsFilter, so a change of that text must
    // be matched here. The flags are 0 also when the result is false.
    flags = 0;
    if (filterIndex == 1)
        return true;
    if (filterIndex == 2) {
        flags = OVC_SAVEHTML_PAGE_ONLY;
        return true;
    }
    return false;
}

bool MsHtmlCanZoom(long current, DWORD range, bool bigger)
{
    if (current == -1)
        return false;
    // With a range of 0x00040000 the levels run from 0 to 4: at 4 the text can only get smaller,
    // at 0 only bigger.
    return bigger ? current < MsHtmlZoomMax(range) : current > MsHtmlZoomMin(range);
}

namespace {

// Releases a COM pointer when it goes.
template <typename T>
struct Held {
    // Filled through its address by the calls below, which release nothing held before, so each
    // Held is to be filled once only.
    T* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// The string belongs to the returned value; the caller frees it with VariantClear.
VARIANT TextVariant(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

}  // namespace

HRESULT MsHtmlSelectionAnchors(const std::string& selectionHtml, CStringArray& out)
{
    CString text = ("<html><body>" + selectionHtml + "</body></html>").c_str();
    text.MakeLower();
    // Declared before the interface holders, so it is destroyed after they have released the
    // document and its collections.
    ClHtmItem item;
    Held<IHTMLDocument2> document;
    if (FAILED(item.LoadFromMemory(const_cast<char*>(static_cast<LPCSTR>(text)), text.GetLength(), &document.p)) ||
        !document.p)
        return E_FAIL;
    Held<IHTMLElementCollection> all;
    if (FAILED(document.p->get_all(&all.p)) || !all.p)
        return E_FAIL;
    VARIANT tag = TextVariant(u"a");
    Held<IDispatch> tagged;
    HRESULT hr = all.p->tags(tag, &tagged.p);
    // Cleared before the result is checked, so that the early return below does not leak the
    // string.
    VariantClear(&tag);
    Held<IHTMLElementCollection> anchors;
    if (FAILED(hr) || !tagged.p ||
        FAILED(tagged.p->QueryInterface(IID_IHTMLElementCollection, reinterpret_cast<void**>(&anchors.p))))
        return E_FAIL;
    LONG count = 0;
    anchors.p->get_length(&count);
    // A failure inside the loop returns at once, but names already added stay in out. The holders
    // declared in the body release their element on each turn.
    for (LONG i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        VARIANT none;
        VariantInit(&none);
        Held<IDispatch> found;
        Held<IHTMLElement> element;
        if (FAILED(anchors.p->item(index, none, &found.p)) || !found.p ||
            FAILED(found.p->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element.p))))
            return E_FAIL;
        BSTR key = SysAllocString(u"name");
        VARIANT value;
        VariantInit(&value);
        hr = element.p->getAttribute(key, 0, &value);
        SysFreeString(key);
        // An anchor with only an "href", or with an empty name, adds nothing; a repeated name is
        // added again.
        if (SUCCEEDED(hr) && value.vt == VT_BSTR && value.bstrVal && value.bstrVal[0])
            out.Add(CString(static_cast<LPCWSTR>(value.bstrVal)));
        VariantClear(&value);
    }
    return S_OK;
}
