// A base that the base compiler makes at test time from the small test
// pages, opened as the program opens it: its configuration (the base
// template's window objects) read through the storage master, the base
// window made by its address, its reference books under tabs with the
// classifier's folders in a pilot; a folder chosen there lists its pages,
// and opening one asks the window's frame to navigate to it; a document
// of it shown in a document window by the document viewer; the query
// history keeps the searches stored in it until its book goes with the
// base's storage, which removes those named as stored queries are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include <wx/webview.h>

#include "classlib/ui/cnbvtab.h"
#include "common/gui/orvcomlist.h"
#include "common/gui/orvcomlistiface.h"
#include "common/model/coord.h"
#include "common/model/docid.h"
#include "common/model/tsinquiry.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uitreectrl.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/app/guitemplates.h"
#include "shell/find/multifindbases.h"
#include "shell/find/multifindsearch.h"
#include "shell/find/multifindtree.h"
#include "shell/docs/nbtabrecord.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovidirview.h"
#include "shell/docs/ovitextdoc.h"
#include "shell/tests/window/compiledbasekit.h"
#include "contracts/tavinterfaces.h"

namespace {

using compiledbase::ChildTexts;
using compiledbase::FindBelow;
using compiledbase::FindToolkitBelow;
using compiledbase::kWait;
using compiledbase::Lower;
using compiledbase::RowTexts;

// The names of the query history's stored queries (the root's folders),
// read through the inquiry's name attribute, sorted.
std::vector<std::string> StoredQueries(TSInquiry* inquiry)
{
    std::vector<std::string> names;
    DBA_ARRAY folders;
    if (FAILED(inquiry->m_pView->GetSubFolders(inquiry->m_pView->GetRootFolder(), &folders, 0)))
        return names;
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        inquiry->m_pView->SetCurrentFolder(folders[i]);
        const char* name = inquiry->m_pNameAttr->GetValueText(';');
        names.push_back(name != nullptr ? name : "");
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Today's local date as "dd/mm/yyyy".
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

// Whether name is "<day hh:mm>".
bool IsMinuteName(const std::string& name, const std::string& day)
{
    const std::string start = "<" + day + " ";
    if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0 || name.back() != '>')
        return false;
    const std::string time = name.substr(start.size(), 5);
    return std::isdigit(static_cast<unsigned char>(time[0])) && std::isdigit(static_cast<unsigned char>(time[1])) &&
           time[2] == ':' && std::isdigit(static_cast<unsigned char>(time[3])) &&
           std::isdigit(static_cast<unsigned char>(time[4]));
}

class CompiledBaseWindowTest : public compiledbase::Fixture {
};

TEST_F(CompiledBaseWindowTest, TheBaseWindowShowsTheClassifiersFoldersInAPilot)
{
    ClOrvParam param;
    ASSERT_TRUE(Parse("<PilotID>", &param));
    auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(FirstDoc()->GetParam()->m_pDb, nullptr) << "the address binds the base";
    ASSERT_EQ(view->GetTabCount(), 2);
    EXPECT_STREQ(view->GetTab(0)->m_strTitle.GetString(), "Классификатор");
    EXPECT_STREQ(view->GetTab(1)->m_strTitle.GetString(), "Запросы");
    EXPECT_EQ(view->GetCurTabNum(), 0);

    // The tree fills its first levels after it is shown.
    const std::vector<std::string> folders{"GIMP", "LibreOffice"};
    CTreeCtrl* tree = nullptr;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            tree = FindBelow<CTreeCtrl>(view->GetTab(0)->m_pWnd->GetWxWindow());
            return tree != nullptr && tree->GetRootItem() != nullptr &&
                   ChildTexts(tree, tree->GetRootItem()) == folders;
        },
        kWait))
        << (tree != nullptr ? ChildTexts(tree, tree->GetRootItem()).size() : 0) << " folders shown";
    EXPECT_STREQ(tree->GetItemText(tree->GetRootItem()).GetString(), "Классификатор");
    UiTestRunFor(100);
    UiTestShot("compiledbase_pilot.png");
}

