// ClOrvGuiHtm: construction, Init, destruction and the base behaviour of
// the virtual operations. The interface glue is in orvguihtmiface.cc.
#include "common/gui/orvguihtm.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "common/gui/orvhtmbrowsersink.h"
#include "platform/framework/olelock.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"

// Creation by run-time class uses the constructor without arguments, so the work that can fail is
// left to OnCreateAggregates and Init, which can report it.
IMPLEMENT_DYNCREATE(ClOrvGuiHtm, ClDoc)

BEGIN_MESSAGE_MAP(ClOrvGuiHtm, ClDoc)
ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMsg)
END_MESSAGE_MAP()

ClOrvGuiHtm::ClOrvGuiHtm()
{
    AfxOleLockApp();
}

ClOrvGuiHtm::~ClOrvGuiHtm()
{
    // The sink is detached first, so that a callback arriving while the browser and viewer are
    // released cannot reach a half-destroyed document.
    if (m_pSink)
        m_pSink->DetachOwner();
    ComRelease(m_pBrowser);
    ComRelease(m_pOutStream);
    ComRelease(m_pViewer);
    ComRelease(m_pObjID);
    // Unadvise needs the ini data, so it has to come before that reference is released.
    if (m_dwUpdatedCookie && m_pIni)
        m_pIni->Unadvise(m_dwUpdatedCookie);
    ComRelease(m_pIni);
    AfxOleUnlockApp();
    // The section handle gives its reference back in its own destructor.
}

BOOL ClOrvGuiHtm::OnCreateAggregates()
{
    // COM allows an aggregated object to be asked only for IUnknown at creation; the pointer kept
    // is its inner unknown, through which Init later reaches ISrvInitInstance.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

HRESULT ClOrvGuiHtm::Init(LPBYTE data, int)
{
    if (auto* given = reinterpret_cast<ISrvIniData*>(data)) {
        // The new reference is taken before the old one is released, because both may be the same
        // object, which could otherwise be destroyed in between.
        given->AddRef();
        ComRelease(m_pIni);
        m_pIni = given;
    }
    if (!m_pIni)
        return E_FAIL;
    if (m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
    if (FAILED(m_pIni->GetCurrentSection(&m_section))) {
        ReleaseViewer();
        return E_FAIL;
    }

    HRESULT hr = E_FAIL;
    ISrvInitInstance* names = nullptr;
    // The viewer is created only once the aggregate has been initialised. CreateViewer may fail
    // halfway, so the other branch clears whatever it left.
    if (m_pObjID && SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names))) &&
        names && SUCCEEDED(names->Init(reinterpret_cast<LPBYTE>(m_pIni), 0)) && CreateViewer()) {
        m_strNameSpace.Empty();
        hr = S_OK;
    } else {
        ReleaseViewer();
    }
    if (names)
        names->Release();
    m_pIni->SetSection(&m_section);
    return hr;
}

bool ClOrvGuiHtm::CreateViewer()
{
    if (m_dwUpdatedCookie)
        m_pIni->Unadvise(m_dwUpdatedCookie);
    // Zeroing the cookie means that, if Advise supplies none, OnChanged and the destructor see
    // that there is no subscription.
    m_dwUpdatedCookie = 0;
    m_pIni->Advise("Updated", &m_xIniSink, &m_dwUpdatedCookie);
    // Called for what a derived class computes in it; the result is not used here.
    GetLocalPath();

    // The old pointers must be released before CreateInstance overwrites m_pViewer.
    ReleaseViewer();
    if (FAILED(m_pIni->CreateInstance(nullptr, nullptr, 0, IID_ISrvGuiObj, reinterpret_cast<void**>(&m_pViewer),
                                      "BrowseDoc", reinterpret_cast<LPBYTE>(m_pIni), 0)) ||
        !m_pViewer)
        return false;
    if (FAILED(m_pViewer->QueryInterface(IID_OrvIHtmlBrowser, reinterpret_cast<void**>(&m_pBrowser))) || !m_pBrowser)
        return false;
    if (m_pSink)
        m_pSink->DetachOwner();
    m_pSink = new ClOrvHtmBrowserSink(this);
    // A local pointer is kept because m_pSink is cleared when the sink goes, and the release below
    // must still reach it.
    ClOrvHtmBrowserSink* sink = m_pSink;
    const HRESULT hr = m_pBrowser->SetEventSink(sink->GetEvents());
    // The browser holds the sink now; without it the sink goes here.
    sink->InternalRelease();
    return SUCCEEDED(hr);
}

