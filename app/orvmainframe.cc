/*
 * Builds the main window's bars and turns the messages reaching it into calls on the application
 * object. Text from another process arrives in OnCopyData, which copies it and posts it back to
 * this window, so that OnUserCommand navigates later, outside the sender's call.
 * OnWindowPosChanged keeps m_rcNormal current for OnClose to save. The main toolbar's button
 * images also choose the menu pictures, so the two picture strips have to keep the same order.
 * Handlers look the application up through OrvTheApp and cope with null.
 */
#include "app/orvmainframe.h"

#include <cstring>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "app/orvapp.h"
#include "app/orvplacement.h"
#include "classlib/services/msgboxhook.h"
#include "platform/com/unknwn.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiinstance.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwinapp.h"

IMPLEMENT_DYNCREATE(ClOrvMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(ClOrvMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_WINDOWPOSCHANGED()
ORV_ON_WM(WM_CLOSE, self->OnClose(); return 0;)
ORV_ON_WM(WM_KEYDOWN, return 0;)
ON_MESSAGE(WM_COPYDATA, OnCopyData)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
ON_MESSAGE(WM_ORV_SHOWERROR, OnShowError)
ON_COMMAND(ID_CLOSE_WINDOW, OnCloseWindow)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_HELP_FINDER, OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, OnHelp)
ON_UPDATE_COMMAND_UI(ID_HELP, OnUpdateHelp)
ON_COMMAND(ID_WINDOW_BAR_SHOW, OnWindowBar)
ON_COMMAND(ID_WINDOW_BAR_AUTOHIDE, OnWindowBar)
ON_UPDATE_COMMAND_UI(ID_WINDOW_BAR_SHOW, OnUpdateWindowBar)
ON_UPDATE_COMMAND_UI(ID_WINDOW_BAR_AUTOHIDE, OnUpdateWindowBar)
END_MESSAGE_MAP()

const char kOrvCloseQuestion[] = "Завершить работу с программой ?";

namespace {

// The first entry becomes pane 0, the stretching message pane; the count of 4 given to
// SetIndicators has to follow this array.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The window styles of the bars.
constexpr DWORD kStatusBarStyle = 0x50008200;
constexpr DWORD kMainToolBarStyle = 0x50002000;
constexpr DWORD kReBarStyle = 0x56002800;
constexpr DWORD kAddedToolBarStyle = 0x50002834;

// Goes along with the posted text; the cast has to match the CString that OnCopyData allocates.
void DropText(LPARAM lParam)
{
    delete reinterpret_cast<CString*>(lParam);
}

}  // namespace

// Null both when there is no application object and when it is of another class, so callers test
// the result.
ClOrvApp* OrvTheApp()
{
    return dynamic_cast<ClOrvApp*>(AfxGetApp());
}

ClOrvMainFrame::ClOrvMainFrame() = default;
ClOrvMainFrame::~ClOrvMainFrame() = default;

// The order matters: the toolbar has to exist with its buttons before the rebar takes it as a
// band. A bar that fails returns -1, which fails the window.
int ClOrvMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return -1;
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    m_wndStatusBar.SetPaneText(0, kUiIdleMessage);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kMainToolBarStyle, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINTOOLBAR))
        return -1;
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS, kReBarStyle, AFX_IDW_REBAR) || !m_wndReBar.AddBar(&m_wndToolBar))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

    ClUiResourceModule resources;
    auto pictures = std::make_unique<wxImage>();
    // The menu pictures are optional: if loading fails, m_menuPictures stays null, GetMenuPicture
    // answers false and the window is still created.
    if (resources.Attach(nullptr) && resources.LoadPicture("bitmap", std::to_string(IDB_MENUPICTURES), pictures.get())) {
        // Light grey counts as clear only in a picture that brings no alpha of its own.
        if (!pictures->HasAlpha())
            pictures->SetMaskColour(192, 192, 192);
        m_menuPictures = std::move(pictures);
    }
    RecalcLayout();
    return 0;
}

