// The common base of the sample configuration (run under xvfb-run; skipped
// without a display): the configuration that the run command writes
// (scripts/sample-config.sh) beside a base compiled at test time, read by
// a storage master as the program reads it. A page shown in a document
// window is added to the favourites with the viewer's own command through
// the real favourites dialog, into a new binder of the common base's
// bookmarks; after the configuration is closed and read again (and written
// again, as the next run writes it) the favourites window, the address
// the favourites command opens, lists the bookmark in that binder, and
// opening it asks for the page. The multi-base search dialog searches the
// sample base and keeps its list as a folder of the common base's query
// history. The program's shell connected to the configuration enables the
// favourites command. Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/cnbvtab.h"
#include "common/gui/orvcomlist.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvcomtree.h"
#include "common/gui/orvguibookmarkdlg.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uilistctrl.h"
#include "platform/win/module.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/app/guiapp.h"
#include "shell/app/guitemplates.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovidirview.h"
#include "shell/find/orvmultifinddlg.h"
#include "shell/docs/ovitextdoc.h"
#include "shell/tests/window/compiledbasekit.h"

extern "C" {
CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString);
void _OrvGuiExit();
}

namespace {

using compiledbase::BinDir;
using compiledbase::ChildTexts;
using compiledbase::FindBelow;
using compiledbase::kWait;
using compiledbase::Lower;
using compiledbase::RowTexts;

// The tree's item below item with the text; null.
HTREEITEM ChildNamed(CTreeCtrl* tree, HTREEITEM item, const std::string& text)
{
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child)) {
        if (text == tree->GetItemText(child).GetString())
            return child;
    }
    return nullptr;
}

// The tree of the window's tab once its root shows that many folders, each
// with its name; null when it does not.
CTreeCtrl* TabTree(CNBStorageTabView* view, int tab, size_t folders)
{
    CTreeCtrl* tree = nullptr;
    const bool shown = UiTestRunUntil(
        [&] {
            CWnd* window = view->GetTab(tab)->m_pWnd;
            tree = window != nullptr ? FindBelow<CTreeCtrl>(window->GetWxWindow()) : nullptr;
            if (tree == nullptr || tree->GetRootItem() == nullptr)
                return false;
            const std::vector<std::string> names = ChildTexts(tree, tree->GetRootItem());
            return names.size() == folders && std::count(names.begin(), names.end(), std::string()) == 0;
        },
        kWait);
    return shown ? tree : nullptr;
}

// Whether the list shows rows (in any order) once the first folder below
// the tree's root is selected; the window selects its root once it is
// shown, so the folder is selected again until then.
bool ShowsInFirstFolder(CTreeCtrl* tree, CListCtrl* list, std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return UiTestRunUntil(
        [&] {
            HTREEITEM folder = tree->GetChildItem(tree->GetRootItem());
            if (folder != nullptr && tree->GetSelectedItem() != folder)
                tree->SelectItem(folder);
            std::vector<std::string> shown = RowTexts(list);
            std::sort(shown.begin(), shown.end());
            return shown == rows;
        },
        kWait);
}

// A command's state as its update handler leaves it.
class ClEnableState : public CCmdUI {
public:
    explicit ClEnableState(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enabled = on;
    }
    BOOL m_enabled = -1;
};

class CommonBaseWindowTest : public compiledbase::Fixture {
protected:
    void SetUp() override
    {
        compiledbase::Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(compiledbase::WriteSampleConfiguration(m_dir));
        ASSERT_NO_FATAL_FAILURE(MakeMaster());
    }
    // The configuration read again: every window and document goes first,
    // then the storage master with its bases' storages.
    void Reopen()
    {
        for (HWND frame : m_frames) {
            if (auto* window = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame)))
                window->DestroyWindow();
        }
        m_frames.clear();
        UiTestRunFor(100);
        m_docs.clear();
        ASSERT_NO_FATAL_FAILURE(compiledbase::WriteSampleConfiguration(m_dir));
        ASSERT_NO_FATAL_FAILURE(MakeMaster());
        m_frame = NewFrame("База");
        ASSERT_NE(m_frame, nullptr);
    }
};

