/*
 * Builds a window from a dialog resource, ties it to a CDialog object and runs it in a nested
 * event loop or modeless. DoModal and Create both go through MakeWindow, which reads the template,
 * makes the controls, attaches the handle and then sends WM_INITDIALOG. Enter, Escape and the
 * title bar's close become WM_COMMAND, so they meet the same handlers as the buttons. EndDialog
 * records the result in m_bEnded and m_nResult and asks a running loop to exit; DoModal destroys
 * the window afterwards.
 */
#include "platform/ui/uidialog.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/panel.h>

#include "platform/win/msgboxids.h"
#include "platform/framework/resmodule.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

UI_MODAL_RUNNER g_runner;

std::string NameOf(UINT id)
{
    return std::to_string(id);
}

// Null once the handle no longer belongs to an attached dialog. The event handlers keep the handle
// and look the object up here, so an event that comes after detaching finds no object to call.
CDialog* DialogOf(HWND window)
{
    return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
}

wxWindow* TopOf(HWND window)
{
    wxWindow* live = UiFindWindow(window);
    return live != nullptr ? wxGetTopLevelParent(live) : nullptr;
}

}  // namespace

void UiSetModalRunner(UI_MODAL_RUNNER runner)
{
    g_runner = std::move(runner);
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bSaveAndValidate)
        dx->m_pDlgWnd->GetDlgItemText(id, value);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateName(NameOf(templateId)), m_pParent(parent)
{
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_templateName(templateName != nullptr ? templateName : ""), m_pParent(parent)
{
}

CDialog::~CDialog() = default;

BOOL CDialog::MakeWindow(CWnd* parent)
{
    ClUiResourceModule module;
    if (!module.Attach(AfxGetResourceHandle()) || !UiLoadDialog(module, m_templateName, &m_template))
        return FALSE;
    m_hOwner = parent != nullptr ? parent->m_hWnd : UiMainWindow();
    m_bEnded = FALSE;
    m_nResult = 0;
    m_nIdleCount = 0;
    wxWindow* window = nullptr;
    if (m_bChild) {
        wxWindow* holder = UiFindWindow(m_hOwner);
        if (parent == nullptr || holder == nullptr)
            return FALSE;
        window = new wxPanel(holder, wxID_ANY);
    } else {
        // A modal dialog is no child of its owner's window, so that the
        // owner going away cannot take the running dialog with it.
        wxWindow* wxParent = m_bModal ? nullptr : TopOf(m_hOwner);
        window = new wxDialog(wxParent, wxID_ANY, UiText(m_template.m_caption.c_str()), wxDefaultPosition,
                              wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    }
    // The toolkit's size of 4 by 8 dialog units is the base that UiDialogToPixels expects. With a
    // base of 7 by 15, a template of 200 by 100 units gets a client area of 350 by 188 pixels.
    const wxSize unit = window->ConvertDialogToPixels(wxSize(4, 8));
    const SIZE base{unit.x, unit.y};
    const RECT client = UiDialogToPixels(RECT{0, 0, m_template.m_cx, m_template.m_cy}, base);
    window->SetClientSize(client.right, client.bottom);
    m_nDefId = UiMakeDialogControls(window, m_template, base);
    if (m_nDefId == 0)
        m_nDefId = IDOK;
    const HWND handle = UiHandle(window);
    AttachOwned(handle, 0);
    // The toolkit's events reach the object only while it is attached. A
    // child's Enter and Escape are its holder's.
    if (!m_bChild) {
        // The hook sees a key before the focused control does. Skipping passes the key on, as for
        // Enter in an edit that takes it; Escape still cancels from such an edit.
        window->Bind(wxEVT_CHAR_HOOK, [handle](wxKeyEvent& event) {
            CDialog* dialog = DialogOf(handle);
            const int key = event.GetKeyCode();
            if (dialog == nullptr || (key != WXK_ESCAPE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER) ||
                (key != WXK_ESCAPE && UiControlWantsReturn(wxWindow::FindFocus()))) {
                event.Skip();
                return;
            }
            dialog->OnDialogKey(key == WXK_ESCAPE ? VK_ESCAPE : VK_RETURN);
        });
    }
    // RequestMore keeps idle events coming while WM_KICKIDLE is answered TRUE; otherwise the next
    // one waits for other events.
    window->Bind(wxEVT_IDLE, [handle](wxIdleEvent& event) {
        if (CDialog* dialog = DialogOf(handle)) {
            bool more = false;
            dialog->OnDialogIdle(&more);
            if (more)
                event.RequestMore();
        }
        event.Skip();
    });
    SendMessage(WM_INITDIALOG, 0, 0);
    if (m_bEnded || m_hWnd == nullptr) {
        DestroyWindow();
        return FALSE;
    }
    if (!m_bChild)
        CenterWindow();
    return TRUE;
}

// Refuses with -1 while a window exists. m_bModal is set before MakeWindow, which picks the
// toolkit parent by it.
INT_PTR CDialog::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    m_bModal = TRUE;
    if (!MakeWindow(m_pParent)) {
        m_bModal = FALSE;
        // EndDialog(7) inside OnInitDialog makes DoModal answer 7, though the dialog was not
        // shown.
        return m_bEnded ? m_nResult : -1;
    }
    wxWindow* ownerTop = TopOf(m_hOwner);
    // An owner that is already disabled, as under another modal dialog, is not recorded, so it
    // stays disabled when this one ends.
    const HWND disabled = ownerTop != nullptr && ownerTop->IsEnabled() ? UiHandle(ownerTop) : nullptr;
    if (disabled != nullptr)
        ownerTop->Disable();
    ShowWindow(SW_SHOW);
    if (g_runner)
        g_runner(*this);
    else
        RunModalLoop();
    if (!m_bEnded)
        EndDialog(IDCANCEL);
    // The owner may have gone while the dialog ran: only a live one is touched.
    if (wxWindow* owner = UiFindWindow(disabled))
        owner->Enable();
    // The window goes after the owner is enabled, so that the platform can give activation back to
    // the owner instead of another application.
    DestroyWindow();
    m_bModal = FALSE;
    return m_nResult;
}

// The loop lives on the stack, so m_pLoop is set just for its run. A dialog ended while it was
// being shown must not start the loop: EndDialog found no loop to stop then, and the run would not
// end.
void CDialog::RunModalLoop()
{
    wxGUIEventLoop loop;
    m_pLoop = &loop;
    if (!m_bEnded)
        loop.Run();
    m_pLoop = nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (m_hWnd != nullptr)
        return FALSE;
    if (templateId != 0)
        m_templateName = NameOf(templateId);
    if (parent != nullptr)
        m_pParent = parent;
    m_bModal = FALSE;
    if (!MakeWindow(m_pParent))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::CreateChild(CWnd* parent)
{
    if (m_hWnd != nullptr || parent == nullptr)
        return FALSE;
    // Set before Create, because MakeWindow chooses between a panel and a dialog by it; a failure
    // takes it back so the object can still become a top-level dialog.
    m_bChild = TRUE;
    const BOOL made = Create(0, parent);
    if (!made)
        m_bChild = FALSE;
    return made;
}

void CDialog::EndDialog(int result)
{
    m_nResult = result;
    m_bEnded = TRUE;
    if (m_pLoop != nullptr)
        m_pLoop->ScheduleExit();
    if (!m_bModal)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The message map comes first, so a derived class can answer these messages itself; the cases
    // below are the fallback.
    if (CWnd::OnWndMsg(message, wParam, lParam, result))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        *result = OnInitDialog();
        return TRUE;
    case DM_GETDEFID:
        *result = MAKELONG(static_cast<WORD>(m_nDefId), static_cast<WORD>(DC_HASDEFID));
        return TRUE;
    case DM_SETDEFID:
        m_nDefId = static_cast<int>(wParam);
        UiSetDefaultButton(GetWxWindow(), m_nDefId);
        *result = TRUE;
        return TRUE;
    case WM_KICKIDLE:
        *result = FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

void CDialog::OnDialogKey(UINT virtualKey)
{
    if (virtualKey == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    // The reply holds the id in its low word and DC_HASDEFID in its high word; any other high word
    // means IDOK.
    const LRESULT defId = SendMessage(DM_GETDEFID, 0, 0);
    const int id = HIWORD(static_cast<uint32_t>(defId)) == DC_HASDEFID ? LOWORD(static_cast<uint32_t>(defId)) : IDOK;
    wxWindow* button = UiFindControl(GetWxWindow(), id);
    // A disabled default button swallows Enter. A missing one does not: the command is still sent,
    // so Enter can run OnOK in a dialog without an OK button.
    if (button != nullptr && !button->IsEnabled())
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CDialog::OnDialogIdle(bool* more)
{
    *more = false;
    if (!m_bModal || m_bEnded)
        return;
    if (m_hOwner != nullptr && UiFindWindow(m_hOwner) == nullptr) {
        m_hOwner = nullptr;
        EndDialog(IDCANCEL);
        return;
    }
    // Answers of TRUE, TRUE, FALSE are given to the counts 0, 1 and 2, and the next round starts
    // at 0.
    if (SendMessage(WM_KICKIDLE, 0, static_cast<LPARAM>(m_nIdleCount)) != 0) {
        ++m_nIdleCount;
        *more = true;
    } else {
        m_nIdleCount = 0;
    }
}

void CDialog::SetDlgItemText(int id, LPCSTR text)
{
    UiSetControlText(GetWxWindow(), id, text);
}

// A missing control gives an empty text and 0, since value starts empty and is left untouched.
int CDialog::GetDlgItemText(int id, CString& text) const
{
    std::string value;
    UiGetControlText(GetWxWindow(), id, &value);
    text = value.c_str();
    return static_cast<int>(value.size());
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    UiSetControlCheck(GetWxWindow(), id, static_cast<int>(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    const int check = UiGetControlCheck(GetWxWindow(), id);
    return check > 0 ? 1u : 0u;
}

void CDialog::MapDialogRect(RECT* rect) const
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr || rect == nullptr)
        return;
    const wxSize unit = window->ConvertDialogToPixels(wxSize(4, 8));
    *rect = UiDialogToPixels(*rect, SIZE{unit.x, unit.y});
}

void CDialog::CenterWindow(CWnd* alternateOwner)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    wxWindow* owner = TopOf(alternateOwner != nullptr ? alternateOwner->m_hWnd : m_hOwner);
    if (owner == nullptr || owner == window || !owner->IsShown()) {
        window->Centre(wxBOTH);
        return;
    }
    const wxRect around = owner->GetScreenRect();
    const wxSize size = window->GetSize();
    // Centred on a smaller owner near the edge, the dialog stays on the
    // screen's work area, as the platform keeps it.
    const int display = wxDisplay::GetFromWindow(owner);
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The outer max wins, so a dialog larger than the work area keeps its left and top edges on
    // it. GetRight is the last pixel inside, hence the + 1. On a work area from 0 to 1919, a
    // dialog 300 wide over an owner at 1800 with width 100 would start at 1700 and is held at
    // 1620.
    const int x = std::max(work.x, std::min(around.x + (around.width - size.x) / 2, work.GetRight() + 1 - size.x));
    const int y = std::max(work.y, std::min(around.y + (around.height - size.y) / 2, work.GetBottom() + 1 - size.y));
    window->Move(x, y);
}
