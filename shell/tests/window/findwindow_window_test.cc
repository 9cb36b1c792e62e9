// The search window on a display (run under xvfb-run; skipped without
// one), over a search document that records the panes' calls and makes a
// small form window (two edits) for each inquiry item: the window shows the
// inquiry tree with the entered item selected, that item's form and the
// document-list panel (a screenshot goes to $ORV_SCREENSHOT_DIR); Tab from
// the tree reaches the form's first edit, Tab from the form's last edit the
// panel, Shift+Tab from the form's first edit returns to the tree;
// "Очистить &все" reaches ClearAll; the panel's count and the message line
// show what they are given; the first sizing enlarges the window around
// the view and centres it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiedit.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiminmax.h"
#include "shell/find/findframe.h"
#include "shell/find/nblistmanagerview.h"
#include "shell/find/nfinqtreeview.h"
#include "shell/find/orvdoclistpanel.h"
#include "shell/find/ovifindview.h"
#include "shell/tests/findpanesfake.h"

namespace {

// An item's input form: two edits; Tab leaves at the last one, Shift+Tab at
// the first, as a form does at the ends of its tab order.
class ClFakeForm : public CWnd {
public:
    enum { kFirst = 100, kLast = 101 };
    BOOL Make(CWnd* parent, int id)
    {
        if (!Create(nullptr, "form", WS_CHILD, RECT{0, 0, 200, 100}, parent, static_cast<UINT>(id)))
            return FALSE;
        return m_first.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 150, 34}, this, kFirst) &&
               m_last.Create(WS_CHILD | WS_VISIBLE, RECT{10, 44, 150, 68}, this, kLast);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB)
            return FALSE;
        const bool backwards = GetKeyState(VK_SHIFT) < 0;
        CWnd* focus = CWnd::GetFocus();
        const HWND at = focus != nullptr ? focus->m_hWnd : nullptr;
        if ((backwards && at == m_first.m_hWnd) || (!backwards && at == m_last.m_hWnd))
            return GetParent()->SendMessage(WM_ORV_NEXTPANE, backwards ? 1 : 0, reinterpret_cast<LPARAM>(m_hWnd)) != 0;
        (at == m_first.m_hWnd ? m_last : m_first).SetFocus();
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETMINMAXINFO)
            return 0;  // no minimum: the list manager's default holds
        if (message == WM_ORV_SELECTCONDITION)
            m_selected = static_cast<int>(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CEdit m_first;
    CEdit m_last;
    int m_selected = -1;
};

class ClFakeSearchDoc : public CDocument, public findtest::ClRecordingFindDoc {
public:
    void EnsureItemForm(TInquiryItem* item) override
    {
        ClRecordingFindDoc::EnsureItemForm(item);
        CNBListManagerView* manager = ListManager();
        if (manager == nullptr || m_forms.count(item) != 0)
            return;
        auto form = std::make_unique<ClFakeForm>();
        if (form->Make(manager, 200 + static_cast<int>(m_forms.size())))
            manager->AddWindow(form->m_hWnd, FALSE);
        m_forms[item] = std::move(form);
    }
    void SelectCondition(int n) override
    {
        ClRecordingFindDoc::SelectCondition(n);
        if (CNBListManagerView* manager = ListManager())
            manager->SelectCondition(n);
    }
    int ShowItemForm(TInquiryItem* item) override
    {
        ClRecordingFindDoc::ShowItemForm(item);
        CNBListManagerView* manager = ListManager();
        auto found = m_forms.find(item);
        return manager != nullptr && found != m_forms.end() ? manager->ShowFormWindow(found->second->m_hWnd) : 0;
    }
    CNBListManagerView* ListManager() const
    {
        POSITION at = GetFirstViewPosition();
        while (at != nullptr) {
            if (auto* manager = dynamic_cast<CNBListManagerView*>(GetNextView(at)))
                return manager;
        }
        return nullptr;
    }
    ClFakeForm* FormOf(TInquiryItem* item) { return m_forms.count(item) ? m_forms[item].get() : nullptr; }

