// The two users of the link finder in this library: the links map of a
// stream, and anchors rewritten to show their address as a tool tip.
#include <vector>

#include "classlib/services/htmlparser.h"
#include "classlib/services/linkfinder.h"
#include "classlib/services/sfccreate.h"

namespace {

// ReadToEnd reads in pieces of this size; the bytes themselves are thrown away, so the size
// affects speed and not the links found.
constexpr ULONG kPiece = 8192;

HRESULT RewindStream(IStream* stream)
{
    return stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
}

HRESULT NewParser(IStream* input, IParseText** parser)
{
    // A failure of DisableWords leaves the new parser in *parser, so both callers release a
    // non-null parser even when this function fails.
    HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                reinterpret_cast<void**>(parser), reinterpret_cast<LPBYTE>(input), 0);
    if (SUCCEEDED(hr))
        hr = (*parser)->DisableWords();
    return hr;
}

LONG StoreLink(ClSfcFindLinks* finder, LONG_PTR value)
{
    // value carries the address of the caller's map, as SfcGetLinksMap passed it to
    // RegisterCallBack.
    auto& map = *reinterpret_cast<CSfcLinksMap*>(value);
    const LPCTPATH key{finder->m_strUrl};
    SfcLinkUrlInfo stored;
    // An entry is replaced just when the new link is embedded and the stored one is not. An A HREF
    // followed by an IMG SRC to the same address ends as the IMG entry; in the opposite order the
    // IMG entry stays.
    if (map.Lookup(key, stored) && (stored.bEmbedded || !finder->m_bEmbedded))
        return S_OK;
    SfcLinkUrlInfo info;
    info.strTagName = finder->m_strTagName;
    info.strAttrName = finder->m_strAttrName;
    info.strRel = finder->m_strRel;
    info.bEmbedded = finder->m_bEmbedded ? 1 : 0;
    map.SetAt(key, info);
    return S_OK;
}

HRESULT ReadToEnd(IParseText* parser)
{
    IStream* output = nullptr;
    HRESULT hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    if (FAILED(hr))
        return hr;
    std::vector<char> piece(kPiece);
    ULONG read = 0;
    do {
        // Reading the output is what drives the parser and so the link callbacks. S_OK asks for
        // another piece; any other code ends the loop, and a failure among them is passed on.
        hr = output->Read(piece.data(), kPiece, &read);
    } while (hr == S_OK);
    output->Release();
    return FAILED(hr) ? hr : S_OK;
}

LONG AddToolTip(IParseText* parser, void*, ULONG_PTR, LONG_PTR)
{
    CString tag;
    CMapStringToString attributes;
    if (FAILED(ClSfcHTMLParser::GetText(parser, tag)) ||
        FAILED(ClSfcHTMLParser::TagParse(tag, attributes, false, nullptr)))
        return S_FALSE;  // left as it is
    CString href, title;
    // An anchor without HREF, such as a named target, has no address to show and is left as it is.
    if (!attributes.Lookup("HREF", href))
        return S_OK;
    // TITLE "Help" with HREF "a.htm" becomes "Help", a line feed and "a.htm"; without a title it
    // is "a.htm" alone.
    attributes.SetAt("TITLE", attributes.Lookup("TITLE", title) ? title + "\n" + href : href);
    CString rebuilt;
    ClSfcHTMLParser::CretateTag(attributes, &rebuilt, nullptr);
    return parser->Replace(rebuilt);
}

}  // namespace

HRESULT SfcGetLinksMap(IStream* stream, CSfcLinksMap& map, LPCSTR base, DWORD flags)
{
    if (!stream)
        return E_POINTER;
    IParseText* parser = nullptr;
    HRESULT hr = NewParser(stream, &parser);
    if (SUCCEEDED(hr)) {
        // The finder must outlive ReadToEnd, because the callbacks registered below work on it
        // while the parser is read.
        ClSfcFindLinks finder(parser);
        if (base) {
            // The buffer has room for the whole base and its terminator; decoding turns three
            // characters such as "%20" into one.
            std::vector<char> decoded(std::char_traits<char>::length(base) + 1);
            ClSfcHTMLParser::UrlDecode(decoded.data(), base, 0);
            finder.m_strBaseUrl = decoded.data();
        }
        hr = finder.RegisterCallBack(StoreLink, reinterpret_cast<LONG_PTR>(&map), flags);
        // The caller may have read part of the stream, so it is rewound before the first read or
        // links near its start would be missed.
        if (SUCCEEDED(hr))
            hr = RewindStream(stream);
        if (SUCCEEDED(hr))
            hr = ReadToEnd(parser);
    }
    if (parser)
        parser->Release();
    // The stream goes back to its start whatever happened; the first
    // failure is the result, so that a partial map is never taken as whole.
    const HRESULT rewound = RewindStream(stream);
    return FAILED(hr) ? hr : rewound;
}

HRESULT InsertHREFToolTip(IStream* in, IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!in)
        return E_POINTER;
    IParseText* parser = nullptr;
    HRESULT hr = NewParser(in, &parser);
    if (SUCCEEDED(hr))
        hr = parser->RegisterCallBack(SFC_PARSE_TAG, "A", 0, AddToolTip, nullptr, nullptr, 0);
    // The interface handed out holds its own reference, so the stream outlives the Release below.
    // Titles are then added as the caller reads; AddToolTip is given no user data, so it needs
    // nothing from this function.
    if (SUCCEEDED(hr))
        hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(out));
    if (parser)
        parser->Release();
    return hr;
}
