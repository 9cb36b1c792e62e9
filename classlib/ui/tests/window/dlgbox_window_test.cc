// KitCom's DlgBox on a display (run under xvfb-run; skipped without one):
// the message box template of KitCom's resources runs for a dialog
// procedure, which hears WM_INITDIALOG and the buttons and ends the
// dialog; DlgBox returns the button pressed and gives the focus back to
// the window that had it; a missing template or procedure gives -1.
#include <gtest/gtest.h>

#include <vector>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "base/dlgbox.h"
#include "base/ui/uidlgbox.h"
#include "classlib/services/msgboxhook.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uidlgctrl.h"

namespace {

std::vector<UINT> g_heard;

INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        g_heard.push_back(message);
        UiSetControlText(UiFindWindow(dialog), 53251, "Удалить документ?");
        return TRUE;
    }
    if (message == WM_COMMAND) {
        g_heard.push_back(message);
        EndDialog(dialog, LOWORD(static_cast<uint32_t>(wParam)));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST(UiDlgBox, RunsKitComsDialogAndReturnsTheButtonPressed)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "focus");
    auto* text = new wxTextCtrl(frame, wxID_ANY);
    frame->Show();
    text->SetFocus();
    // Without a window manager the focus may never come: then only the answers are checked.
    const bool focused = UiTestRunUntil([&] { return wxWindow::FindFocus() == text; }, 2000);
    const int buttons[] = {IDOK, 53253, IDCANCEL};
    for (int pressed : buttons) {
        g_heard.clear();
        UiSetModalRunner([pressed](CDialog& running) {
            wxWindow* shown = UiFindControl(running.GetWxWindow(), pressed);
            ASSERT_NE(shown, nullptr);
            std::string text;
            UiGetControlText(running.GetWxWindow(), 53251, &text);
            EXPECT_EQ(text, "Удалить документ?");
            wxCommandEvent click(wxEVT_BUTTON, shown->GetId());
            click.SetEventObject(shown);
            shown->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(DlgBox(nullptr, &Procedure, "DLG_MESSAGEBOX"), pressed);
        EXPECT_EQ(g_heard, std::vector<UINT>({WM_INITDIALOG, WM_COMMAND}));
        if (focused) {
            EXPECT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == text; }, 2000));
        }
    }
    frame->Destroy();
    UiSetModalRunner(nullptr);
    EXPECT_EQ(DlgBox(nullptr, &Procedure, "NO_SUCH_DIALOG"), -1);
    EXPECT_EQ(DlgBox(nullptr, nullptr, "DLG_MESSAGEBOX"), -1);
}
