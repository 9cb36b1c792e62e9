// ClOrvGuiDocRefList's interfaces: thin glue over its operations.
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvguidocreflist.h"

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
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocRefList, GuiObj)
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

HWND ClOrvGuiDocRefList::XGuiObj::CreateGui(CREATESTRUCT* cs)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    return pThis->CreateGui(cs);
}

BOOL ClOrvGuiDocRefList::XGuiObj::DestroyGui(CWnd*)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    pThis->DestroyGui();
    return TRUE;
}

void ClOrvGuiDocRefList::XGuiObj::SetFocus(HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    if (CWnd* host = pThis->m_hHost ? CWnd::FromHandle(pThis->m_hHost) : nullptr)
        host->SetFocus();
}

void ClOrvGuiDocRefList::XGuiObj::OnActivate()
{
}

void ClOrvGuiDocRefList::XGuiObj::OnDeactivate()
{
}

BOOL ClOrvGuiDocRefList::XGuiObj::OnIdle(LONG)
{
    return FALSE;
}

LONG ClOrvGuiDocRefList::XGuiObj::InitialUpdate(BYTE*, LONG)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    pThis->Title();
    return S_OK;
}

LONG ClOrvGuiDocRefList::XGuiObj::OnUpdate(SFC_GUIUPDATE*, UINT)
{
    return 0;
}

BOOL ClOrvGuiDocRefList::XGuiObj::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    return pThis->m_pFrame ? pThis->m_pFrame->OnGuiCmdMsg(id, code, extra, info) : FALSE;
}

BOOL ClOrvGuiDocRefList::XGuiObj::PreTranslateMessage(MSG* msg, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, GuiObj)
    return pThis->m_pView && msg ? pThis->m_pView->PreTranslateMessage(msg) : FALSE;
}

// --- ISrvIniSink ----------------------------------------------------------------

HRESULT ClOrvGuiDocRefList::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClOrvGuiDocRefList, IniSink)
    if (cookie == 0)
        return 0;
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
