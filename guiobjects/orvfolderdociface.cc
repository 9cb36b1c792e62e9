// ClOrvFolderDoc's interfaces. The window calls name a host view by its
// window handle (what CreateGui answered); the navigator calls go on to the
// navigator hosted there.
#include "classlib/ui/sfccomview.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvfolderdoc.h"

// Serves the document's interfaces by finding a host view and handing the call to the object
// hosted there. The window that GuiCreate answers is the key: FindHostView matches it again in the
// navigator and view-state calls. Methods of the nested X classes first get the document back as
// pThis through METHOD_PROLOGUE, then ask the hosted object for the interface they need and
// release it before returning. Idle, update and ini calls concern the document as a whole and take
// no window.
BEGIN_INTERFACE_MAP(ClOrvFolderDoc, ClDoc)
    INTERFACE_PART(ClOrvFolderDoc, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvFolderDoc, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvFolderDoc, IID_OrvINavigatorMode, NavigatorMode)
    INTERFACE_PART(ClOrvFolderDoc, IID_ISrvIniSink, IniSink)
    INTERFACE_PART(ClOrvFolderDoc, IID_OrvIViewState, ViewState)
    INTERFACE_AGGREGATE(ClOrvFolderDoc, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderDoc, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderDoc, NavigatorMode)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderDoc, IniSink)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderDoc, ViewState)

namespace {

// The interface I of the object hosted in view, with a reference; null
// without a view, an object or the interface.
template <typename I>
I* HostedAs(ClSfcComView* view, REFIID iid)
{
    I* out = nullptr;
    if (!view || !view->GetGuiObj() || FAILED(view->GetGuiObj()->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

// call's answer for the OrvIViewState of the object hosted in the view
// whose window is pane; E_FAIL without one.
template <typename Call>
HRESULT ForwardViewState(const ClOrvFolderDoc* doc, HWND pane, Call call)
{
    OrvIViewState* state = HostedAs<OrvIViewState>(doc->FindHostView(pane), IID_OrvIViewState);
    if (!state)
        return E_FAIL;
    // The reference taken above keeps the hosted object alive until call returns, even if the call
    // makes the view let go of it.
    const HRESULT hr = call(state);
    state->Release();
    return hr;
}

}  // namespace

HRESULT ClOrvFolderDoc::XInitInstance::Init(LPBYTE data, int)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, InitInstance)
    return pThis->Init(reinterpret_cast<const ClOrvParam*>(data));
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvFolderDoc::GuiCreate(CREATESTRUCT* cs)
{
    if (!cs)
        return nullptr;
    // lpCreateParams is an untyped pointer, so the caller must pass exactly a ClOrvParam. A null
    // one makes CreateNavigator fail, and the answer is then a null window.
    ClSfcComView* view =
        CreateNavigatorView(static_cast<const ClOrvParam*>(cs->lpCreateParams), cs->hwndParent, nullptr, true);
    return view ? view->GetSafeHwnd() : nullptr;
}

BOOL ClOrvFolderDoc::GuiDestroy(CWnd* windowOrView)
{
    // A null pointer or a window that is no view is ignored, and the answer is TRUE all the same.
    if (auto* view = DYNAMIC_DOWNCAST(CView, windowOrView))
        RemoveView(view);
    return TRUE;
}

void ClOrvFolderDoc::GuiSetFocus(HWND gui)
{
    if (CWnd* window = CWnd::FromHandle(gui))
        window->SetFocus();
}

void ClOrvFolderDoc::GuiActivate()
{
}

void ClOrvFolderDoc::GuiDeactivate()
{
}

// Stops at the first host view that wants more idle time. Views behind it in the list get their
// turn only in a pass where the earlier ones answer FALSE.
BOOL ClOrvFolderDoc::GuiIdle(LONG count)
{
    for (int i = 0; CView* view = GetView(i); ++i) {
        auto* host = DYNAMIC_DOWNCAST(ClSfcComView, view);
        if (host && host->OnIdle(count))
            return TRUE;
    }
    return FALSE;
}

// Has nothing to do: CreateNavigator already calls InitialUpdate on each navigator it makes.
LONG ClOrvFolderDoc::GuiInitialUpdate(BYTE*, LONG)
{
    return S_OK;
}

LONG ClOrvFolderDoc::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    // The size is checked before a field is read. A null or too short structure falls back to a
    // plain update of all views, with no sender left out.
    if (update && size >= sizeof(SFC_GUIUPDATE))
        UpdateAllViews(update->pSender, update->lHint, update->pHint);
    else
        UpdateAllViews(nullptr);
    return 0;
}

BOOL ClOrvFolderDoc::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui)
{
    // FromHandlePermanent finds only windows that already have a CWnd object. A temporary wrapper
    // from FromHandle would be a plain CWnd and miss the overrides of the real class. What the
    // window does not handle goes on to the document's own command routing.
    CWnd* window = CWnd::FromHandlePermanent(gui);
    if (window && window->OnCmdMsg(id, code, extra, info))
        return TRUE;
    return ClDoc::OnCmdMsg(id, code, extra, info);
}

