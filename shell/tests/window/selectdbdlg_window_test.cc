// The select-base dialog on a display (run under xvfb-run; skipped without
// one), run through the shell's ChooseBase with the modal-run seam: the
// tree control shows the model's tree (root expanded, groups bold); in edit
// mode the three small buttons show their icons and follow the selection;
// a move marks the title and reorders the control as the model; saving
// writes the base lists and clears the mark; Cancel after a move asks and
// No writes nothing; without a configuration program the buttons stay
// hidden; one visible base is chosen without showing the dialog. A
// screenshot after one move goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/anybutton.h>
#include <wx/window.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "shell/app/guiparts.h"
#include "shell/app/selectdbdlg.h"
#include "shell/tests/selectdbfixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the base chooser through ChooseBase and compares the tree control with the model behind
// it. A test builds a storage master with Build, installs a callback with UiSetModalRunner and
// calls ChooseBase; the callback selects items, presses buttons and checks model and control after
// each step, and the base returned by ChooseBase is checked last. The fixture owns the master, so
// the chosen base is looked at before TearDown releases it. TearDown also resets the callback, the
// component folders and the silent mode, which outlive a test.
class SelectDbDlgWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        // After a skip gtest still runs TearDown, so the same check stands there to keep it from
        // undoing a setup that never happened.
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(FALSE);
        static int serial = 0;
        // Process id and serial together make the name unique, so one test's saved lists can't be
        // taken for another's by ListsExist.
        m_dir = fs::temp_directory_path() /
                ("selectdbdlg_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        // The callback refers to locals of a test that has already returned, so it goes before any
        // further events are run.
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
        // Released before the folder it was built on is removed.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // m_master keeps ownership; a second call in the same test would destroy the first master and
    // leave its pointers dangling.
    ClNfStorageMaster* Build(const std::vector<StorageSpec>& storages, const std::string& groups = "")
    {
        m_master = MakeSelectDbMaster(m_dir, storages, groups);
        return m_master.get();
    }
    // One file is enough for true, so a false result proves that neither list was written.
    bool ListsExist() const { return fs::exists(m_dir / "OrvDbLst.ini") || fs::exists(m_dir / "OrvDbGrp.ini"); }

    static wxWindow* Control(CDialog& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWxWindow() : nullptr;
    }
    // Sends the command straight to the dialog and waits until it is handled. A disabled or hidden
    // button does not stop it, which lets tests check that the dialog itself refuses the command.
    static void Press(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Selects in the control, as a user would, and leaves it to the dialog to update its buttons.
    // A failed ASSERT returns from this helper only, not from the calling test.
    static void Select(ClOrvSelectDbDlg& dialog, const SSelectDbItem* item)
    {
        HTREEITEM shown = dialog.TreeItemOf(item);
        ASSERT_NE(shown, nullptr);
        dialog.GetTree().SelectItem(shown);
    }
    // The control's children of item are the model's, in order, with
    // their texts and boldness, all the way down.
    static void ExpectShownAsModel(ClOrvSelectDbDlg& dialog, const SSelectDbItem& item)
    {
        // Walks the model and the control side by side: each model child is matched with the next
        // sibling in the control, then compared in the same way with its own children.
        CTreeCtrl& tree = dialog.GetTree();
        HTREEITEM shown = dialog.TreeItemOf(&item);
        ASSERT_NE(shown, nullptr) << item.m_strText.GetString();
        EXPECT_EQ(std::string(tree.GetItemText(shown).GetString()), item.m_strText.GetString());
        EXPECT_EQ((tree.GetItemState(shown, TVIS_BOLD) & TVIS_BOLD) != 0, item.m_bBold)
            << item.m_strText.GetString();
        HTREEITEM child = tree.GetChildItem(shown);
        for (const auto& modelChild : item.m_children) {
            // Stops this level before a missing item is used; the levels above go on comparing.
            ASSERT_NE(child, nullptr) << "a child missing under " << item.m_strText.GetString();
            // The control's item holds the address of its model item, so the match is by identity
            // and two bases with the same text can't be confused.
            EXPECT_EQ(tree.GetItemData(child), reinterpret_cast<DWORD_PTR>(modelChild.get()));
            ExpectShownAsModel(dialog, *modelChild);
            child = tree.GetNextSiblingItem(child);
        }
        // After the last model child no sibling may be left, which catches items the control kept
        // by mistake.
        EXPECT_EQ(child, nullptr) << "an extra child under " << item.m_strText.GetString();
    }

    static bool s_ready;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

bool SelectDbDlgWindowTest::s_ready = false;

TEST_F(SelectDbDlgWindowTest, AnAdministratorMovesSavesAndChooses)
{
    ClNfStorageMaster* master = Build(kTwoGroups, kTwoGroupsGroups);
    // Ids follow the order of the bases in the fixture, counted from 1: N2 has 2 and L2, chosen at
    // the end, has 5.
    const GUID wanted = ParsedGuid(2);  // N2
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvSelectDbDlg&>(running);
        ClOrvSelectDbModel& model = dialog.Model();
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Выберите базу данных");
        ExpectShownAsModel(dialog, model.Root());
        CTreeCtrl& tree = dialog.GetTree();
        EXPECT_TRUE(tree.GetItemState(tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_EQ(std::string(tree.GetItemText(tree.GetSelectedItem()).GetString()), "N2") << "the wanted base";
        EXPECT_TRUE(Control(running, IDOK)->IsEnabled());

        for (int id : {ClOrvSelectDbDlg::IDC_MOVE_UP, ClOrvSelectDbDlg::IDC_MOVE_DOWN, ClOrvSelectDbDlg::IDC_SAVE}) {
            // The cast is needed because GetBitmap belongs to wxAnyButton, not to wxWindow; it
            // also fails if the control is no button.
            auto* button = dynamic_cast<wxAnyButton*>(Control(running, id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_TRUE(button->IsShown()) << id;
            EXPECT_TRUE(button->GetBitmap().IsOk()) << "the icon of " << id;
        }
        EXPECT_FALSE(Control(running, ClOrvSelectDbDlg::IDC_SAVE)->IsEnabled()) << "nothing to save yet";

        // A base right after a group cannot move up: nothing changes.
        SSelectDbItem* n1 = Find(model.Root(), "N1");
        ASSERT_NE(n1, nullptr);
        // Secures the premise of this step: the parent's first child is a group, so N1 is held
        // back by the group before it and not by being first.
        ASSERT_NE(n1->m_pParent->m_children.front()->Group(), nullptr);
        Select(dialog, n1);
        EXPECT_FALSE(Control(running, ClOrvSelectDbDlg::IDC_MOVE_UP)->IsEnabled());
        EXPECT_TRUE(Control(running, ClOrvSelectDbDlg::IDC_MOVE_DOWN)->IsEnabled());
        // The button is disabled, but the command still arrives, so this checks that the dialog
        // refuses the move too.
        Press(running, ClOrvSelectDbDlg::IDC_MOVE_UP);
        EXPECT_FALSE(model.IsChanged());
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Выберите базу данных");

        // A group is no choice; the first group moves down, not up.
        SSelectDbItem* news = Find(model.Root(), "News group");
        ASSERT_NE(news, nullptr);
        Select(dialog, news);
        EXPECT_FALSE(Control(running, IDOK)->IsEnabled());
        EXPECT_FALSE(Control(running, ClOrvSelectDbDlg::IDC_MOVE_UP)->IsEnabled());
        Press(running, ClOrvSelectDbDlg::IDC_MOVE_DOWN);
        EXPECT_TRUE(model.IsChanged());
        // Index 0 became 1, so the group now has a neighbour above it and Up becomes enabled
        // below.
        EXPECT_EQ(news->IndexInParent(), 1);
        // The tree item is looked up again because the move reorders the control, and a handle
        // kept from before may no longer be the right one.
        EXPECT_EQ(dialog.GetTree().GetSelectedItem(), dialog.TreeItemOf(news)) << "the moved item stays selected";
        ExpectShownAsModel(dialog, model.Root());
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Выберите базу данных *");
        EXPECT_TRUE(Control(running, ClOrvSelectDbDlg::IDC_SAVE)->IsEnabled());
        EXPECT_TRUE(Control(running, ClOrvSelectDbDlg::IDC_MOVE_UP)->IsEnabled());
        UiTestRunFor(200);
        UiTestScreenshot("selectdbdlg.png");

        Press(running, ClOrvSelectDbDlg::IDC_SAVE);
        EXPECT_TRUE(ListsExist());
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Выберите базу данных");
        EXPECT_FALSE(Control(running, ClOrvSelectDbDlg::IDC_SAVE)->IsEnabled());

        // A double click on a base is OK.
        SSelectDbItem* l2 = Find(model.Root(), "L2");
        ASSERT_NE(l2, nullptr);
        Select(dialog, l2);
        // Filled with the window, the control's id and the notification code. A local is enough,
        // since SendMessage returns only after the dialog has handled it.
        NMHDR click{running.m_hWnd, ClOrvSelectDbDlg::IDC_TREE, NM_DBLCLK};
        running.SendMessage(WM_NOTIFY, ClOrvSelectDbDlg::IDC_TREE, reinterpret_cast<LPARAM>(&click));
        EXPECT_TRUE(running.IsEnded());
    });
    // Must exist before ChooseBase, during which any box would be asked. No box is expected here,
    // because the move was saved before closing.
    ClScriptedBoxes boxes(IDNO);
    ClGuiShellParts parts;
    ClNfDataBase* chosen = parts.ChooseBase(nullptr, master, wanted, TRUE);
    EXPECT_TRUE(ran);
    ASSERT_NE(chosen, nullptr);
    // The dialog opened on N2, so getting L2 shows that the result follows the last selection and
    // not the base asked for.
    EXPECT_TRUE(IsEqualGUID(chosen->m_guidDb, ParsedGuid(5))) << "L2";
    EXPECT_TRUE(boxes.m_calls.empty()) << "nothing unsaved on closing";
}

TEST_F(SelectDbDlgWindowTest, CancelAfterAMoveAsksAndNoWritesNothing)
{
    ClNfStorageMaster* master = Build(kTwoGroups, kTwoGroupsGroups);
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvSelectDbDlg&>(running);
        SSelectDbItem* law = Find(dialog.Model().Root(), "Law group");
        ASSERT_NE(law, nullptr);
        Select(dialog, law);
        // The law group has another group before it, so the move succeeds and leaves an unsaved
        // change for Cancel to ask about.
        Press(running, ClOrvSelectDbDlg::IDC_MOVE_UP);
        EXPECT_TRUE(dialog.Model().IsChanged());
        // The box raised here is answered with No, which drops the change and still closes the
        // dialog.
        Press(running, IDCANCEL);
        EXPECT_TRUE(running.IsEnded());
    });
    ClScriptedBoxes boxes(IDNO);
    ClGuiShellParts parts;
    // GUID_NULL asks for no particular base, and a cancelled dialog gives null.
    EXPECT_EQ(parts.ChooseBase(nullptr, master, GUID_NULL, TRUE), nullptr);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Сохранить измененный порядок баз ?");
    EXPECT_EQ(boxes.m_calls[0].m_type, 36u);
    EXPECT_FALSE(ListsExist());
}

TEST_F(SelectDbDlgWindowTest, WithoutAConfigurationProgramTheButtonsStayHidden)
{
    ClNfStorageMaster* master = Build(kTwoGroups, kTwoGroupsGroups);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        for (int id : {ClOrvSelectDbDlg::IDC_MOVE_UP, ClOrvSelectDbDlg::IDC_MOVE_DOWN, ClOrvSelectDbDlg::IDC_SAVE}) {
            // The controls exist in the dialog either way; without edit mode they are only hidden.
            ASSERT_NE(Control(running, id), nullptr);
            EXPECT_FALSE(Control(running, id)->IsShown()) << id;
        }
        auto& dialog = static_cast<ClOrvSelectDbDlg&>(running);
        EXPECT_EQ(dialog.GetTree().GetSelectedItem(), dialog.TreeItemOf(&dialog.Model().Root()))
            << "no wanted base: the root";
        EXPECT_FALSE(Control(running, IDOK)->IsEnabled());
        // Pressing a hidden button moves nothing.
        SSelectDbItem* law = Find(dialog.Model().Root(), "Law group");
        ASSERT_NE(law, nullptr);
        Select(dialog, law);
        Press(running, ClOrvSelectDbDlg::IDC_MOVE_UP);
        EXPECT_FALSE(dialog.Model().IsChanged());
    });
    ClGuiShellParts parts;
    // FALSE turns edit mode off. The callback returns without ending the dialog, and that counts
    // as no choice.
    EXPECT_EQ(parts.ChooseBase(nullptr, master, GUID_NULL, FALSE), nullptr) << "ended without a choice";
    EXPECT_TRUE(ran);
}

TEST_F(SelectDbDlgWindowTest, OneVisibleBaseIsChosenWithoutTheDialog)
{
    // The bases marked "~" are hidden, so of three bases in two storages only A1 can be chosen.
    ClNfStorageMaster* master = Build({{"StA", "", {"A1", "~A2"}}, {"StB", "", {"~B1"}}});
    bool ran = false;
    // Installed only to notice a dialog that should not appear.
    UiSetModalRunner([&](CDialog&) { ran = true; });
    ClGuiShellParts parts;
    // Edit mode is on, yet the single visible base is still returned at once.
    ClNfDataBase* chosen = parts.ChooseBase(nullptr, master, GUID_NULL, TRUE);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(IsEqualGUID(chosen->m_guidDb, ParsedGuid(1))) << "A1";
    EXPECT_FALSE(ran) << "the dialog was never shown";
}

}  // namespace
