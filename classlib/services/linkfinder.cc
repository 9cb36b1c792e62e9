// ClSfcFindLinks: the link-attribute table, registration with the parser
// and the classification of one link.
#include "classlib/services/linkfinder.h"

#include "classlib/services/htmlparser.h"
#include "classlib/services/linkfinderurl.h"

namespace {

struct LinkRow {
    const char* tag;
    const char* attribute;
    bool embedded;
    bool relation;  // embedded comes from the tag's REL
};

// A tag with several link attributes has one row for each, and each row is registered by itself:
// an IMG can lead to three calls of OnLink. Registrations store the row's index in this table.
constexpr LinkRow kRows[] = {
    {"A", "HREF", false, false},          {"A", "ORVMULTIREF", false, false}, {"APPLET", "CODEBASE", true, false},
    {"AREA", "HREF", false, false},       {"BASE", "HREF", false, false},     {"BLOCKQUOTE", "CITE", false, false},
    {"BODY", "BACKGROUND", true, false},  {"DEL", "CITE", false, false},      {"EMBED", "SRC", true, false},
    {"FORM", "ACTION", false, false},     {"FRAME", "LONGDESC", true, false}, {"FRAME", "SRC", true, false},
    {"HEAD", "PROFILE", false, false},    {"IFRAME", "LONGDESC", true, false}, {"IFRAME", "SRC", true, false},
    {"IMG", "LONGDESC", true, false},     {"IMG", "SRC", true, false},        {"IMG", "USEMAP", true, false},
    {"INPUT", "SRC", true, false},        {"INPUT", "USEMAP", true, false},   {"INS", "CITE", false, false},
    {"LINK", "HREF", false, true},        {"OBJECT", "CODEBASE", true, false}, {"OBJECT", "DATA", true, false},
    {"OBJECT", "USEMAP", true, false},    {"Q", "CITE", false, false},        {"SCRIPT", "SRC", true, false},
    {"TABLE", "BACKGROUND", true, false}, {"TD", "BACKGROUND", true, false},  {"TH", "BACKGROUND", true, false},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// The REL values of a LINK that the page needs in order to be shown.
bool IsEmbeddedRel(const CString& rel)
{
    return rel.CompareNoCase("stylesheet") == 0 || rel.CompareNoCase("File-List") == 0 ||
           rel.CompareNoCase("Shortcut Icon") == 0;
}

// Decodes in place, which works because an escape such as "%20" shrinks from three characters to
// one. GetBuffer gives the copy its own memory, so text is not changed; ReleaseBuffer then takes
// the length up to the first zero byte.
CString PercentDecoded(const CString& text)
{
    CString decoded = text;
    char* buffer = decoded.GetBuffer(decoded.GetLength());
    ClSfcHTMLParser::UrlDecode(buffer, buffer, 0);
    decoded.ReleaseBuffer();
    return decoded;
}

}  // namespace

ClSfcFindLinks::ClSfcFindLinks(IParseText* parser) : m_pParser(parser)
{
    m_Registrations.SetSize(0, 16);
}

ClSfcFindLinks::~ClSfcFindLinks() = default;

HRESULT ClSfcFindLinks::RegisterCallBack(SFCFINDLINKSCALLBACK callback, LONG_PTR value, DWORD flags)
{
    if (!m_pParser)
        return E_POINTER;
    m_pfnCallBack = callback;
    m_lValue = value;
    m_dwFlags = flags;
    m_Registrations.RemoveAll();
    for (int row = 0; row < kRowCount; ++row) {
        const LinkRow& link = kRows[row];
        // Whether a LINK is embedded depends on its REL, known only once the tag is parsed. Its
        // row is therefore registered for either flag, and OnLink makes the final choice.
        const bool wanted = link.relation ? (flags & (SFC_LINKS_EMBEDDED | SFC_LINKS_PLAIN)) != 0
                                          : (flags & (link.embedded ? SFC_LINKS_EMBEDDED : SFC_LINKS_PLAIN)) != 0;
        if (!wanted)
            continue;
        Registration registration;
        registration.nRow = row;
        const INT_PTR entry = m_Registrations.Add(registration);
        // The parser gets the entry's index as user data and this object as the value;
        // _FindLinksCB turns both back. An index stays right when the array grows and moves,
        // whereas the address of hHandle is good only until then.
        const HRESULT hr = m_pParser->RegisterCallBack(SFC_PARSE_TAG, link.tag, 0, _FindLinksCB,
                                                       reinterpret_cast<void*>(entry),
                                                       &m_Registrations[entry].hHandle,
                                                       reinterpret_cast<LONG_PTR>(this));
        // Only the failed entry is removed. Rows registered before it stay listed, so
        // UnRegisterCallBack can still take them back.
        if (FAILED(hr)) {
            m_Registrations.RemoveAt(entry);
            return hr;
        }
    }
    return S_OK;
}

// Goes on after a failure, so one bad handle does not keep the others registered. The list is
// emptied in any case, and without a parser each entry counts as failed.
HRESULT ClSfcFindLinks::UnRegisterCallBack()
{
    HRESULT result = S_OK;
    for (INT_PTR i = 0; i < m_Registrations.GetSize(); ++i)
        if (!m_pParser || FAILED(m_pParser->UnRegisterCallBack(m_Registrations[i].hHandle)))
            result = E_FAIL;
    m_Registrations.RemoveAll();
    return result;
}

LONG ClSfcFindLinks::_FindLinksCB(IParseText* parser, void* userData, ULONG_PTR, LONG_PTR value)
{
    // The parser calls a static function, so the object has to come from the value passed at
    // registration.
    auto* finder = reinterpret_cast<ClSfcFindLinks*>(value);
    return finder ? finder->OnLink(parser, reinterpret_cast<INT_PTR>(userData)) : E_POINTER;
}

HRESULT ClSfcFindLinks::OnLink(IParseText* parser, INT_PTR entry)
{
    m_pParser = parser;
    // Also catches a call that arrives after UnRegisterCallBack has emptied the list.
    if (entry < 0 || entry >= m_Registrations.GetSize())
        return E_UNEXPECTED;
    const LinkRow& link = kRows[m_Registrations[entry].nRow];
    m_strTagName = link.tag;
    m_strAttrName = link.attribute;
    HRESULT hr = ClSfcHTMLParser::GetText(parser, m_strTag);
    if (FAILED(hr))
        return hr;
    hr = ClSfcHTMLParser::TagParse(m_strTag, m_Attributes, false, nullptr);
    if (FAILED(hr))
        return hr;
    CString attribute;
    // The tag matched but lacks this row's attribute, which is no error: the callback is not
    // called and S_OK is returned.
    if (!m_Attributes.Lookup(link.attribute, attribute))
        return S_OK;

    // A multiple reference stays encoded here and is not combined with the base URL. ParseMultiRef
    // decodes each piece after splitting, so an encoded ";" or ":" does not act as a separator.
    if (m_strAttrName.CompareNoCase("ORVMULTIREF") != 0) {
        m_MultiRefs.RemoveAll();
        m_bMultiRef = FALSE;
        const CString decoded = PercentDecoded(attribute);
        if (m_strBaseUrl.IsEmpty()) {
            m_strUrl = decoded;
        } else {
            hr = SfcCoCombineUrl(m_strBaseUrl, decoded, m_strUrl);
            if (FAILED(hr))
                return hr;
        }
    } else {
        m_bMultiRef = TRUE;
        m_strUrl.Empty();
        hr = ParseMultiRef(attribute, m_MultiRefs);
        // S_FALSE from ParseMultiRef is not a failure, so a list that is empty or has an empty
        // reference still reaches the callback.
        if (FAILED(hr))
            return hr;
    }

    m_strRel.Empty();
    m_bEmbedded = link.embedded;
    if (link.relation) {
        // A LINK without REL, or with a value IsEmbeddedRel does not know, counts as a plain link.
        m_bEmbedded = m_Attributes.Lookup("REL", m_strRel) && IsEmbeddedRel(m_strRel);
    }
    // Needed for LINK rows, which are registered under either flag: with only SFC_LINKS_EMBEDDED
    // set, a plain LINK is dropped here.
    const bool wanted = m_bEmbedded ? (m_dwFlags & SFC_LINKS_EMBEDDED) : (m_dwFlags & SFC_LINKS_PLAIN);
    if (!wanted || !m_pfnCallBack)
        return S_OK;
    return m_pfnCallBack(this, m_lValue);
}

// Splits at ";" and then at the first ":" of each piece: "a.htm:One; b.htm" gives a.htm with text
// One, and b.htm without text. The list is emptied first, even when text is null.
HRESULT ClSfcFindLinks::ParseMultiRef(const char* text, CSfcMultiRefArray& items)
{
    items.RemoveAll();
    if (!text)
        return E_POINTER;
    CString rest = text;
    rest.Trim();
    HRESULT result = S_OK;
    while (!rest.IsEmpty()) {
        const int semicolon = rest.Find(';');
        CString piece = semicolon < 0 ? rest : rest.Left(semicolon);
        rest = semicolon < 0 ? CString() : rest.Mid(semicolon + 1);
        piece.Trim();
        // Doubled or trailing semicolons add no item: "a;;b;" gives two.
        if (piece.IsEmpty())
            continue;
        sfcMultiRefItem item;
        // Only the first colon separates, so further colons belong to the text. One inside the
        // reference must be encoded: "a%3Ab:T" gives the reference "a:b" and the text "T".
        const int colon = piece.Find(':');
        if (colon < 0) {
            item.strRef = PercentDecoded(piece);
        } else {
            CString ref = piece.Left(colon);
            CString itemText = piece.Mid(colon + 1);
            ref.TrimRight();
            itemText.TrimLeft();
            item.strRef = PercentDecoded(ref);
            item.strText = PercentDecoded(itemText);
        }
        // A piece such as ":One" is still added, with an empty reference; S_FALSE tells the caller
        // of it.
        if (item.strRef.IsEmpty())
            result = S_FALSE;
        items.Add(item);
    }
    return items.IsEmpty() ? S_FALSE : result;
}

// Joins items in the form ParseMultiRef splits, leaving out the colon when there is no text:
// "a:One; b". CodeStr then works on the joined text as a whole, separators included.
CString ClSfcFindLinks::CreateMultiRefStr(const CSfcMultiRefArray& items)
{
    CString joined;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (i)
            joined += "; ";
        joined += items[i].strRef;
        if (!items[i].strText.IsEmpty())
            joined += ":" + items[i].strText;
    }
    ClSfcHTMLParser::CodeStr(joined);
    return joined;
}
