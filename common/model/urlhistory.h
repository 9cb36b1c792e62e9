// ClOvcUrlHistory: the system's URL-history store, kept in memory for the
// life of the process and shared by every HTML view (never written to a
// file). Views hand OvcGetUrlHistoryStg's interface to their HTML engine or
// consult it themselves to mark visited links.
//
// The store maps an address, as a path key (ClSfcPath: compared ignoring
// case and the kind of slash), to the page title given when it was added.
// Addresses arrive as UTF-16 and are kept as Windows-1251.
//
// - AddUrl lower-cases the address and collapses its "." and ".." segments.
// - QueryUrl cuts the address before its last "#" (unless that is its first
//   character), then normalises it as AddUrl does.
// - DeleteUrl takes the address as it is, neither lower-cased nor collapsed.
//
// QueryUrl hands back a copy of the address in task memory (CoTaskMemAlloc)
// that the caller frees with CoTaskMemFree, the one allocator COM callers
// use for what they receive.
#pragma once

#include "classlib/services/sfcpath.h"
#include "common/model/urlhistorystg.h"
#include "platform/framework/cmap.h"
#include "platform/framework/cmdtarget.h"

class ClOvcUrlHistory : public CCmdTarget {
    DECLARE_DYNCREATE(ClOvcUrlHistory)

public:
    ClOvcUrlHistory();
    ~ClOvcUrlHistory() override;

    BEGIN_INTERFACE_PART(UrlHistoryStg, IUrlHistoryStg)
        STDMETHOD(AddUrl)(LPCOLESTR url, LPCOLESTR title, DWORD flags) override;
        STDMETHOD(DeleteUrl)(LPCOLESTR url, DWORD flags) override;
        STDMETHOD(QueryUrl)(LPCOLESTR url, DWORD flags, LPSTATURL stat) override;
        STDMETHOD(BindToObject)(LPCOLESTR url, REFIID iid, void** out) override;
        STDMETHOD(EnumUrls)(IEnumSTATURL** out) override;
    END_INTERFACE_PART(UrlHistoryStg)

    DECLARE_INTERFACE_MAP()

private:
    // The form under which AddUrl stores and QueryUrl looks up an address.
    static CString VisitedKey(const CString& url);

    CMap<ClSfcPath, LPCTPATH, CString, LPCSTR> m_mapVisited;
};

// The process's URL-history store, made on the first call and destroyed
// when OrvCom unloads. No reference is added for the caller: it borrows the
// interface (and takes its own reference when it keeps it).
IUrlHistoryStg* OvcGetUrlHistoryStg();