bool ClOrvMainFrame::GetMenuPicture(UINT command, wxBitmap* picture) const
{
    // A command without a button ends as a negative image here and so gets no picture.
    const int image = m_wndToolBar.GetButtonImage(m_wndToolBar.CommandToIndex(command));
    constexpr int kSize = 16;
    // The whole 16-pixel cell has to lie inside the strip: image 2 covers columns 32 to 47 and
    // needs a width of at least 48.
    if (image < 0 || m_menuPictures == nullptr || (image + 1) * kSize > m_menuPictures->GetWidth())
        return false;
    *picture = wxBitmap(m_menuPictures->GetSubImage(wxRect(image * kSize, 0, kSize, kSize)));
    return picture->IsOk();
}

BOOL ClOrvMainFrame::AddToolBar(UINT resourceId)
{
    if (resourceId == 0)
        return FALSE;
    // A second request for the same id succeeds without making another bar.
    if (GetDlgItem(static_cast<int>(resourceId)) != nullptr)
        return TRUE;
    // The last framework toolbar, the main toolbar in its band included.
    CWnd* last = m_wndToolBar.m_hWnd != nullptr ? &m_wndToolBar : nullptr;
    // The search runs before the new bar is made, so the bar cannot be found as its own neighbour.
    // Later children replace earlier ones.
    if (wxWindow* window = GetWxWindow()) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(UiHandle(child))))
                last = bar;
        }
    }
    auto* bar = new CToolBar;
    // Until creation succeeds no window owns the bar, so this path deletes it by hand.
    if (!bar->CreateEx(this, TBSTYLE_FLAT, kAddedToolBarStyle, resourceId)) {
        delete bar;
        return FALSE;
    }
    // From here on the bar goes with its window.
    bar->m_bAutoDelete = TRUE;
    if (!bar->LoadToolBar(resourceId)) {
        // With m_bAutoDelete set, destroying the window also frees the bar; a delete here would
        // free it twice.
        bar->DestroyWindow();
        return FALSE;
    }
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->DockRightOf(last);
    RecalcLayout();
    return TRUE;
}

void ClOrvMainFrame::MergeConfigMenu()
{
    ClUiFrameMenu config;
    UiLoadFrameMenu(nullptr, IDR_CONFIGMENU, &config);
    std::vector<UiMenuEntry>& bar = DefaultMenu().m_bar;
    // Each popup goes in at position 1, so a bar of File, View merged with A, B becomes File, B,
    // A, View. An empty bar takes its first popup at 0. Entries that are not popups are skipped.
    for (const UiMenuEntry& entry : config.m_bar) {
        if (entry.m_popup)
            bar.insert(bar.begin() + std::min<size_t>(1, bar.size()), entry);
    }
    RefreshMenu();
    AddToolBar(IDR_CONFIGTOOLBAR);
}

UINT ClOrvMainFrame::GetShowCommand() const
{
    auto* frame = dynamic_cast<wxFrame*>(GetWxWindow());
    if (frame == nullptr)
        return SW_SHOWNORMAL;
    // Minimised is tested first, so it wins if the frame reports both states.
    if (frame->IsIconized())
        return SW_SHOWMINIMIZED;
    return frame->IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
}

void ClOrvMainFrame::OnWindowPosChanged(WINDOWPOS* pos)
{
    CMDIFrameWnd::OnWindowPosChanged(pos);
    // A maximised or minimised rectangle must not replace the normal one, or the saved placement
    // would lose the size to restore to.
    if (GetShowCommand() == SW_SHOWNORMAL)
        GetWindowRect(&m_rcNormal);
}