void ClOrvGuiHtm::ReleaseViewer()
{
    ComRelease(m_pBrowser);
    ComRelease(m_pViewer);
}

HRESULT ClOrvGuiHtm::InitialUpdate(BYTE* data, LONG length)
{
    if (!m_pViewer)
        return E_FAIL;
    // Set before the call, since the viewer may report completion from within it; setting it
    // afterwards would undo OnDocumentComplete.
    m_nLoading = 1;
    if (FAILED(m_pViewer->InitialUpdate(data, length))) {
        ComRelease(m_pOutStream);
        return E_FAIL;
    }
    return S_OK;
}

LPCSTR ClOrvGuiHtm::GetLocalPath()
{
    return nullptr;
}

void* ClOrvGuiHtm::CreateViews(CREATESTRUCT* cs)
{
    return m_pViewer ? m_pViewer->CreateGui(cs) : nullptr;
}

void ClOrvGuiHtm::ContextMenu(HWND, const POINT*)
{
}

HRESULT ClOrvGuiHtm::Update(SFC_GUIUPDATE* data, UINT length)
{
    return m_pViewer ? m_pViewer->OnUpdate(data, length) : E_FAIL;
}

HRESULT ClOrvGuiHtm::OnUpdate()
{
    return Update(nullptr, 0);
}

int ClOrvGuiHtm::OnChanged(ULONG_PTR cookie, LPCSTR)
{
    // The test for 0 matters while nothing is advised: a cookie of 0 would then equal the stored
    // one and cause a reload.
    if (cookie != m_dwUpdatedCookie || !cookie)
        return 1;
    OnUpdate();
    return 0;
}

void ClOrvGuiHtm::OnDocumentComplete()
{
    m_nLoading = 0;
}

void ClOrvGuiHtm::OnDocumentDeactivate()
{
}

HRESULT ClOrvGuiHtm::OnNavigate(LPCSTR, LPCSTR, DWORD)
{
    return S_OK;
}

HRESULT ClOrvGuiHtm::OnAnchorClick(LPCSTR)
{
    return S_OK;
}

void ClOrvGuiHtm::SetParam(LPCSTR, LPCSTR, BOOL)
{
}

LPCSTR ClOrvGuiHtm::GetParam(LPCSTR, CString&)
{
    return nullptr;
}

IStream* ClOrvGuiHtm::GetOutStream()
{
    return m_pOutStream;
}

BOOL ClOrvGuiHtm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND window)
{
    if (m_pViewer && m_pViewer->OnCmdMsg(id, code, extra, info, window))
        return TRUE;
    return ClDoc::OnCmdMsg(id, code, extra, info);
}

LRESULT ClOrvGuiHtm::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hHostWnd ? UiSendMessage(m_hHostWnd, message, wParam, lParam) : 0;
}

LRESULT ClOrvGuiHtm::PostMsg(UINT message, WPARAM wParam, LPARAM lParam, void (*drop)(LPARAM))
{
    return m_hHostWnd ? UiPostMessage(m_hHostWnd, message, wParam, lParam, drop) : 0;
}

void ClOrvGuiHtm::CloseWindow()
{
    if (m_hHostWnd)
        PostMsg(WM_SFC_USERCOMMAND, 9, 0);
}

bool ClOrvGuiHtm::IsContextMenuMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return true;
    // Windows reports F10 as WM_SYSKEYDOWN, so both key messages are examined. GetKeyState returns
    // a negative value while the key is down.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return UiIsContextMenuKey(static_cast<UINT>(msg.wParam), GetKeyState(VK_SHIFT) < 0);
    default:
        return false;
    }
}

LRESULT ClOrvGuiHtm::OnContextMenuMsg(WPARAM wParam, LPARAM lParam)
{
    // These macros keep the sign, which matters on a monitor left of the primary one: a low word
    // of 0xFFF6 is -10, not 65526.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ContextMenu(reinterpret_cast<HWND>(wParam), &point);
    return 0;
}
