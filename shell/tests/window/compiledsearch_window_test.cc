// The search window on a base compiled at test time (run under xvfb-run;
// skipped without a display), made as the program makes it: the search
// document opened on the base's find address, its view in a frame. The
// text form comes from the base's configuration into the real list
// manager; a word typed into its line is searched to the end with the
// count shown in the panel (screenshots go to $ORV_SCREENSHOT_DIR); the
// panel's clear button reaches the form; in automatic mode the search
// frame is hidden; the finished search opens the found set's navigator,
// whose list holds the found pages by title; a page opened there carries
// the words the search found, and its document window shows them marked
// in its headings and its text alike. A word the base does not hold,
// hyphenated or not, is named in the window's message.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/cnbvtab.h"
#include "common/model/orvdocparam.h"
#include "common/model/tsinquiry.h"
#include "common/model/tsinquiryitem.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uitreectrl.h"
#include "platform/win/lebytes.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/find/findframe.h"
#include "shell/find/nblistmanagerview.h"
#include "shell/find/nfinddoc.h"
#include "shell/find/nfinqtreeview.h"
#include "shell/find/orvdoclistpanel.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovidirview.h"
#include "shell/find/ovifindview.h"
#include "shell/docs/ovitextdoc.h"
#include "shell/tests/window/compiledbasekit.h"

namespace {

using compiledbase::FindBelow;
using compiledbase::FindToolkitBelow;
using compiledbase::kWait;

// The toolkit's web view below from, found by its class name: the viewer
// lives in a server file of its own.
wxWebView* WebViewBelow(wxWindow* from)
{
    if (from == nullptr)
        return nullptr;
    if (wxString(from->GetClassInfo()->GetClassName()).StartsWith("wxWebView"))
        return static_cast<wxWebView*>(from);
    for (wxWindow* child : from->GetChildren()) {
        if (wxWebView* found = WebViewBelow(child))
            return found;
    }
    return nullptr;
}

// The search document of the program, but the addresses it opens and the
// closing of its window are kept for the test.
class ClKeptSearchDoc : public ClNFindDoc {
public:
    std::vector<std::string> m_opened;
    int m_closes = 0;

protected:
    void OpenAddress(const CString& address) override { m_opened.push_back(address.GetString()); }
    void CloseWindow() override { ++m_closes; }
};

class CompiledSearchWindowTest : public compiledbase::Fixture {
protected:
    // The search window as the program opens it: the document opened on
    // the base's find address (automatic or not), then its view made in
    // frame and given its first update. The first one opened is the test's
    // m_search and m_view.
    void OpenSearch(CFrameWnd* frame, bool automatic, ClKeptSearchDoc** doc, ClOviFindView** view)
    {
        ClOrvParam param;
        ASSERT_TRUE(Parse("<FindID>", &param));
        *doc = Keep(std::make_unique<ClKeptSearchDoc>());
        ASSERT_TRUE((*doc)->OpenParam(&param));
        (*doc)->Search().Options().m_bAutomatic = automatic ? 1 : 0;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(ClOviFindView);
        context.m_pCurrentDoc = *doc;
        context.m_pCurrentFrame = frame;
        *view = dynamic_cast<ClOviFindView*>(frame->CreateView(&context));
        ASSERT_NE(*view, nullptr);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        frame->InitialUpdateFrame(*doc, TRUE);
        ASSERT_NE((*view)->GetFindFrame(), nullptr);
    }
    void OpenSearch() { OpenSearch(m_frame, false, &m_search, &m_view); }
    CNBListManagerView* Manager() const { return m_view->GetFindFrame()->GetListManager(); }
    ClOrvDocListPanel* Panel() const { return Manager()->GetPanel(); }
    CString CountText() const
    {
        CString count;
        Panel()->GetDlgItemText(ClOrvDocListPanel::IDC_COUNT, count);
        return count;
    }
    // The text form's query line, once the search window made the form.
    static wxTextCtrl* FormLine(ClNFindDoc* doc)
    {
        wxTextCtrl* line = nullptr;
        UiTestRunUntil(
            [&] {
                TInquiryItem* item = doc->GetCurrentItem();
                const HWND form = item != nullptr ? doc->GetFormWindow(item) : nullptr;
                line = form != nullptr ? FindToolkitBelow<wxTextCtrl>(UiFindWindow(form)) : nullptr;
                return line != nullptr;
            },
            kWait);
        return line;
    }
    // Idle steps until the search has ended.
    bool SearchToTheEnd()
    {
        return UiTestRunUntil(
            [&] {
                m_search->OnIdle();
                return m_search->Search().IsFinished() != 0;
            },
            kWait);
    }

