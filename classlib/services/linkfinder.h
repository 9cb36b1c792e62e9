// ClSfcFindLinks: the links of an HTML text, found while the HTML parser
// streams it.
//
// For every tag and attribute of a fixed table of link-carrying attributes
// (A HREF, IMG SRC, LINK HREF, ...) the finder reads the attribute's value,
// decodes its percent escapes, resolves it against m_strBaseUrl, classifies
// it as embedded (a file the page needs to be shown: pictures, frames,
// scripts, style sheets) or plain, and calls the caller's callback, which
// reads the members below. "ORVMULTIREF" (an anchor pointing to several
// targets) gives m_MultiRefs instead of m_strUrl.
//
// The finder does not own the parser and does not unregister itself on
// destruction: call UnRegisterCallBack while the parser lives, or release
// the parser first. A callback's negative result aborts the parser's read.
#pragma once

#include "classlib/services/htmlparseriface.h"
#include "classlib/services/sfcpath.h"
#include "platform/com/objidl.h"
#include "platform/framework/collections.h"

// Selection flags of RegisterCallBack and SfcGetLinksMap.
constexpr DWORD SFC_LINKS_EMBEDDED = 1;
constexpr DWORD SFC_LINKS_PLAIN = 2;

// One target of an "ORVMULTIREF" list: "ref:text" items joined by ";".
struct sfcMultiRefItem {
    CString strRef;
    CString strText;
};
typedef CArray<sfcMultiRefItem, const sfcMultiRefItem&> CSfcMultiRefArray;

// A value of the links map.
struct SfcLinkUrlInfo {
    CString strTagName;
    CString strAttrName;
    CString strRel;
    DWORD bEmbedded = 0;
};
// Keyed by the link as a path (compared as paths), looked up with LPCTPATH.
typedef CMap<ClSfcPath, LPCTPATH, SfcLinkUrlInfo, const SfcLinkUrlInfo&> CSfcLinksMap;

class ClSfcFindLinks;
typedef LONG (*SFCFINDLINKSCALLBACK)(ClSfcFindLinks* finder, LONG_PTR value);

class ClSfcFindLinks {
public:
    explicit ClSfcFindLinks(IParseText* parser = nullptr);
    virtual ~ClSfcFindLinks();
    ClSfcFindLinks(const ClSfcFindLinks&) = delete;
    ClSfcFindLinks& operator=(const ClSfcFindLinks&) = delete;

    // Registers a tag callback with the parser for each table row selected
    // by flags (embedded rows with SFC_LINKS_EMBEDDED, plain rows with
    // SFC_LINKS_PLAIN, the LINK row with either), in table order; stops at
    // the first failure and returns it. E_POINTER without a parser.
    HRESULT RegisterCallBack(SFCFINDLINKSCALLBACK callback, LONG_PTR value, DWORD flags);
    // Unregisters every row (all are tried); E_FAIL when any failed.
    HRESULT UnRegisterCallBack();

    // "ref:text; ref; ..." into items (emptied first; parts trimmed and
    // percent-decoded). 0, or 1 when no item was found or an item has an
    // empty ref; E_POINTER for a null text.
    static HRESULT ParseMultiRef(const char* text, CSfcMultiRefArray& items);
    // The items as "ref:text; ref", escaped with CodeStr.
    static CString CreateMultiRefStr(const CSfcMultiRefArray& items);

    IParseText* m_pParser = nullptr;  // not counted
    CString m_strBaseUrl;
    CString m_strTag;       // the current tag's full text
    CString m_strTagName;   // the current row's tag
    CString m_strAttrName;  // the current row's attribute
    CString m_strUrl;       // decoded and resolved; empty for ORVMULTIREF
    CString m_strRel;       // REL of the LINK row, else empty
    BOOL m_bEmbedded = FALSE;
    BOOL m_bMultiRef = FALSE;
    CMapStringToString m_Attributes;
    CSfcMultiRefArray m_MultiRefs;
    SFCFINDLINKSCALLBACK m_pfnCallBack = nullptr;
    DWORD m_dwFlags = 0;
    LONG_PTR m_lValue = 0;

    struct Registration {
        int nRow = 0;
        ULONG_PTR hHandle = 0;
    };
    CArray<Registration, const Registration&> m_Registrations;

protected:
    static LONG _FindLinksCB(IParseText* parser, void* userData, ULONG_PTR handle, LONG_PTR value);

private:
    HRESULT OnLink(IParseText* parser, INT_PTR entry);
};

// Every link of stream selected by flags into map, resolved against base
// (percent escapes decoded; null: none). The first of several links to one
// address stays, unless a later one is embedded and the first is not. The
// stream is rewound before and after. Returns the first failure (of the
// parser's creation, of a malformed document, of a link) or the final
// rewind's result; after a failure the map holds what was found so far.
HRESULT SfcGetLinksMap(IStream* stream, CSfcLinksMap& map, LPCSTR base, DWORD flags);

// A stream that reads as in with every anchor's TITLE extended by its
// HREF (old title, line feed, address; the address alone without a title).
// Anchors that cannot be parsed stay as they are.
HRESULT InsertHREFToolTip(IStream* in, IStream** out);