LRESULT ClOrvMainFrame::OnCopyData(WPARAM wParam, LPARAM lParam)
{
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (block == nullptr || block->dwData != 1 || block->lpData == nullptr)
        return Default();
    // The block holds cbData bytes; the text ends at its first zero.
    const char* data = static_cast<const char*>(block->lpData);
    // The sender's block is copied because the posted message is handled after this call has
    // returned; strnlen keeps the read within cbData when no zero ends the text.
    auto* text = new CString(std::string(data, strnlen(data, block->cbData)).c_str());
    // A failed post leaves the string with this method, so it is freed here; after a successful
    // one OnUserCommand owns it.
    if (!UiPostMessage(m_hWnd, WM_SFC_USERCOMMAND, 1, reinterpret_cast<LPARAM>(text), DropText))
        delete text;
    return 1;
}

// Code 1 carries a CString this method takes over; for other codes lParam is passed on as extra
// data, and only SFC_UCMD_CLOSE_BASE holds a reference to give back.
LRESULT ClOrvMainFrame::OnUserCommand(WPARAM wParam, LPARAM lParam)
{
    ClOrvApp* app = OrvTheApp();
    if (wParam == 1) {
        // The handed-over text is freed whatever happens to it.
        std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
        if (text == nullptr || app == nullptr)
            return 0;
        app->Navigate(*text);
        if (!app->CmdLine().m_bHidden) {
            if (wxWindow* window = GetWxWindow())
                window->Raise();
        }
        return 1;
    }
    // The message number goes in the high word and the code in the low one: code 5 with message
    // 0x9002 gives 0x90020005.
    const int code = static_cast<int>((static_cast<uint32_t>(WM_SFC_USERCOMMAND) << 16) | (wParam & 0xFFFF));
    const LRESULT result = app != nullptr ? app->OnCmdMsg(0, code, reinterpret_cast<void*>(lParam), nullptr) : 0;
    // A storage whose base was locked posts its configuration here with a
    // reference for this window; the shell only compares it.
    if (wParam == SFC_UCMD_CLOSE_BASE && lParam != 0)
        reinterpret_cast<IUnknown*>(lParam)->Release();
    return result;
}

LRESULT ClOrvMainFrame::OnShowError(WPARAM wParam, LPARAM lParam)
{
    ClOrvApp* app = OrvTheApp();
    if (app == nullptr)
        return 0;
    app->ShowMessage(static_cast<UINT>(wParam), lParam);
    return 1;
}

// The placement is saved before DestroyWindow, because GetShowCommand asks the live window for its
// state. Cancelling the question returns before anything is saved or destroyed.
void ClOrvMainFrame::OnClose()
{
    ClOrvApp* app = OrvTheApp();
    if (app == nullptr || !app->ExitChosen()) {
        const UINT type = MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL;
        if (SfcMessageBox(m_hWnd, kOrvCloseQuestion, app != nullptr ? app->AppName().c_str() : nullptr, type) != IDOK)
            return;
    }
    // Without a configuration the placement is not kept; the close goes on.
    if (app != nullptr)
        app->SaveMainSetting("FramePos", OrvFormatFramePos(GetShowCommand(), m_rcNormal));
    // Every child and its document go with the window.
    DestroyWindow();
    // Comes last, so the main loop is told to end only after the window has been destroyed.
    UiEndMainLoop();
}

void ClOrvMainFrame::OnCloseWindow()
{
    // The child receives WM_CLOSE rather than being destroyed directly, so its own close handling
    // runs; without an active child nothing happens.
    if (CMDIChildWnd* child = MDIGetActive())
        child->SendMessage(WM_CLOSE);
}

void ClOrvMainFrame::OnHelp()
{
    // All the help commands mapped here are passed on as ID_HELP, whichever was chosen.
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr);
}

void ClOrvMainFrame::OnUpdateHelp(CCmdUI* ui)
{
    // The shell, which opens the help, says whether there is one to open;
    // a shell that does not say leaves the command on.
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !app->OnCmdMsg(ID_HELP, CN_UPDATE_COMMAND_UI, ui, nullptr))
        ui->Enable(TRUE);
}

void ClOrvMainFrame::OnUpdateWindowBar(CCmdUI* ui)
{
    ui->Enable(TRUE);
}
