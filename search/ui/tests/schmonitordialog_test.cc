// The search monitor's window on a display (run under xvfb-run; skipped
// without one): it opens from this library's resources with its list, its
// four columns and its images; the nodes appear indented with image 5; an
// entered node waits for "&Step" and shows its positions; "&Run" lets the
// steps through without waiting; Enter and Escape leave it open, and
// _Close ends it. A screenshot goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/listctrl.h>

#include "common/model/docid.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "search/ui/schmonitordialog.h"

namespace {

void PressKey(CDialog& dialog, int key)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(dialog.GetWxWindow());
    dialog.GetWxWindow()->GetEventHandler()->ProcessEvent(press);
}

}  // namespace

TEST(SchMonitorDialog, ShowsTheNodesAndStepsThroughThem)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    ClSchMonitorDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), CString("Search monitor"));
    auto* list = dynamic_cast<wxListCtrl*>(UiFindControl(dialog.GetWxWindow(), 1000));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetColumnCount(), 4);
    const char* titles[] = {"Node", "Cur", "Arg", "Ret"};
    const int widths[] = {293, 170, 190, 170};
    for (int i = 0; i < 4; ++i) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
        list->GetColumn(i, column);
        EXPECT_EQ(column.GetText(), titles[i]);
        EXPECT_EQ(column.GetWidth(), widths[i]);
    }
    ASSERT_NE(list->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 6);

    const int andNode = 1, leaf = 2;
    dialog._AddNode(&andNode, 0, "AND");
    dialog._AddNode(&leaf, 1, "слово");
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), UiText("    слово"));

    // An entered node waits until "&Step".
    bool waited = false;
    wxTheApp->CallAfter([&] {
        waited = dialog.IsWaiting();
        UiTestRunFor(100);
        UiTestScreenshot("schmonitor.png");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED));
    });
    dialog._OnEnter(&leaf, ClDocId(0x12, 0x30000), ClDocId(0x10, 0), 1);
    EXPECT_TRUE(waited);
    EXPECT_EQ(list->GetItemText(1, 1), "00000012, 00030000");
    EXPECT_EQ(list->GetItemText(1, 2), ">= 00000010, 00000000");

    // Enter and Escape leave it open.
    PressKey(dialog, WXK_RETURN);
    PressKey(dialog, WXK_ESCAPE);
    EXPECT_FALSE(dialog.IsEnded());

    // After "&Run" the steps go through without waiting.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED));
    dialog._OnLeave(&leaf, ClDocId(0x12, 0), ClDocId());
    EXPECT_FALSE(dialog.IsWaiting());

    dialog._Close();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetEndResult(), 0);
    dialog.DestroyWindow();
}