// A document's address (no object part) opens a document window, as the
// navigation opens it: its document object's tab, and the page of the
// document's file drawn by the document viewer.
TEST_F(CompiledBaseWindowTest, ADocumentOpensInADocumentWindowWithItsPageInTheViewer)
{
    // The page of the document's file (its title "Озеро"), its text drawn.
    wxWebView* page = nullptr;
    auto* view = OpenDocumentWindow("0x00000001", reinterpret_cast<const char*>(u8"Озеро"), &page);
    ASSERT_NE(view, nullptr) << (page != nullptr ? page->GetCurrentTitle().utf8_string() : std::string("no web view"));
    CNBStorageTabView* tabs = view->GetTabView();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 1);
    EXPECT_STREQ(tabs->GetTab(0)->m_strTitle.GetString(), "Документ");

    // Inside the page's edges, where its first line stands; a loaded page
    // may still be painted a while later.
    const wxRect text(page->GetScreenPosition() + wxPoint(8, 8), wxSize(page->GetSize().GetWidth() - 16, 40));
    EXPECT_TRUE(UiTestRunUntil(
        [&] {
            return UiTestAnyPixel(UiTestShot("compiledbase_document.png"), text,
                                  [](int r, int g, int b) { return r < 100 && g < 100 && b < 100; });
        },
        kWait))
        << "no text drawn at the page's top";
}

TEST_F(CompiledBaseWindowTest, AFolderChosenInThePilotListsItsPagesAndOpeningOneAsksForItsDocument)
{
    ClOrvParam param;
    ASSERT_TRUE(Parse("<PilotID>", &param));
    auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
    ASSERT_NE(view, nullptr);
    CTreeCtrl* tree = nullptr;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            tree = FindBelow<CTreeCtrl>(view->GetTab(0)->m_pWnd->GetWxWindow());
            return tree != nullptr && tree->GetRootItem() != nullptr &&
                   ChildTexts(tree, tree->GetRootItem()) == std::vector<std::string>{"GIMP", "LibreOffice"};
        },
        kWait));
    HTREEITEM folder = tree->GetNextSiblingItem(tree->GetChildItem(tree->GetRootItem()));
    auto* list = FindBelow<ClOrvComList>(view->GetTab(0)->m_pWnd->GetWxWindow());
    ASSERT_NE(list, nullptr);

    // "LibreOffice" is the guide: its folder "deep" (the lake) and its manual.
    tree->SelectItem(folder);
    const std::vector<std::string> rows{"deep", "Руководство пользователя"};
    ASSERT_TRUE(UiTestRunUntil([&] { return RowTexts(list) == rows; }, kWait))
        << ::testing::PrintToString(RowTexts(list));
    UiTestShot("compiledbase_pilot_folder.png");

    // Opening the page asks, through the tab's window and the base
    // window's document, for a window on its document of this base, in the
    // document viewer's window kind ("ViewerID").
    const size_t before = m_kept.m_navigations.size();
    list->SendNotifyMessageA(ORV_LN_OPEN, 1, 0);
    UiTestRunUntil([&] { return m_kept.m_navigations.size() > before; }, 5000);
    ASSERT_EQ(m_kept.m_navigations.size(), before + 1);
    CString opened;
    m_kept.m_navigations.back()->GetUrl(&opened);
    EXPECT_EQ(Lower(opened.GetString()),
              Lower("OrvP://" + BaseId() + "/{E6D699A1-0A2B-11D4-9346-00605203251D}::guide/manual.html"));
}

