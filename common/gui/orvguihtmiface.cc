// ClOrvGuiHtm's interfaces: ISrvInitInstance, ISrvGuiObj (every window
// call goes to the viewer) and ISrvIniSink, and the aggregated object id.
#include "common/gui/orvguihtm.h"

// Init and OnValueChanged arrive on parts embedded in the object and reach it through pThis. The
// ISrvGuiObj methods below are members of ClOrvGuiHtm itself.
BEGIN_INTERFACE_MAP(ClOrvGuiHtm, ClDoc)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvIniSink, IniSink)
    INTERFACE_AGGREGATE(ClOrvGuiHtm, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHtm, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHtm, IniSink)

HRESULT ClOrvGuiHtm::XInitInstance::Init(LPBYTE data, int length)
{
    // METHOD_PROLOGUE sets pThis to the ClOrvGuiHtm around this part. The call must go through it:
    // a bare Init would be this method again and recurse without end.
    METHOD_PROLOGUE(ClOrvGuiHtm, InitInstance)
    return pThis->Init(data, length);
}

HRESULT ClOrvGuiHtm::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, IniSink)
    return pThis->OnChanged(cookie, value);
}

HWND ClOrvGuiHtm::GuiCreate(CREATESTRUCT* cs)
{
    if (!cs)
        return nullptr;
    // Set before CreateViews runs, so code reached from there already finds the host window.
    m_hHostWnd = cs->hwndParent;
    return static_cast<HWND>(CreateViews(cs));
}

BOOL ClOrvGuiHtm::GuiDestroy(CWnd* windowOrView)
{
    // Without a viewer there is nothing to destroy, which counts as success.
    return m_pViewer ? m_pViewer->DestroyGui(windowOrView) : TRUE;
}

void ClOrvGuiHtm::GuiSetFocus(HWND gui)
{
    if (m_pViewer)
        m_pViewer->SetFocus(gui);
}

void ClOrvGuiHtm::GuiActivate()
{
    if (m_pViewer)
        m_pViewer->OnActivate();
}

void ClOrvGuiHtm::GuiDeactivate()
{
    if (m_pViewer)
        m_pViewer->OnDeactivate();
}

BOOL ClOrvGuiHtm::GuiIdle(LONG count)
{
    return m_pViewer ? m_pViewer->OnIdle(count) : FALSE;
}

LONG ClOrvGuiHtm::GuiInitialUpdate(BYTE* data, LONG length)
{
    return InitialUpdate(data, length);
}

LONG ClOrvGuiHtm::GuiUpdate(SFC_GUIUPDATE* update, UINT size)
{
    return Update(update, size);
}

BOOL ClOrvGuiHtm::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui)
{
    return OnCmdMsg(id, code, extra, info, gui);
}

BOOL ClOrvGuiHtm::GuiPreTranslate(MSG* msg, HWND gui)
{
    // Tested before the viewer is, so the menu also opens without a viewer, and a viewer does not
    // get this message.
    if (msg && IsContextMenuMessage(*msg)) {
        ContextMenu(nullptr, nullptr);
        return TRUE;
    }
    return m_pViewer ? m_pViewer->PreTranslateMessage(msg, gui) : FALSE;
}