    // The search window on the base: the word typed into its text form is
    // searched to the end, "Показать &список" stores the found set and
    // opens its navigator, the base window on the query history's tab,
    // whose list shows the found pages in the order of its sort (by title),
    // where Enter on the guide's manual asks for that page (page, kept by
    // the base window's frame).
    void SearchAndOpenTheManual(ClOrvDocParam** page)
    {
        OpenSearch();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_STREQ(m_frame->GetWindowText().GetString(), "Поиск по запросу");

        // The configuration's one searchable attribute, with its text form in
        // the list manager.
        TSInquiry* inquiry = m_search->GetInquiry();
        ASSERT_NE(inquiry, nullptr);
        ASSERT_EQ(inquiry->GetItemCount(), 1);
        LBNextTreeCtrl& tree = m_view->GetFindFrame()->GetTreeView()->GetTree();
        ASSERT_NE(tree.GetRootItem(), nullptr);
        const HTREEITEM text = tree.GetChildItem(tree.GetRootItem());
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(tree.GetItemText(text).GetString(), "Текст");
        wxTextCtrl* line = FormLine(m_search);
        ASSERT_NE(line, nullptr) << "no text form in the list manager";
        TInquiryItem* item = m_search->GetCurrentItem();
        EXPECT_EQ(item, inquiry->GetItem(0));
        EXPECT_EQ(Manager()->GetCurrentWindow(), m_search->GetFormWindow(item));
        EXPECT_EQ(UiFindWindow(m_search->GetFormWindow(item))->GetParent(), Manager()->GetWxWindow())
            << "the form's window is the list manager's child";
        EXPECT_STREQ(CountText().GetString(), "нет");

        // The word stands in the start page and in the guide's manual, which
        // both top folders hold: three of the base's pages.
        line->SetFocus();
        line->SetValue(UiText("руководство"));
        ASSERT_TRUE(item->IsFilled());
        ASSERT_TRUE(SearchToTheEnd());
        const int count = static_cast<int>(m_search->Search().Found().GetSize());
        EXPECT_EQ(count, 3);
        UiTestRunFor(100);
        EXPECT_STREQ(CountText().GetString(), std::to_string(count).c_str());
        EXPECT_TRUE(Panel()->GetDlgItem(IDOK)->GetWxWindow()->IsEnabled()) << "\"Показать &список\"";
        EXPECT_TRUE(UiTestShot("compiledsearch_window.png").IsOk());

        // "Показать &список": the found set is stored as a new query of the
        // history and its navigator opened; the window closes.
        Panel()->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_EQ(m_search->m_opened.size(), 1u);
        EXPECT_EQ(m_search->m_closes, 1);
        const std::string& address = m_search->m_opened[0];
        const std::string start = "OrvP://" + BaseId() + "/<PilotID>/<OID_Find>::0x";
        EXPECT_TRUE(address.size() > start.size() && strncasecmp(address.c_str(), start.c_str(), start.size()) == 0)
            << address;

        // That navigator: the query history's tab with the found pages listed.
        ClOrvParam navigator;
        ASSERT_TRUE(ParseAddress(address, &navigator));
        auto* base = Open<ClOviDbDoc, CNBStorageTabView>(&navigator, RUNTIME_CLASS(CNBStorageTabView));
        ASSERT_NE(base, nullptr);
        ASSERT_EQ(base->GetTabCount(), 2);
        EXPECT_TRUE(UiTestRunUntil([&] { return base->GetCurTabNum() == 1; }, kWait))
            << "the query history's tab: " << base->GetCurTabNum();
        CListCtrl* list = nullptr;
        ASSERT_TRUE(UiTestRunUntil(
            [&] {
                list = FindBelow<CListCtrl>(base->GetTab(1)->m_pWnd->GetWxWindow());
                return list != nullptr && list->GetItemCount() == count;
            },
            kWait))
            << (list != nullptr ? list->GetItemCount() : -1) << " rows listed";
        UiTestRunFor(100);
        UiTestShot("compiledsearch_found.png");
        // The start page and the manual of both top folders, by title as the
        // title column's sort mark says, not in the order they were found.
        std::vector<std::string> titles;
        for (int row = 0; row < list->GetItemCount(); ++row)
            titles.push_back(UiAnsiText(list->RowText(row, 0)));
        EXPECT_EQ(titles, (std::vector<std::string>{"Книга о море", "Руководство пользователя",
                                                    "Руководство пользователя"}));
        const int manual = static_cast<int>(std::find(titles.begin(), titles.end(), "Руководство пользователя") -
                                            titles.begin());
        ASSERT_LT(manual, count);

        // Enter on the manual's row opens that page: the navigation asked
        // for carries the words the search found.
        list->SetItemState(manual, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        const size_t before = m_kept.m_navigations.size();
        UiTestKey(UiTestListRows(list), WXK_RETURN, 0);
        ASSERT_TRUE(UiTestRunUntil([&] { return m_kept.m_navigations.size() > before; }, kWait)) << "no page opened";
        UiTestRunFor(500);
        EXPECT_EQ(m_kept.m_navigations.size(), before + 1) << "one Enter, one page";
        *page = dynamic_cast<ClOrvDocParam*>(m_kept.m_navigations.back().get());
        ASSERT_NE(*page, nullptr);
    }

    ClKeptSearchDoc* m_search = nullptr;
    ClOviFindView* m_view = nullptr;
};

TEST_F(CompiledSearchWindowTest, AWordTypedIntoTheTextFormIsSearchedAndAPageOpenedFromItsFoundSetKeepsTheFoundWords)
{
    ClOrvDocParam* page = nullptr;
    SearchAndOpenTheManual(&page);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(page->m_pDb, nullptr);
    // The text search's highlight data: the refinement flag (32 bits; 0,
    // the whole text, as searched), the words, the distance (32 bits).
    ASSERT_NE(page->m_dwParamFlags & ClOrvDocParam::kHilightHeld, 0u) << "the page has no highlight data";
    const ClHilightData& words = page->m_hilightData;
    ASSERT_GT(words.GetDataLength(), 8);
    EXPECT_EQ(LeLoad32(words.GetData()), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(words.GetData()) + 4, "руководство");
}

// That page in a document window: the viewer was given the page with the
// found word wrapped in its highlight marks, and shows it.
TEST_F(CompiledSearchWindowTest, APageOpenedFromTheFoundListShowsTheFoundWordsHighlighted)
{
    ClOrvDocParam* page = nullptr;
    SearchAndOpenTheManual(&page);
    ASSERT_FALSE(HasFatalFailure());
    CFrameWnd* frame = NewFrame("Документ");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE((Open<ClOviTextDoc, ClOviDirView>(page, RUNTIME_CLASS(ClOviDirView), frame)), nullptr);
    // Every marked word as the page shows it, in page order: the manual's
    // heading and the word in its text below.
    wxString marked;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            wxWebView* viewer = WebViewBelow(frame->GetWxWindow());
            return viewer != nullptr && !viewer->IsBusy() &&
                   viewer->RunScript("Array.from(document.querySelectorAll('span[id=Highlight]'))"
                                     ".map(function (m) { return m.textContent; }).join('|')",
                                     &marked) &&
                   !marked.empty();
        },
        kWait))
        << "no found word marked in the page shown";
    EXPECT_EQ(UiAnsiText(marked), "Руководство|руководство");
    UiTestRunFor(300);
    UiTestShot("compiledsearch_page.png");
}

