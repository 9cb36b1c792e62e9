// The delete-files dialog on a display (run under xvfb-run; skipped
// without one), run modally through the modal-run seam: three paths in the
// list, all selected and checked with the first focused; a click on a
// row's box toggles it; Space (the list's
// key notification) unchecks every selected row and checks them again;
// "Выделить все" selects every row; OK deletes the checked files, lists
// those it could not delete in one message and still ends with IDOK.
// A screenshot goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/listctrl.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvdeletefilesdlg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

namespace fs = std::filesystem;

class DeleteFilesWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_dir = fs::temp_directory_path() / ("orvdeletewnd_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        fs::remove_all(m_dir);
        UiTestRunFor(20);
    }
    std::string Make(const std::string& name)
    {
        std::ofstream(m_dir / name) << "x";
        return (m_dir / name).string();
    }
    static std::vector<int> Checks(ClOrvDeleteFilesDlg& dialog)
    {
        std::vector<int> checks;
        for (int i = 0; i < dialog.GetRows().GetCount(); ++i)
            checks.push_back(dialog.GetRows().IsChecked(i) ? 1 : 0);
        return checks;
    }
    static void Space(CDialog& dialog)
    {
        NMLVKEYDOWN key{};
        key.hdr.idFrom = ClOrvDeleteFilesDlg::IDC_LIST;
        key.hdr.code = LVN_KEYDOWN;
        key.wVKey = 0x20;
        dialog.SendMessage(WM_NOTIFY, ClOrvDeleteFilesDlg::IDC_LIST, reinterpret_cast<LPARAM>(&key));
    }

    static bool s_ready;
    fs::path m_dir;
};

bool DeleteFilesWindowTest::s_ready = false;

TEST_F(DeleteFilesWindowTest, ChecksSpaceSelectAllAndOkWithAFailure)
{
    const std::string first = Make("first.txt"), second = Make("second.txt"), kept = Make("kept.txt");
    const std::string folder = (m_dir / "folder").string();
    fs::create_directories(folder);
    CStringArray paths;
    for (const std::string& path : {first, second, kept, folder})
        paths.Add(path.c_str());

    ClScriptedBoxes boxes;
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvDeleteFilesDlg&>(running);
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Удалить файлы ?");
        CListCtrl& list = dialog.GetList();
        ASSERT_NE(list.GetListWindow(), nullptr);
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetSelectedCount(), 4);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
        EXPECT_EQ(UiAnsiText(list.GetListWindow()->GetItemText(2)), kept);
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 1, 1, 1}));
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list.GetListWindow()->GetColumn(0, column));
        EXPECT_EQ(UiAnsiText(column.GetText()), "Путь");
        EXPECT_EQ(list.GetColumnWidth(0), list.GetListWindow()->GetClientSize().x);
        UiTestRunFor(200);
        UiTestScreenshot("deletefiles.png");

        // A click on a row's box toggles that row alone.
        LVHITTESTINFO hit{};
        for (int y = 0; y < 200 && (hit.iItem != 1 || !(hit.flags & LVHT_ONITEMSTATEICON)); ++y) {
            for (int x = 0; x < 40 && (hit.iItem != 1 || !(hit.flags & LVHT_ONITEMSTATEICON)); x += 2) {
                hit.pt = POINT{x, y};
                list.SubItemHitTest(&hit);
            }
        }
        ASSERT_EQ(hit.iItem, 1) << "a point over row 1's box";
        NMITEMACTIVATE click{};
        click.hdr.idFrom = ClOrvDeleteFilesDlg::IDC_LIST;
        click.hdr.code = NM_CLICK;
        click.iItem = 1;
        click.ptAction = hit.pt;
        running.SendMessage(WM_NOTIFY, ClOrvDeleteFilesDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 0, 1, 1}));
        running.SendMessage(WM_NOTIFY, ClOrvDeleteFilesDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 1, 1, 1}));
        EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

        // Space over two selected rows, the focused one checked: both unchecked.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Space(running);
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 0, 0, 1}));
        // The focus on an unchecked row checks the selection again.
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Space(running);
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 1, 1, 1}));
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        Space(running);
        EXPECT_EQ(Checks(dialog), std::vector<int>({1, 1, 0, 1}));

        running.SendMessage(WM_COMMAND, MAKEWPARAM(ClOrvDeleteFilesDlg::IDC_SELECTALL, BN_CLICKED), 0);
        EXPECT_EQ(list.GetSelectedCount(), 4);
        EXPECT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == list.GetListWindow() ||
                                                (wxWindow::FindFocus() && wxWindow::FindFocus()->GetParent() ==
                                                                              list.GetListWindow()); },
                                   2000));

        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(ClOrvDeleteFilesDlg::Start(paths, nullptr), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(kept));
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Не удалось удалить файлы:\n" + folder);
}

}  // namespace