    std::map<TInquiryItem*, std::unique_ptr<ClFakeForm>> m_forms;
};

class FindWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override
    {
        if (m_outer != nullptr)
            m_outer->DestroyWindow();
        UiTestRunFor(50);
    }

    // The window around the view, as the program's child frame holds it.
    void Open(findtest::ClTestInquiry& inquiry, RECT place)
    {
        m_doc.m_pInquiry = inquiry.Get();
        m_doc.SetTitle("Поиск по запросу");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(ClOviFindView);
        context.m_pCurrentDoc = &m_doc;
        m_outer = new CFrameWnd;
        ASSERT_TRUE(m_outer->Create(nullptr, "outer", WS_OVERLAPPEDWINDOW, place, nullptr, nullptr, 0, &context));
        m_view = dynamic_cast<ClOviFindView*>(m_outer->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_view->GetFindFrame(), nullptr);
        m_outer->InitialUpdateFrame(&m_doc, TRUE);
    }
    ClNfInqTreeView* Tree() const { return m_view->GetFindFrame()->GetTreeView(); }
    CNBListManagerView* Manager() const { return m_view->GetFindFrame()->GetListManager(); }
    static bool FocusIs(const CWnd& window)
    {
        return UiTestRunUntil([&] { return wxWindow::FindFocus() == window.GetWxWindow(); }, 2000);
    }

    static bool s_ready;
    ClFakeSearchDoc m_doc;
    CFrameWnd* m_outer = nullptr;
    ClOviFindView* m_view = nullptr;
};

bool FindWindowTest::s_ready = false;

