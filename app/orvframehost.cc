/*
 * Makes, places and closes the main frame for an application object that knows it only by window
 * handle. Each call looks the handle up again and casts the result, so merging the menu or showing
 * does nothing when the handle is not a frame of the expected kind. CreateMainFrame comes first,
 * since it supplies the handle for the others.
 */
#include "app/orvframehost.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "app/orvaboutdlg.h"
#include "app/orvmainframe.h"
#include "app/orvoptionsdlg.h"
#include "platform/framework/afxids.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwinapp.h"

namespace {
// The frame's title is the application name; a hidden start makes it minimised.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
}  // namespace

HWND ClOrvFrameHost::CreateMainFrame(const std::string& title, bool minimised)
{
    auto* frame = new ClOrvMainFrame;
    // A failed creation deletes the frame.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | (minimised ? WS_MINIMIZE : 0), nullptr,
                          nullptr))
        return nullptr;
    frame->SetWindowText(title.c_str());
    if (minimised) {
        if (auto* window = dynamic_cast<wxFrame*>(frame->GetWxWindow()))
            window->Iconize(true);
    }
    // Set here so that the application object has its main window before the later start steps,
    // such as the shell's post-connect.
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = frame;
    return frame->m_hWnd;
}

void ClOrvFrameHost::MergeConfigMenu(HWND window)
{
    if (auto* frame = dynamic_cast<ClOrvMainFrame*>(CWnd::FromHandlePermanent(window)))
        frame->MergeConfigMenu();
}

RECT ClOrvFrameHost::DefaultNormalRect()
{
    const wxRect area = wxGetClientDisplayRect();
    // The toolkit answers -1 for a metric the platform lacks, and the clamp keeps that from
    // enlarging the rectangle. With an area 1920 wide and a frame of 4, the width is 1920 - 8 =
    // 1912.
    const int frameX = std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X));
    const int frameY = std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y));
    return RECT{0, 0, area.width - 2 * frameX, area.height - 2 * frameY};
}

void ClOrvFrameHost::ShowMainFrame(HWND window, const ClOrvPlacement& placement, bool toFront)
{
    auto* frame = dynamic_cast<wxFrame*>(UiFindWindow(window));
    if (frame == nullptr)
        return;
    const RECT& r = placement.m_normal;
    // SetSize takes a width and a height, so edges 100 and 900 give 800. The normal rectangle is
    // applied before the state below, which may maximise or minimise the frame.
    frame->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (auto* main = dynamic_cast<ClOrvMainFrame*>(CWnd::FromHandlePermanent(window)))
        main->SetNormalRect(r);
    switch (OrvShowState(placement.m_showCmd)) {
    case ClOrvShowState::kMaximised:
        frame->Maximize(true);
        frame->Show();
        break;
    case ClOrvShowState::kMinimisedInactive:
        frame->Iconize(true);
        frame->ShowWithoutActivating();
        break;
    case ClOrvShowState::kNormal:
        frame->Show();
        break;
    }
    frame->Update();
    // InitInstance passes false for a -Hidden start, so that frame is not raised over other
    // windows.
    if (toFront)
        frame->Raise();
}

void ClOrvFrameHost::CloseMainFrame(HWND window)
{
    // A close request, not a direct destroy, leaves the outcome to the frame's own WM_CLOSE
    // handling.
    UiSendMessage(window, WM_CLOSE, 0, 0);
}

void ClOrvFrameHost::ShowOptions(HWND frame, const std::string& title)
{
    OrvRunOptionsDialog(frame, title);
}

void ClOrvFrameHost::ShowAbout(const std::string& appName)
{
    // The result is dropped, so a box whose resource cannot be read goes unreported here.
    OrvRunAboutBox(appName);
}
