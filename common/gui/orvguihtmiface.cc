// ClOrvGuiHtm's interfaces: ISrvInitInstance, ISrvGuiObj (every window
// call goes to the viewer) and ISrvIniSink, and the aggregated object id.
#include "common/gui/orvguihtm.h"

BEGIN_INTERFACE_MAP(ClOrvGuiHtm, ClDoc)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvGuiHtm, IID_ISrvIniSink, IniSink)
    INTERFACE_AGGREGATE(ClOrvGuiHtm, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHtm, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHtm, GuiObj)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHtm, IniSink)

HRESULT ClOrvGuiHtm::XInitInstance::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, InitInstance)
    return pThis->Init(data, length);
}

HRESULT ClOrvGuiHtm::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, IniSink)
    return pThis->OnChanged(cookie, value);
}

HWND ClOrvGuiHtm::XGuiObj::CreateGui(CREATESTRUCT* cs)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    if (!cs)
        return nullptr;
    pThis->m_hHostWnd = cs->hwndParent;
    return static_cast<HWND>(pThis->CreateViews(cs));
}

BOOL ClOrvGuiHtm::XGuiObj::DestroyGui(CWnd* windowOrView)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    return pThis->m_pViewer ? pThis->m_pViewer->DestroyGui(windowOrView) : TRUE;
}

void ClOrvGuiHtm::XGuiObj::SetFocus(HWND gui)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    if (pThis->m_pViewer)
        pThis->m_pViewer->SetFocus(gui);
}

void ClOrvGuiHtm::XGuiObj::OnActivate()
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    if (pThis->m_pViewer)
        pThis->m_pViewer->OnActivate();
}

void ClOrvGuiHtm::XGuiObj::OnDeactivate()
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    if (pThis->m_pViewer)
        pThis->m_pViewer->OnDeactivate();
}

BOOL ClOrvGuiHtm::XGuiObj::OnIdle(LONG count)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    return pThis->m_pViewer ? pThis->m_pViewer->OnIdle(count) : FALSE;
}

LONG ClOrvGuiHtm::XGuiObj::InitialUpdate(BYTE* data, LONG length)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    return pThis->InitialUpdate(data, length);
}

LONG ClOrvGuiHtm::XGuiObj::OnUpdate(SFC_GUIUPDATE* update, UINT size)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    return pThis->Update(update, size);
}

BOOL ClOrvGuiHtm::XGuiObj::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    return pThis->OnCmdMsg(id, code, extra, info, gui);
}

BOOL ClOrvGuiHtm::XGuiObj::PreTranslateMessage(MSG* msg, HWND gui)
{
    METHOD_PROLOGUE(ClOrvGuiHtm, GuiObj)
    if (msg && IsContextMenuMessage(*msg)) {
        pThis->ContextMenu(nullptr, nullptr);
        return TRUE;
    }
    return pThis->m_pViewer ? pThis->m_pViewer->PreTranslateMessage(msg, gui) : FALSE;
}
