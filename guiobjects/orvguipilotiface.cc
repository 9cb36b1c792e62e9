// ClOrvGuiPilot's interfaces: thin glue over the pilot's operations.
#include "classlib/ui/clframewnd.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvguipilot.h"

// Each entry pairs an interface ID with a part embedded in the pilot. An ID found neither here nor
// in the base map is passed to the object in m_pObjID, if there is one.
BEGIN_INTERFACE_MAP(ClOrvGuiPilot, ClOrvListNavigator)
    INTERFACE_PART(ClOrvGuiPilot, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvGuiPilot, IID_ISrvGetInterface, GetIface)
    INTERFACE_PART(ClOrvGuiPilot, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvGuiPilot, IID_OrvINavigatorMode, NavigatorMode)
    INTERFACE_PART(ClOrvGuiPilot, IID_ISrvIniSink, IniSink)
    INTERFACE_PART(ClOrvGuiPilot, IID_OrvIViewState, ViewState)
    INTERFACE_AGGREGATE(ClOrvGuiPilot, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiPilot, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiPilot, GetIface)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiPilot, NavigatorMode)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiPilot, IniSink)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiPilot, ViewState)

HRESULT ClOrvGuiPilot::XInitInstance::Init(LPBYTE data, int)
{
    // The macro finds the pilot by subtracting the part's offset from the part's own address, so a
    // part needs no back pointer. The length is ignored: data is taken as a ClOrvParam itself.
    METHOD_PROLOGUE(ClOrvGuiPilot, InitInstance)
    return pThis->Init(reinterpret_cast<const ClOrvParam*>(data));
}

HRESULT ClOrvGuiPilot::XGetIface::GetInterface(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, GetIface)
    return pThis->GetPaneInterface(iid, out);
}

// --- ISrvGuiObj ---------------------------------------------------------------

HWND ClOrvGuiPilot::CreateGui(CREATESTRUCT* cs)
{
    // A second call while a frame exists gets null and leaves that frame alone.
    if (!cs || m_pFrame || !m_pIni)
        return nullptr;
    // The guard is built before the section changes and lives to the end of the function, so it
    // spans both LoadPanes and CreateWindows.
    IniSectionGuard back(m_pIni);
    m_pIni->SetSection(&m_section);
    HWND frame = nullptr;
    if (SUCCEEDED(LoadPanes()))
        frame = CreateWindows(cs);
    // CreateWindows can fail with the frame and a splitter already in the members. The windows
    // therefore go first, then the pane objects they show.
    if (!frame) {
        DestroyGui();
        ReleasePanes();
        return nullptr;
    }
    // Binding waits for the windows, since it can activate a pane, and that needs the pane's
    // handle.
    BindPanes();
    return frame;
}

HWND ClOrvGuiPilot::GuiCreate(CREATESTRUCT* cs)
{
    return CreateGui(cs);
}

BOOL ClOrvGuiPilot::GuiDestroy(CWnd*)
{
    // Only the windows go. The pane objects stay referenced until ReleasePanes, which LoadPanes
    // also calls before it makes new ones.
    DestroyGui();
    return TRUE;
}

void ClOrvGuiPilot::GuiSetFocus(HWND)
{
    if (CWnd* frame = CWnd::FromHandle(m_hFrame))
        frame->SetFocus();
}

void ClOrvGuiPilot::GuiActivate()
{
}

void ClOrvGuiPilot::GuiDeactivate()
{
}

BOOL ClOrvGuiPilot::GuiIdle(LONG count)
{
    // The first pane that reports more work ends the pass, so the panes after it and the comment
    // wait for a later idle call. The cast gives the braced list one element type.
    for (ISrvGuiObj* pane : {m_pTreeObj, static_cast<ISrvGuiObj*>(m_pListObj), m_pCommentObj}) {
        if (pane) {
            if (const BOOL more = pane->OnIdle(count))
                return more;
        }
    }
    // The comment is loaded once the panes are idle, so a run of selection changes costs one load.
    RefreshComment();
    return FALSE;
}

LONG ClOrvGuiPilot::GuiInitialUpdate(BYTE* data, LONG)
{
    return SetFolder(reinterpret_cast<TavFolderView*>(data));
}

LONG ClOrvGuiPilot::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    // Only the tree gets the update; without a tree the call still returns 0.
    if (m_pTreeObj)
        m_pTreeObj->OnUpdate(update, size);
    return 0;
}

BOOL ClOrvGuiPilot::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    return m_pFrame ? m_pFrame->OnGuiCmdMsg(id, code, extra, info) : FALSE;
}

BOOL ClOrvGuiPilot::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslate(msg);
}

// --- OrvINavigatorMode --------------------------------------------------------

HRESULT ClOrvGuiPilot::XNavigatorMode::SetValue(HWND window, DWORD value)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, NavigatorMode)
    if (window != pThis->m_hFrame)
        return E_FAIL;
    pThis->m_dwValue = value;
    return S_OK;
}

DWORD ClOrvGuiPilot::XNavigatorMode::GetValue(HWND)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, NavigatorMode)
    return pThis->m_dwValue;
}

HRESULT ClOrvGuiPilot::XNavigatorMode::SelectFolder(HWND window, DWORD folderId)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, NavigatorMode)
    if (window != pThis->m_hFrame)
        return E_FAIL;
    // A missing tree counts as success; a wrong window was turned away above.
    return pThis->m_pTree ? pThis->m_pTree->PostSetFolder(folderId, TVI_ROOT) : S_OK;
}

DWORD ClOrvGuiPilot::XNavigatorMode::SetMode(DWORD mask, DWORD bits)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, NavigatorMode)
    const DWORD old = pThis->m_dwMode;
    // The mask names the old bits to keep. With old 5, mask 0xFFFFFFFE and bits 0 the mode becomes
    // 4. Existing panes are not told: m_nModeSet makes the next LoadPanes hand them bit 0.
    pThis->m_dwMode = bits | (mask & old);
    pThis->m_nModeSet = 1;
    return old;
}

// --- ISrvIniSink ----------------------------------------------------------------

HRESULT ClOrvGuiPilot::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    // Zero is turned away first because it would match a style cookie that is itself zero. Changes
    // under other cookies are answered with 0 and ignored.
    METHOD_PROLOGUE(ClOrvGuiPilot, IniSink)
    if (cookie == 0 || cookie != pThis->m_dwStyleCookie)
        return 0;
    return pThis->ChangeListStyle(value);
}

// --- OrvIViewState --------------------------------------------------------------

HRESULT ClOrvGuiPilot::XViewState::SaveState(CString* text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, ViewState)
    return pThis->SaveState(text);
}

HRESULT ClOrvGuiPilot::XViewState::RestoreState(LPCSTR text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiPilot, ViewState)
    return pThis->RestoreState(text);
}

HRESULT ClOrvGuiPilot::XViewState::IsShowing(ULONG_PTR, HWND)
{
    return E_NOTIMPL;
}
