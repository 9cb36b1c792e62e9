/*
 * Creates, measures, shows and closes a plain top-level frame through the toolkit. The frame is
 * known outside by its window handle, from which the show and close calls look it up again. Its
 * Exit menu item is passed to the command function given at construction, while closing it
 * destroys the frame and ends the main loop.
 */
#include "app/orvplainframe.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "app/orvapp.h"
#include "platform/ui/uiapp.h"

HWND ClOrvPlainFrameHost::CreateMainFrame(const std::string& title, bool minimised)
{
    // The frame is not shown yet; ShowMainFrame does that once the placement is known.
    auto* frame = new wxFrame(nullptr, wxID_ANY, UiText(title.c_str()), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | (minimised ? wxICONIZE : 0));
    auto* file = new wxMenu;
    // The toolkit's menu ids stop below the system's command numbers.
    file->Append(wxID_EXIT, UiText("В&ыход"));
    auto* bar = new wxMenuBar;
    bar->Append(file, UiText("&Файл"));
    frame->SetMenuBar(bar);
    // Translates the toolkit's exit id into ID_APP_EXIT. An event not handled by m_commands is
    // skipped on to other handlers. The lambda holds this, so the host must outlive the frame.
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (event.GetId() != wxID_EXIT || !m_commands(ID_APP_EXIT))
            event.Skip();
    });
    // Destroy deletes a frame later, not at once, so the loop is told to end explicitly here.
    frame->Bind(wxEVT_CLOSE_WINDOW, [frame](wxCloseEvent&) {
        frame->Destroy();
        if (wxTheApp != nullptr)
            wxTheApp->ExitMainLoop();
    });
    return UiHandle(frame);
}

RECT ClOrvPlainFrameHost::DefaultNormalRect()
{
    const wxRect area = wxGetClientDisplayRect();
    // GetMetric gives -1 for a metric the platform lacks; it counts as no border. An area of 1920
    // by 1040 with borders of 4 gives 1912 by 1032.
    const int frameX = std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X));
    const int frameY = std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y));
    return RECT{0, 0, area.width - 2 * frameX, area.height - 2 * frameY};
}

void ClOrvPlainFrameHost::ShowMainFrame(HWND window, const ClOrvPlacement& placement, bool toFront)
{
    auto* frame = dynamic_cast<wxFrame*>(UiFindWindow(window));
    if (frame == nullptr)
        return;
    const RECT& r = placement.m_normal;
    // The normal rectangle is set before maximising or iconising, so that restoring the window has
    // it to return to.
    frame->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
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
    if (toFront)
        frame->Raise();
}

void ClOrvPlainFrameHost::CloseMainFrame(HWND window)
{
    // Close raises the close event, so the handler bound in CreateMainFrame does the actual
    // ending.
    if (wxWindow* frame = UiFindWindow(window))
        frame->Close();
}