BOOL ClOrvFolderDoc::GuiPreTranslate(MSG* msg, HWND gui)
{
    CWnd* window = CWnd::FromHandlePermanent(gui);
    return window && msg ? window->PreTranslateMessage(msg) : FALSE;
}

// --- OrvINavigatorMode --------------------------------------------------------

HRESULT ClOrvFolderDoc::XNavigatorMode::SetValue(HWND, DWORD)
{
    // Takes any value and keeps none; GetValue asks the hosted navigator instead.
    return S_OK;
}

DWORD ClOrvFolderDoc::XNavigatorMode::GetValue(HWND window)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, NavigatorMode)
    OrvINavigatorMode* navigator = HostedAs<OrvINavigatorMode>(pThis->FindHostView(window), IID_OrvINavigatorMode);
    if (!navigator)
        return 0;
    const DWORD value = navigator->GetValue(window);
    navigator->Release();
    return value;
}

HRESULT ClOrvFolderDoc::XNavigatorMode::SelectFolder(HWND window, DWORD folderId)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, NavigatorMode)
    ClSfcComView* view = pThis->FindHostView(window);
    OrvINavigatorMode* navigator = HostedAs<OrvINavigatorMode>(view, IID_OrvINavigatorMode);
    if (!navigator)
        return E_FAIL;
    // view cannot be null here, since HostedAs answers null without a view. The navigator is given
    // the hosted object's own handle, not the host's window that the caller named.
    const HRESULT hr = navigator->SelectFolder(view->GetGuiObjHandle(), folderId);
    navigator->Release();
    return hr;
}

// Works on the document, not on one window. CreateNavigator passes the document's m_dwMode to
// navigators made later, once m_nModeSet is set.
DWORD ClOrvFolderDoc::XNavigatorMode::SetMode(DWORD mask, DWORD bits)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, NavigatorMode)
    return pThis->SetMode(mask, bits);
}

// --- ISrvIniSink --------------------------------------------------------------

HRESULT ClOrvFolderDoc::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, IniSink)
    return pThis->OnIniChange(cookie, value);
}

HRESULT ClOrvFolderDoc::OnIniChange(ULONG_PTR cookie, LPCSTR value)
{
    // Without this test a cookie of 0 would match a cookie member that is itself 0.
    if (cookie == 0)
        return 0;
    if (cookie == m_dwStyleCookie)
        ChangeNavigatorStyle(value);
    else if (cookie == m_dwUpdateCookie)
        UpdateAllViews(nullptr);
    return 0;
}

// --- OrvIViewState ------------------------------------------------------------

HRESULT ClOrvFolderDoc::XViewState::SaveState(CString* text, HWND pane)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, ViewState)
    return ForwardViewState(pThis, pane, [&](OrvIViewState* state) { return state->SaveState(text, pane); });
}

HRESULT ClOrvFolderDoc::XViewState::RestoreState(LPCSTR text, HWND pane)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, ViewState)
    return ForwardViewState(pThis, pane, [&](OrvIViewState* state) { return state->RestoreState(text, pane); });
}

HRESULT ClOrvFolderDoc::XViewState::IsShowing(ULONG_PTR value, HWND pane)
{
    METHOD_PROLOGUE(ClOrvFolderDoc, ViewState)
    return ForwardViewState(pThis, pane, [&](OrvIViewState* state) { return state->IsShowing(value, pane); });
}
