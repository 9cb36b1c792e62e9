// ClOvcUrlHistory: the in-memory URL-history store.
#include "common/model/urlhistory.h"

#include <cstring>
#include <string>

#include "platform/com/combase.h"
#include "platform/framework/olelock.h"

// Keeps visited addresses in a map and serves them through a COM interface part nested in the
// store object. AddUrl and QueryUrl both pass addresses through VisitedKey, so a change there
// affects storing and lookup alike. One store, created on first request, serves the whole process.
ORV_DEFINE_GUID(IID_IUrlHistoryStg, 0x3c374a41, 0xbae4, 0x11cf, 0xbf, 0x7d, 0x00, 0xaa, 0x00, 0x69, 0x46, 0xee);

IMPLEMENT_DYNCREATE(ClOvcUrlHistory, CCmdTarget)

BEGIN_INTERFACE_MAP(ClOvcUrlHistory, CCmdTarget)
    INTERFACE_PART(ClOvcUrlHistory, IID_IUrlHistoryStg, UrlHistoryStg)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOvcUrlHistory, UrlHistoryStg)

ClOvcUrlHistory::ClOvcUrlHistory() = default;

ClOvcUrlHistory::~ClOvcUrlHistory() = default;

CString ClOvcUrlHistory::VisitedKey(const CString& url)
{
    CString key = url;
    key.MakeLower();
    SfcCollapseDotsInPath(key);
    return key;
}

HRESULT ClOvcUrlHistory::XUrlHistoryStg::AddUrl(LPCOLESTR url, LPCOLESTR title, DWORD)
{
    // The prologue derives pThis, the enclosing store, from the nested part's own address.
    METHOD_PROLOGUE(ClOvcUrlHistory, UrlHistoryStg)
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!url)
        return E_INVALIDARG;
    const CString key = VisitedKey(CString(url));
    // Adding an address again replaces its title.
    pThis->m_mapVisited[LPCTPATH{key}] = CString(title);
    return S_OK;
}

HRESULT ClOvcUrlHistory::XUrlHistoryStg::DeleteUrl(LPCOLESTR url, DWORD)
{
    METHOD_PROLOGUE(ClOvcUrlHistory, UrlHistoryStg)
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!url)
        return E_INVALIDARG;
    const CString key(url);
    pThis->m_mapVisited.RemoveKey(LPCTPATH{key});
    return S_OK;
}

HRESULT ClOvcUrlHistory::XUrlHistoryStg::QueryUrl(LPCOLESTR url, DWORD, LPSTATURL stat)
{
    METHOD_PROLOGUE(ClOvcUrlHistory, UrlHistoryStg)
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!url)
        return E_INVALIDARG;
    CString text(url);
    const int anchor = text.ReverseFind('#');
    // "page.htm#a#b" has its last "#" at 10 and becomes "page.htm#a"; "#top" gives 0 and an
    // address without "#" gives -1, so both stay whole.
    if (anchor > 0)
        text = text.Left(anchor);
    const CString key = VisitedKey(text);
    CString title;
    if (!pThis->m_mapVisited.Lookup(LPCTPATH{key}, title))
        return E_FAIL;
    // A null stat asks only whether the address was visited, so nothing is allocated.
    if (!stat)
        return S_OK;
    // The address exactly as the caller passed it.
    const size_t length = std::char_traits<OLECHAR>::length(url);
    // The extra character is the terminating zero, which the memcpy brings along. On failure stat
    // is still untouched.
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((length + 1) * sizeof(OLECHAR)));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, url, (length + 1) * sizeof(OLECHAR));
    stat->pwcsUrl = copy;
    // The stored title is not handed out; the lookup only proves the entry exists.
    stat->pwcsTitle = nullptr;
    stat->ftLastVisited = FILETIME{};
    stat->ftLastUpdated = FILETIME{};
    stat->ftExpires = FILETIME{};
    stat->dwFlags = STATURLFLAG_ISCACHED;
    return S_OK;
}

HRESULT ClOvcUrlHistory::XUrlHistoryStg::BindToObject(LPCOLESTR, REFIID, void**)
{
    return E_NOTIMPL;
}

HRESULT ClOvcUrlHistory::XUrlHistoryStg::EnumUrls(IEnumSTATURL**)
{
    return E_NOTIMPL;
}

namespace {

// Holds the creation reference of the process's store until OrvCom unloads.
struct UrlHistoryHolder {
    ClOvcUrlHistory* m_pHistory = new ClOvcUrlHistory;
    // This drops only the holder's reference; a view that took its own keeps the store alive.
    ~UrlHistoryHolder() { m_pHistory->InternalRelease(); }
};

}  // namespace

IUrlHistoryStg* OvcGetUrlHistoryStg()
{
    static UrlHistoryHolder holder;
    return &holder.m_pHistory->m_xUrlHistoryStg;
}
