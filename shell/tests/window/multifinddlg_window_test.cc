// The multi-base search dialog on a display (run under xvfb-run; skipped
// without one), run with the modal-run seam over a configuration of two
// groups, and opened by the shell's FindInBases: the controls of the template
// with the trackbar and the tree made in their places, the tree shown as
// the model with each item's tick state as its picture, a click on a
// base's picture and Space on a group toggling them, and an idle dialog
// asking for no more idle time. A screenshot with one group partly ticked
// goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>
#include <wx/window.h>

#include "classlib/services/tests/boxdouble.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiparts.h"
#include "shell/find/orvmultifinddlg.h"
#include "shell/tests/multifindfixture.h"

namespace {

namespace fs = std::filesystem;

class MultiFindDlgWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(TRUE);
        m_dir = fs::temp_directory_path() / ("multifinddlg_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    static wxWindow* Control(CDialog& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWxWindow() : nullptr;
    }
    static SMultiFindItem* Find(SMultiFindItem* from, const std::string& text)
    {
        if (from->m_strText.GetString() == text)
            return from;
        for (auto& child : from->m_children) {
            if (SMultiFindItem* found = Find(child.get(), text))
                return found;
        }
        return nullptr;
    }
    // The control shows the model's item and its children, in order, with
    // their texts, boldness and tick pictures.
    static void ExpectShownAsModel(ClOrvMultiFindDlg& dialog, const SMultiFindItem& item)
    {
        CTreeCtrl& tree = dialog.GetTreeCtrl();
        HTREEITEM shown = dialog.TreeItemOf(&item);
        ASSERT_NE(shown, nullptr) << item.m_strText.GetString();
        EXPECT_EQ(std::string(tree.GetItemText(shown).GetString()), item.m_strText.GetString());
        EXPECT_EQ((tree.GetItemState(shown, TVIS_BOLD) & TVIS_BOLD) != 0, item.m_bBold);
        int image = -1;
        int selected = -1;
        tree.GetItemImage(shown, image, selected);
        EXPECT_EQ(image, item.m_nState) << item.m_strText.GetString();
        HTREEITEM child = tree.GetChildItem(shown);
        for (const auto& modelChild : item.m_children) {
            ASSERT_NE(child, nullptr) << "a child missing under " << item.m_strText.GetString();
            ExpectShownAsModel(dialog, *modelChild);
            child = tree.GetNextSiblingItem(child);
        }
        EXPECT_EQ(child, nullptr) << "an extra child under " << item.m_strText.GetString();
    }

