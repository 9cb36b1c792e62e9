// The common base of the sample configuration (run under xvfb-run; skipped
// without a display): the configuration that the run command writes
// (scripts/sample-config.sh) beside a base compiled at test time, read by
// a storage master as the program reads it. A page shown in a document
// window is added to the favourites with the viewer's own command through
// the real favourites dialog, into a new binder of the common base's
// bookmarks; after the configuration is closed and read again (and written
// again, as the next run writes it) the favourites window, the address
// the favourites command opens, lists the bookmark in that binder. The
// program's shell connected to the configuration enables the favourites
// command. Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/webview.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/cnbvtab.h"
#include "common/gui/orvcomlist.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvcomtree.h"
#include "common/gui/orvguibookmarkdlg.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uilistctrl.h"
#include "platform/win/module.h"
#include "shell/cnbstoragetabview.h"
#include "shell/guiapp.h"
#include "shell/guitemplates.h"
#include "shell/ovidbdoc.h"
#include "shell/ovidirview.h"
#include "shell/ovitextdoc.h"
#include "shell/tests/window/compiledbasekit.h"

extern "C" {
CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString);
void _OrvGuiExit();
}

namespace {

namespace fs = std::filesystem;
using compiledbase::BinDir;
using compiledbase::FindBelow;
using compiledbase::kWait;
using compiledbase::SourceDir;

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The texts of the tree's items below item.
std::vector<std::string> ChildTexts(CTreeCtrl* tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
        texts.push_back(tree->GetItemText(child).GetString());
    return texts;
}

// The tree's item below item with the text; null.
HTREEITEM ChildNamed(CTreeCtrl* tree, HTREEITEM item, const std::string& text)
{
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child)) {
        if (text == tree->GetItemText(child).GetString())
            return child;
    }
    return nullptr;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> RowTexts(CListCtrl* list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(UiAnsiText(list->RowText(row, 0)));
    return texts;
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
        ASSERT_NO_FATAL_FAILURE(WriteSampleConfiguration());
        ASSERT_NO_FATAL_FAILURE(MakeMaster());
    }
    // The configuration the run command writes beside the sample base.
    void WriteSampleConfiguration()
    {
        const std::string config = "bash -c 'source \"$0\" && sample_config \"$1\" \"$2\" \"$3\"' " +
                                   Quoted(SourceDir() / "scripts" / "sample-config.sh") + " " + Quoted(m_dir) +
                                   " " + Quoted(m_dir / "Help") + " " + Quoted(BinDir());
        ASSERT_EQ(std::system(config.c_str()), 0) << config;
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
        ASSERT_NO_FATAL_FAILURE(WriteSampleConfiguration());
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
        ClOrvParam param;
        ASSERT_TRUE(ParseAddress("OrvP://" + BaseId() + "::|0x00000001|0x00000000", &param));
        ASSERT_TRUE(param.SetObjID(TypeID_TextDoc));
        auto* view = Open<ClOviTextDoc, ClOviDirView>(&param, RUNTIME_CLASS(ClOviDirView));
        ASSERT_NE(view, nullptr);
        CNBStorageTabView* tabs = view->GetTabView();
        ASSERT_NE(tabs, nullptr);
        const std::string title = reinterpret_cast<const char*>(u8"Озеро");
        wxWebView* page = nullptr;
        ASSERT_TRUE(UiTestRunUntil(
            [&] {
                page = compiledbase::FindToolkitBelow<wxWebView>(view->GetWxWindow());
                return page != nullptr && !page->IsBusy() && page->GetCurrentTitle().utf8_string() == title;
            },
            kWait));

        bool ran = false;
        UiSetModalRunner([&](CDialog& running) {
            ran = true;
            auto* dialog = dynamic_cast<ClOrvGuiBookMarkDlg*>(&running);
            ASSERT_NE(dialog, nullptr);
            ClOrvComTree* tree = dialog->GetTree();
            ASSERT_TRUE(UiTestRunUntil([&] { return tree->GetRootItem() != nullptr; }, kWait)) << "no binders";
            tree->SelectItem(tree->GetRootItem());
            dialog->NewBinder();
            HTREEITEM binder = nullptr;
            ASSERT_TRUE(UiTestRunUntil(
                [&] {
                    binder = ChildNamed(tree, tree->GetRootItem(), "Новая папка");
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
    CTreeCtrl* tree = nullptr;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            tree = FindBelow<CTreeCtrl>(view->GetTab(0)->m_pWnd->GetWxWindow());
            return tree != nullptr && tree->GetRootItem() != nullptr &&
                   ChildTexts(tree, tree->GetRootItem()) == std::vector<std::string>{"Новая папка"};
        },
        kWait))
        << (tree != nullptr && tree->GetRootItem() != nullptr
                ? ::testing::PrintToString(ChildTexts(tree, tree->GetRootItem()))
                : std::string("no tree"));
    auto* list = FindBelow<ClOrvComList>(view->GetTab(0)->m_pWnd->GetWxWindow());
    ASSERT_NE(list, nullptr);
    tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
    EXPECT_TRUE(UiTestRunUntil([&] { return RowTexts(list) == std::vector<std::string>{"Озеро у дома"}; }, kWait))
        << ::testing::PrintToString(RowTexts(list));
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