// The panel's clear button reaches the shown form, which empties its line;
// the search starts again with nothing to search.
TEST_F(CompiledSearchWindowTest, ThePanelsClearButtonReachesTheForm)
{
    OpenSearch();
    ASSERT_FALSE(HasFatalFailure());
    wxTextCtrl* line = FormLine(m_search);
    ASSERT_NE(line, nullptr);
    line->SetValue(UiText("руководство"));
    ASSERT_TRUE(SearchToTheEnd());
    ASSERT_GT(m_search->Search().Found().GetSize(), 0);

    Panel()->SendMessage(WM_COMMAND, MAKEWPARAM(ClOrvDocListPanel::IDC_CLEAR, BN_CLICKED), 0);
    EXPECT_TRUE(line->GetValue().empty());
    EXPECT_FALSE(m_search->GetCurrentItem()->IsFilled());
    EXPECT_TRUE(m_search->Search().IsRestartDue());
    m_search->OnIdle();
    EXPECT_EQ(m_search->Search().Found().GetSize(), 0);
    EXPECT_FALSE(m_search->Search().IsRunning());
    UiTestRunFor(50);
    EXPECT_STREQ(CountText().GetString(), "нет");
}

// A word the base does not hold is named in the search window's message,
// a hyphenated one as any other; alone it leaves nothing to find.
TEST_F(CompiledSearchWindowTest, AMissingWordIsToldOfHyphenatedOrNot)
{
    OpenSearch();
    ASSERT_FALSE(HasFatalFailure());
    wxTextCtrl* line = FormLine(m_search);
    ASSERT_NE(line, nullptr);
    const struct {
        const char* text;
        const char* message;
        INT_PTR found;
    } cases[] = {
        {"zzqqxx", "Поиск не имеет смысла", 0},
        {"zzqqxx-1", "Поиск не имеет смысла", 0},
        {"руководство | zzqqxx-1", "В текстах отсутствует слово", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        line->SetValue(UiText(c.text));
        ASSERT_TRUE(SearchToTheEnd());
        EXPECT_EQ(m_search->Search().Found().GetSize(), c.found);
        UiTestRunFor(50);
        EXPECT_STREQ(Manager()->GetMessage().GetString(), c.message);
        EXPECT_TRUE(Manager()->GetMessageArea().GetWxWindow()->IsShown());
    }
}

// An automatic search shows no input forms: the search frame that holds
// the list manager is hidden once the form is made.
TEST_F(CompiledSearchWindowTest, AnAutomaticSearchHidesTheSearchFrame)
{
    OpenSearch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(FormLine(m_search), nullptr);
    EXPECT_TRUE(m_view->GetFindFrame()->GetWxWindow()->IsShown()) << "shown when not automatic";

    ClKeptSearchDoc* automatic = nullptr;
    ClOviFindView* view = nullptr;
    OpenSearch(NewFrame("Поиск"), true, &automatic, &view);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(FormLine(automatic), nullptr);
    EXPECT_FALSE(view->GetFindFrame()->GetWxWindow()->IsShown());
}

}  // namespace
