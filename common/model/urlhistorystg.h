// IUrlHistoryStg: the URL-history interface an HTML engine asks its host
// for, to record visited addresses and to ask whether a link was visited.
// Declared here in the platform's shape (slot order and interface id kept)
// because the system implements it rather than consumes it.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

extern const IID IID_IUrlHistoryStg;

// STATURL::dwFlags: the address is in the cache.
constexpr DWORD STATURLFLAG_ISCACHED = 0x00010000;

// What QueryUrl tells about a visited address. pwcsUrl and pwcsTitle, when
// set, are task memory (CoTaskMemAlloc) that the caller frees with
// CoTaskMemFree.
struct STATURL {
    DWORD cbSize;
    LPWSTR pwcsUrl;
    LPWSTR pwcsTitle;
    FILETIME ftLastVisited;
    FILETIME ftLastUpdated;
    FILETIME ftExpires;
    DWORD dwFlags;
};
typedef STATURL* LPSTATURL;

struct IEnumSTATURL;  // never made: EnumUrls is not offered

struct IUrlHistoryStg : public IUnknown {
    STDMETHOD(AddUrl)(LPCOLESTR url, LPCOLESTR title, DWORD flags) = 0;           // 3
    STDMETHOD(DeleteUrl)(LPCOLESTR url, DWORD flags) = 0;                          // 4
    STDMETHOD(QueryUrl)(LPCOLESTR url, DWORD flags, LPSTATURL stat) = 0;           // 5
    STDMETHOD(BindToObject)(LPCOLESTR url, REFIID iid, void** out) = 0;            // 6
    STDMETHOD(EnumUrls)(IEnumSTATURL** out) = 0;                                   // 7
};
