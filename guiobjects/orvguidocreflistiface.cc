// ClOrvGuiDocRefList's interfaces: thin glue over its operations.
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvguidocreflist.h"

// Carries calls arriving on the object's COM interfaces to the list object's own operations. The
// nested parts recover the outer object as pThis and forward to it, while the ISrvGuiObj calls are
// members of the object itself. An interface missing from the map is asked of the aggregate
// m_pObjID. Frame, view and host exist between GuiCreate and GuiDestroy, so the calls that use
// them test the pointer first and answer with a neutral result.
BEGIN_INTERFACE_MAP(ClOrvGuiDocRefList, ClOrvListNavigator)
    INTERFACE_PART(ClOrvGuiDocRefList, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvGuiDocRefList, IID_ISrvGetInterface, GetIface)
    INTERFACE_PART(ClOrvGuiDocRefList, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvGuiDocRefList, IID_ISrvIniSink, IniSink)
    INTERFACE_PART(ClOrvGuiDocRefList, IID_OrvIViewState, ViewState)
    INTERFACE_AGGREGATE(ClOrvGuiDocRefList, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocRefList, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocRefList, GetIface)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocRefList, IniSink)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocRefList, ViewState)

HRESULT ClOrvGuiDocRefList::XInitInstance::Init(LPBYTE data, int)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, InitInstance)
    return pThis->Init(reinterpret_cast<const ClOrvParam*>(data));
}

HRESULT ClOrvGuiDocRefList::XGetIface::GetInterface(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GetIface)
    return pThis->GetListInterface(iid, out);
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvGuiDocRefList::GuiCreate(CREATESTRUCT* cs)
{
    return CreateGui(cs);
}

BOOL ClOrvGuiDocRefList::GuiDestroy(CWnd*)
{
    DestroyGui();
    return TRUE;
}

void ClOrvGuiDocRefList::GuiSetFocus(HWND)
{
    // Focus goes to the host window, not to the list pane. Before GuiCreate and after GuiDestroy
    // there is no host and the call does nothing.
    if (CWnd* host = m_hHost ? CWnd::FromHandle(m_hHost) : nullptr)
        host->SetFocus();
}

void ClOrvGuiDocRefList::GuiActivate()
{
}

void ClOrvGuiDocRefList::GuiDeactivate()
{
}

BOOL ClOrvGuiDocRefList::GuiIdle(LONG)
{
    return FALSE;
}

LONG ClOrvGuiDocRefList::GuiInitialUpdate(BYTE*, LONG)
{
    Title();
    return S_OK;
}

LONG ClOrvGuiDocRefList::GuiUpdate(SFC_GUIUPDATE*, UINT)
{
    return 0;
}

BOOL ClOrvGuiDocRefList::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    // FALSE without a frame tells the caller that the command was not handled here, so it can be
    // offered elsewhere.
    return m_pFrame ? m_pFrame->OnGuiCmdMsg(id, code, extra, info) : FALSE;
}

BOOL ClOrvGuiDocRefList::GuiPreTranslate(MSG* msg, HWND)
{
    // A null message counts as not translated, just like a missing view.
    return m_pView && msg ? m_pView->PreTranslateMessage(msg) : FALSE;
}

// --- ISrvIniSink ----------------------------------------------------------------

HRESULT ClOrvGuiDocRefList::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, IniSink)
    if (cookie == 0)
        return 0;
    // Zero was turned away above, so a cookie member that is itself zero cannot match here. Only a
    // style change can return a failure; an update and an unknown cookie both answer 0.
    if (cookie == pThis->m_dwStyleCookie)
        return pThis->ChangeListStyle(value);
    if (cookie == pThis->m_dwUpdateCookie)
        pThis->OnUpdated();
    return 0;
}

// --- OrvIViewState --------------------------------------------------------------

HRESULT ClOrvGuiDocRefList::XViewState::SaveState(CString* text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, ViewState)
    return pThis->SaveState(text);
}

HRESULT ClOrvGuiDocRefList::XViewState::RestoreState(LPCSTR text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, ViewState)
    return pThis->RestoreState(text);
}

HRESULT ClOrvGuiDocRefList::XViewState::IsShowing(ULONG_PTR, HWND)
{
    return E_NOTIMPL;
}