// A search's result is stored under the inquiry's default name, and the
// history names such a query by the minute it was made, "<dd/mm/yyyy
// hh:mm>". The query history's book removes those when it goes with its
// base's storage (the base's window objects live as long as the storage,
// so the session's queries stay listed after the window closes), reading
// the names through the title attribute, and keeps the folders named
// otherwise.
TEST_F(CompiledBaseWindowTest, TheQueryHistoryRemovesItsStoredQueriesWhenItGoes)
{
    // Sorted; "<01/02>" is too short for a stored query's name.
    const std::vector<std::string> stored{"<01/02/2003 10:00>", "<01/02>", "<15/12/2026 09:30>", "Сохранённый запрос"};
    ClNfDataBase* base = nullptr;
    std::vector<std::string> all;
    {
        ClOrvParam param;
        ASSERT_TRUE(Parse("<PilotID>", &param));
        auto* view = Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView));
        ASSERT_NE(view, nullptr);
        base = FirstDoc()->GetParam()->m_pDb;
        ASSERT_NE(base, nullptr);
        TSInquiry inquiry(base->m_pStorage);
        ASSERT_TRUE(inquiry.InitIFind());
        ClDocIdArr found;
        found.Add(ClDocId(1, 0));
        for (const std::string& name : stored) {
            inquiry.SetNewName(name.c_str());
            ASSERT_NE(inquiry.AddNewInq(&found), 0u) << name;
        }
        ASSERT_EQ(StoredQueries(&inquiry), stored);

        // As the search window stores its result.
        TSInquiry search(base->m_pStorage);
        ASSERT_TRUE(search.InitIFind());
        const std::string dayBefore = Today();
        ASSERT_NE(search.AddNewInq(&found), 0u);
        const std::string dayAfter = Today();
        all = StoredQueries(&inquiry);
        std::vector<std::string> added;
        std::set_difference(all.begin(), all.end(), stored.begin(), stored.end(), std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u) << ::testing::PrintToString(all);
        EXPECT_TRUE(IsMinuteName(added[0], dayBefore) || IsMinuteName(added[0], dayAfter)) << added[0];
    }
    m_frame->DestroyWindow();
    UiTestRunFor(100);
    m_docs.clear();
    {
        TSInquiry inquiry(base->m_pStorage);
        ASSERT_TRUE(inquiry.InitIFind());
        EXPECT_EQ(StoredQueries(&inquiry), all) << "the window's going removed queries";
    }
    ASSERT_NO_FATAL_FAILURE(MakeMaster());

    ClOrvParam param;
    ASSERT_TRUE(Parse("<PilotID>", &param));
    ASSERT_TRUE(param.UpdateParam(nullptr, 1));
    ASSERT_NE(param.m_pDb, nullptr);
    TSInquiry inquiry(param.m_pDb->m_pStorage);
    ASSERT_TRUE(inquiry.InitIFind());
    EXPECT_EQ(StoredQueries(&inquiry), (std::vector<std::string>{"<01/02>", "Сохранённый запрос"}));
}

// The multi-base search lists the compiled base by its full-text attribute
// and finds a word of its pages through that attribute's search source.
TEST_F(CompiledBaseWindowTest, TheMultiBaseSearchListsTheBaseAndFindsAWordOfItsPages)
{
    ClOrvMultiFindTree tree;
    tree.Fill(m_master.get());
    ASSERT_NE(tree.Root(), nullptr);
    SMultiFindItem* baseItem = nullptr;
    for (const auto& child : tree.Root()->m_children) {
        if (child->m_pAttrib != nullptr)
            baseItem = child.get();
    }
    ASSERT_NE(baseItem, nullptr) << "the base is not listed";
    EXPECT_EQ(baseItem->m_pAttrib, ClOrvMultiFindTree::TextAttrib(m_base));

    struct ClNoBar : IOrvMultiFindBar {
        void SetRange(int, int) override {}
        void SetPos(int) override {}
    } bar;
    ClOrvMultiFindTree::Toggle(baseItem);
    std::vector<SMultiFindBase> bases = MultiFindTakeBases(tree.TickedLeaves());
    ASSERT_EQ(bases.size(), 1u);
    ClOrvMultiFindSearch search(&bar);
    search.Restart(std::move(bases), "руководство", "", 6);
    for (int step = 0; step < 1000 && search.OnIdle(); ++step) {
    }
    EXPECT_TRUE(search.IsFinished());
    // The word stands in the guide's manual, which both top folders hold;
    // the base has six pages.
    EXPECT_GE(search.FoundCount(), 2);
    EXPECT_LT(search.FoundCount(), 6);
}

}  // namespace