TEST_F(CommonBaseWindowTest, TheCommonBaseIsASystemBaseOfItsOwnKeptAcrossRuns)
{
    ClNfDataBase* common = m_master->GetCommonDb(FALSE);
    ASSERT_NE(common, nullptr) << "no base with the id DBID_CommonDB";
    EXPECT_NE(common, m_base);
    EXPECT_EQ(m_master->m_nShownDb, 1) << "the common base is offered among the bases to open";
    EXPECT_NE(common->m_dwIsSystem, 0u);
    ASSERT_NE(m_master->GetCommonDb(TRUE), nullptr) << "its storage does not open";
    EXPECT_NE(m_master->GetDlgFavorite(), nullptr) << "no favourites dialog";

    // Written again, the configuration keeps the same base.
    const GUID id = common->m_guidDb;
    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_NE(m_master->GetCommonDb(FALSE), nullptr);
    EXPECT_TRUE(IsEqualGUID(m_master->GetCommonDb(FALSE)->m_guidDb, id));
}

// The page's favourite, stored by the viewer's command through the real
// dialog into a new binder, is in the favourites window after a restart.
TEST_F(CommonBaseWindowTest, AFavouriteAddedFromADocumentWindowIsInTheFavouritesWindowAfterARestart)
{
    {
        wxWebView* page = nullptr;
        ClOviDirView* view = OpenDocumentWindow("0x00000001", reinterpret_cast<const char*>(u8"Озеро"), &page);
        ASSERT_NE(view, nullptr) << "the page is not shown";
        CNBStorageTabView* tabs = view->GetTabView();
        ASSERT_NE(tabs, nullptr);

        bool ran = false;
        UiSetModalRunner([&](CDialog& running) {
            ran = true;
            auto* dialog = dynamic_cast<ClOrvGuiBookMarkDlg*>(&running);
            ASSERT_NE(dialog, nullptr);
            ClOrvComTree* tree = dialog->GetTree();
            ASSERT_TRUE(UiTestRunUntil([&] { return tree->GetRootItem() != nullptr; }, kWait)) << "no binders";
            tree->SelectItem(tree->GetRootItem());
            // A new binder, named as the user types its name over the
            // label being edited.
            dialog->NewBinder();
            wxTextCtrl* label = nullptr;
            ASSERT_TRUE(UiTestRunUntil(
                [&] {
                    label = tree->GetTreeWindow()->GetEditControl();
                    return label != nullptr;
                },
                kWait))
                << "the new binder's name is not being edited";
            label->SetValue(UiText("Озёра"));
            tree->EndEditLabelNow(FALSE);
            HTREEITEM binder = nullptr;
            ASSERT_TRUE(UiTestRunUntil(
                [&] {
                    binder = ChildNamed(tree, tree->GetRootItem(), "Озёра");
                    return binder != nullptr;
                },
                kWait))
                << ::testing::PrintToString(ChildTexts(tree, tree->GetRootItem()));
            tree->SelectItem(binder);
            running.SetDlgItemText(ClOrvGuiBookMarkDlg::IDC_NAME, "Озеро у дома");
            UiTestRunFor(100);
            UiTestScreenshot("commonbase_favourite.png");
            running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_TRUE(tabs->OnCmdMsg(53282, CN_COMMAND, nullptr, nullptr));
        UiSetModalRunner(nullptr);
        ASSERT_TRUE(ran) << "the favourites dialog was not shown";
    }
    ASSERT_NO_FATAL_FAILURE(Reopen());

    ClOrvParam param;
    ASSERT_TRUE(ParseAddress("OrvP://<DBID_CommonDB>/<PilotID>", &param));
    auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetTabCount(), 2);
    EXPECT_STREQ(view->GetTab(0)->m_strTitle.GetString(), "Закладки");
    EXPECT_STREQ(view->GetTab(1)->m_strTitle.GetString(), "Запросы");
    CTreeCtrl* tree = TabTree(view, 0, 1);
    ASSERT_NE(tree, nullptr) << "no binder shown";
    EXPECT_EQ(ChildTexts(tree, tree->GetRootItem()), std::vector<std::string>{"Озёра"});
    auto* list = FindBelow<ClOrvComList>(view->GetTab(0)->m_pWnd->GetWxWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ShowsInFirstFolder(tree, list, {"Озеро у дома"})) << ::testing::PrintToString(RowTexts(list));
    UiTestShot("commonbase_favourites_window.png");

    // Opening the bookmark asks for the page's own document, in the
    // document viewer's window kind.
    const size_t before = m_kept.m_navigations.size();
    list->SendNotifyMessageA(ORV_LN_OPEN, 0, 0);
    UiTestRunUntil([&] { return m_kept.m_navigations.size() > before; }, 5000);
    ASSERT_EQ(m_kept.m_navigations.size(), before + 1);
    CString opened;
    m_kept.m_navigations.back()->GetUrl(&opened);
    EXPECT_EQ(Lower(opened.GetString()), Lower("OrvP://" + BaseId() + "/{E6D699A1-0A2B-11D4-9346-00605203251D}::|0x00000001"))
        << "the bookmark does not open its page";
}

// The multi-base search dialog on the configuration lists the sample base,
// searches it, and "Показать &список" keeps the found pages as a new folder
// of the common base's query history, which its window shows by title.
TEST_F(CommonBaseWindowTest, TheMultiBaseSearchKeepsItsListInTheCommonBasesQueryHistory)
{
    bool ran = false;
    int found = 0;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        auto* dialog = dynamic_cast<ClOrvMultiFindDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        // The sample base alone: the common base is not searched.
        const auto& bases = dialog->Tree().Root()->m_children;
        ASSERT_EQ(bases.size(), 1u);
        EXPECT_STREQ(bases[0]->m_strText.GetString(), "Help");
        // The typed word is taken once its edit is handled.
        running.SetDlgItemText(ClOrvMultiFindDlg::IDC_FIND, "руководство");
        UiTestRunFor(500);
        dialog->ToggleItem(dialog->TreeItemOf(bases[0].get()));
        for (int step = 0; step < 1000 && running.SendMessage(WM_KICKIDLE, 0, 0) != 0; ++step) {
        }
        EXPECT_TRUE(dialog->Search().IsFinished());
        found = dialog->Search().FoundCount();
        // The dialog shows the count found.
        CString shown;
        running.GetDlgItemText(ClOrvMultiFindDlg::IDC_COUNT, shown);
        EXPECT_STREQ(shown.GetString(), std::to_string(found).c_str());
        UiTestRunFor(100);
        UiTestScreenshot("commonbase_multifind.png");
        running.SendMessage(WM_COMMAND, MAKEWPARAM(ClOrvMultiFindDlg::IDC_SHOW_LIST, BN_CLICKED), 0);
    });
    ClOrvMultiFindDlg dialog(m_master.get());
    EXPECT_EQ(dialog.DoModal(), IDOK) << "the list was not kept";
    UiSetModalRunner(nullptr);
    ASSERT_TRUE(ran);
    // The word stands in the guide's manual, which both top folders hold,
    // and in the book's first page.
    ASSERT_EQ(found, 3);

    ClOrvParam param;
    ASSERT_TRUE(ParseAddress("OrvP://<DBID_CommonDB>/<PilotID>", &param));
    auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetCurBookMark(1, TRUE));
    // The list is kept under the time of the search, as every stored query.
    CTreeCtrl* tree = TabTree(view, 1, 1);
    ASSERT_NE(tree, nullptr) << "no folder shown";
    auto* list = FindBelow<ClOrvComList>(view->GetTab(1)->m_pWnd->GetWxWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ShowsInFirstFolder(tree, list, {"Книга о море", "Руководство пользователя", "Руководство пользователя"}))
        << ::testing::PrintToString(RowTexts(list));
    UiTestShot("commonbase_multifind_list.png");
}

// The shell connected to the sample configuration finds the common base
// and enables the favourites command.
TEST_F(CommonBaseWindowTest, TheShellOnTheConfigurationEnablesFavourites)
{
    ClOrvParam::SetSMaster(nullptr);
    m_master.reset();
    const std::string init = "Orv," + (m_dir / "Orv.ini").string();
    HMODULE host = LoadLibraryA((BinDir() / "shellhost" / "OrvTestHost.so").string().c_str());
    ASSERT_NE(host, nullptr);
    ASSERT_NE(_OrvConnect(host, init.c_str()), nullptr);
    EXPECT_TRUE(GuiApp().CommonDbPresent());
    ClEnableState favourites(ID_FAVORITES);
    favourites.DoUpdate(&GuiApp(), FALSE);
    EXPECT_EQ(favourites.m_enabled, TRUE);
    _OrvGuiExit();
}

}  // namespace