TEST_F(FindWindowTest, ShowsTreeFormAndPanelAndTabWalksThem)
{
    findtest::ClTestInquiry inquiry({{"Дата", true, {}}, {"Текст", false, {"первое", "второе"}}, {"Вид", true, {}}});
    Open(inquiry, RECT{0, 0, 640, 420});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Tree(), nullptr);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(m_outer->GetWindowText()), "Поиск по запросу") << "the document's title alone";

    // The item with the entered condition is selected and its form shown.
    LBNextTreeCtrl& tree = Tree()->GetTree();
    const HTREEITEM selected = tree.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(tree.GetItemText(selected)), "Текст");
    ClFakeForm* form = m_doc.FormOf(inquiry.Item(1));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Manager()->GetCurrentWindow(), form->m_hWnd);
    EXPECT_EQ(m_doc.m_calls.front(), "EnsureItemForm(Дата)");
    ClOrvDocListPanel* panel = Manager()->GetPanel();
    ASSERT_NE(panel, nullptr);

    ASSERT_TRUE(UiTestRunUntil([&] { return form->GetWxWindow()->IsShownOnScreen() && panel->GetWxWindow()->IsShownOnScreen(); }, 5000));
    const wxSize formSize = form->GetWxWindow()->GetSize();
    EXPECT_GE(formSize.GetWidth(), Manager()->GetLayout().DefaultMinimum().cx)
        << "no minimum: the default of 180 x 130 dialog units";
    EXPECT_GE(formSize.GetHeight(), Manager()->GetLayout().DefaultMinimum().cy);
    EXPECT_GT(panel->GetWxWindow()->GetPosition().y, form->GetWxWindow()->GetPosition().y + formSize.GetHeight() - 1)
        << "the panel under the form";
    EXPECT_STREQ(static_cast<LPCSTR>(panel->State().CountText()), "нет");
    EXPECT_FALSE(panel->GetDlgItem(IDOK)->GetWxWindow()->IsEnabled());

    Manager()->SetCount(12);
    Manager()->SetMessage("{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}Найдено: \\b\\cf1 12\\b0  документов}");
    CString count;
    panel->GetDlgItemText(ClOrvDocListPanel::IDC_COUNT, count);
    EXPECT_STREQ(static_cast<LPCSTR>(count), "12");
    EXPECT_TRUE(panel->GetDlgItem(IDOK)->GetWxWindow()->IsEnabled());
    EXPECT_TRUE(Manager()->GetMessageArea().GetWxWindow()->IsShown());
    EXPECT_EQ(Manager()->GetMessageArea().GetWindowText(), CString("Найдено: 12 документов"));
    const wxImage shot = UiTestShot("search_window.png");
    EXPECT_TRUE(shot.IsOk());

    // Tab walks tree -> form -> panel; Shift+Tab from the form's first edit goes back to the tree.
    tree.SetFocus();
    ASSERT_TRUE(FocusIs(tree));
    UiTestKey(tree.GetWxWindow(), WXK_TAB, 0);
    EXPECT_TRUE(FocusIs(form->m_first)) << "Tab from the tree: the form's first control";
    UiTestKey(form->m_first.GetWxWindow(), WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(FocusIs(tree)) << "Shift+Tab from the form's first control: the tree";
    UiTestKey(tree.GetWxWindow(), WXK_TAB, wxMOD_SHIFT);
    CWnd* lastStop = panel->GetDlgItem(ClOrvDocListPanel::IDC_CLEAR_ALL);
    EXPECT_TRUE(FocusIs(*lastStop)) << "Shift+Tab from the tree: the panel's last button";
    UiTestKey(lastStop->GetWxWindow(), WXK_TAB, 0);
    EXPECT_TRUE(FocusIs(tree)) << "Tab from the panel's last button: the tree";
    form->m_last.SetFocus();
    ASSERT_TRUE(FocusIs(form->m_last));
    UiTestKey(form->m_last.GetWxWindow(), WXK_TAB, 0);
    EXPECT_TRUE(FocusIs(*panel->GetDlgItem(IDOK))) << "Tab from the form's end: the panel's first button";
    UiTestKey(panel->GetDlgItem(IDOK)->GetWxWindow(), WXK_TAB, wxMOD_CONTROL);
    EXPECT_TRUE(FocusIs(*panel->GetDlgItem(IDOK))) << "Ctrl+Tab does nothing in the panel";

    // The panel's buttons and the tree's Delete key reach the document.
    m_doc.m_calls.clear();
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(ClOrvDocListPanel::IDC_CLEAR_ALL, BN_CLICKED), 0);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(m_doc.m_calls, (std::vector<std::string>{"ClearAll", "FinishSearch"}));
    tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(selected)));
    EXPECT_EQ(form->m_selected, 1) << "the second condition selected in the form";
}

TEST_F(FindWindowTest, FirstSizingEnlargesAndCentresTheWindowAroundTheView)
{
    findtest::ClTestInquiry inquiry({{"Дата", true, {}}});
    Open(inquiry, RECT{0, 0, 500, 360});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(UiTestWaitForSize(m_view->GetWxWindow(), wxSize(100, 100), 5000));
    RECT outer;
    ASSERT_TRUE(UiTestRunUntil([&] {
        m_outer->GetWindowRect(&outer);
        return outer.right - outer.left > 500;
    }, 5000)) << "the window grew";
    UiTestRunFor(200);
    m_outer->GetWindowRect(&outer);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const int width = outer.right - outer.left;
    EXPECT_NEAR(outer.left - screen.x, (screen.width - width) / 2, 2) << "centred";

    // The inner frame keeps a pixel beyond the view on every side.
    ClFindFrame* frame = m_view->GetFindFrame();
    ASSERT_TRUE(UiTestRunUntil([&] {
        const wxRect r = frame->GetWxWindow()->GetRect();
        const wxSize view = m_view->GetWxWindow()->GetClientSize();
        return r.x == -1 && r.y == -1 && r.width == view.x + 2 && r.height == view.y + 2;
    }, 5000));
    const int grownWidth = width;
    UiTestRunFor(300);
    m_outer->GetWindowRect(&outer);
    EXPECT_EQ(outer.right - outer.left, grownWidth) << "it grows once";
}

}  // namespace