    static bool s_ready;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

bool MultiFindDlgWindowTest::s_ready = false;

TEST_F(MultiFindDlgWindowTest, TicksBasesAndGroupsInTheTree)
{
    m_master = MakeMultiFindMaster(m_dir, kMultiFindStorages, kMultiFindGroups);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto* dialog = dynamic_cast<ClOrvMultiFindDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Поиск в нескольких базах документов");
        EXPECT_NE(Control(running, ClOrvMultiFindDlg::IDC_FIND), nullptr);
        EXPECT_NE(Control(running, ClOrvMultiFindDlg::IDC_EXCLUDE), nullptr);
        EXPECT_EQ(Control(running, 1000), nullptr);
        EXPECT_EQ(Control(running, 1001), nullptr);
        EXPECT_FALSE(Control(running, ClOrvMultiFindDlg::IDC_SHOW_LIST)->IsEnabled());
        EXPECT_EQ(UiAnsiText(Control(running, ClOrvMultiFindDlg::IDC_COUNT)->GetLabel()), "0");
        ASSERT_NE(dialog->GetSlider(), nullptr);
        EXPECT_EQ(dialog->GetSlider()->GetMin(), 0);
        EXPECT_EQ(dialog->GetSlider()->GetMax(), 12);
        EXPECT_EQ(dialog->GetSlider()->GetValue(), 6);
        EXPECT_NE(dialog->GetBar().GetSafeHwnd(), nullptr);

        // An idle dialog with nothing to search asks for no more idle time.
        EXPECT_EQ(running.SendMessage(WM_KICKIDLE, 0, 0), 0);

        SMultiFindItem* root = dialog->Tree().Root();
        ASSERT_EQ(root->m_children.size(), 3u);
        ExpectShownAsModel(*dialog, *root);
        CTreeCtrl& tree = dialog->GetTreeCtrl();
        EXPECT_TRUE(tree.GetItemState(tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
        wxGenericTreeCtrl* window = tree.GetTreeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(UiTestWaitForSize(running.GetWxWindow(), wxSize(100, 100), 5000));

        // A click on a base's picture ticks it: its group is partly ticked.
        SMultiFindItem* news = Find(root, "Новости");
        SMultiFindItem* feed = Find(root, "Лента");
        ASSERT_NE(feed, nullptr);
        tree.Expand(dialog->TreeItemOf(news), TVE_EXPAND);
        UiTestRunFor(100);
        RECT text{};
        ASSERT_TRUE(tree.GetItemRect(dialog->TreeItemOf(feed), &text, TRUE));
        UiTestMouse(window, wxEVT_LEFT_DOWN, wxPoint(text.left - 8, (text.top + text.bottom) / 2));
        UiTestMouse(window, wxEVT_LEFT_UP, wxPoint(text.left - 8, (text.top + text.bottom) / 2));
        EXPECT_EQ(feed->m_nState, kOrvTicked);
        EXPECT_EQ(news->m_nState, kOrvPartlyTicked);
        EXPECT_EQ(tree.GetSelectedItem(), dialog->TreeItemOf(feed));
        // A click on the text only selects.
        SMultiFindItem* archive = Find(root, "Архив");
        ASSERT_TRUE(tree.GetItemRect(dialog->TreeItemOf(archive), &text, TRUE));
        UiTestMouse(window, wxEVT_LEFT_DOWN, wxPoint(text.left + 4, (text.top + text.bottom) / 2));
        UiTestMouse(window, wxEVT_LEFT_UP, wxPoint(text.left + 4, (text.top + text.bottom) / 2));
        EXPECT_EQ(archive->m_nState, kOrvUnticked);

        // Space toggles the selected group with its bases.
        SMultiFindItem* help = Find(root, "Справка");
        tree.SelectItem(dialog->TreeItemOf(help));
        UiTestKey(window, WXK_SPACE, 0);
        UiTestKey(window, WXK_SPACE, 0, false);
        EXPECT_EQ(help->m_nState, kOrvTicked);
        for (const auto& base : help->m_children)
            EXPECT_EQ(base->m_nState, kOrvTicked);
        ExpectShownAsModel(*dialog, *root);

        // Ticking restarts the search; with both boxes empty nothing runs.
        EXPECT_EQ(running.SendMessage(WM_KICKIDLE, 0, 0), 0);
        EXPECT_FALSE(dialog->Search().IsRunning());
        tree.SelectItem(dialog->TreeItemOf(feed));
        UiTestRunFor(200);
        UiTestScreenshot("multifinddlg.png");
        running.EndDialog(IDCANCEL);
    });
    ClOrvMultiFindDlg dialog(m_master.get());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(MultiFindDlgWindowTest, TheShellOpensItOverTheApplicationsMaster)
{
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto* dialog = dynamic_cast<ClOrvMultiFindDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        ran = true;
        // The tests' application has no master: the root alone.
        EXPECT_TRUE(dialog->Tree().Root()->m_children.empty());
        EXPECT_NE(dialog->GetTreeCtrl().GetRootItem(), nullptr);
        running.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(GuiApp().StorageMaster(), nullptr);
    GuiShellParts()->FindInBases(nullptr);
    EXPECT_TRUE(ran);
}

}  // namespace
