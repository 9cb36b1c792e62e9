// The folder tree on a display (run under xvfb-run; skipped without one):
// a tree made through its GUI object interface in a host window over the
// kit's folder view loads its first level from the posted message, shows
// the view's folder images, a mark overlay and a cut node (screenshot
// orvcomtree.png), pastes with Ctrl+V and drops the cut look when the view
// reports the paste; a real Ctrl+double-click on the root opens every
// level, and a container that answers the double click keeps the toolkit
// from toggling the node; the rename command starts a label edit that
// typed text and Enter end with notification 2.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "classlib/services/sfcwin.h"
#include "common/gui/tests/helpers/treefixture.h"
#include "platform/framework/afxids.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

bool g_comTreeReady = false;
constexpr UINT kTreeId = 0xE901;

class OrvComTreeWindowTest : public TreeFixture {
protected:
    static void SetUpTestSuite() { g_comTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_comTreeReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Дерево папок", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 420,
                                     nullptr, 0));
        ASSERT_TRUE(m_hostWnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 400}, &m_frame, 1));
        m_view->SetMark(3, 1);
        m_view->m_images = [] {
            HIMAGELIST list = SrvImageList_Create("OrvUiTestRes.dll,#130");
            SrvImageList_SetOverlayImage(list, 1, 1);
            return list;
        };
        m_tree->m_bPostForReal = true;
        ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&m_gui)), S_OK);
        ASSERT_EQ(Init(), S_OK);
        CREATESTRUCT cs{};
        cs.hwndParent = m_hostWnd.GetSafeHwnd();
        cs.hMenu = kTreeId;
        cs.cx = 380;
        cs.cy = 380;
        cs.style = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT;
        ASSERT_NE(m_gui->CreateGui(&cs), nullptr);
        ASSERT_EQ(m_gui->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(m_host)), 0), 0);
        m_root = m_tree->GetRootItem();
        ASSERT_TRUE(UiTestRunUntil([this] { return m_tree->ChildTexts(m_root).size() == 3; }, 3000))
            << "the root's first level comes from the posted message";
        EXPECT_EQ(m_host->m_hAsker, m_tree->GetSafeHwnd());
        m_tree->m_notes.clear();
    }
    void TearDown() override
    {
        if (m_gui)
            m_gui->Release();
    }
    wxTreeItemId Shown(HTREEITEM node) { return wxTreeItemId(m_tree->Items().GetViewId(node)); }
    wxPoint Centre(HTREEITEM node)
    {
        RECT rect{};
        EXPECT_TRUE(m_tree->GetItemRect(node, &rect, TRUE));
        return wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    BOOL Command(UINT id) { return m_gui->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr, m_tree->GetSafeHwnd()); }

    CWnd m_frame;
    CWnd m_hostWnd;
    ISrvGuiObj* m_gui = nullptr;
};

TEST_F(OrvComTreeWindowTest, FolderImagesAMarkAndACutNodeAreShown)
{
    wxGenericTreeCtrl* shown = m_tree->GetTreeWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(m_tree->GetStyle() & TVS_EDITLABELS, 0u) << "the view allows renaming";
    EXPECT_TRUE(m_tree->CurItemIsRoot());
    const HTREEITEM beta = Node(4);
    const HTREEITEM alpha = Node(3);
    EXPECT_GE(shown->GetItemImage(Shown(alpha)), 0);
    EXPECT_EQ(m_tree->GetItemState(alpha, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));

    m_tree->CTreeCtrl::SelectItem(beta);
    EXPECT_TRUE(Command(ID_EDIT_CUT));
    EXPECT_EQ(m_tree->GetCutItem(), beta);
    EXPECT_NE(m_tree->GetItemState(beta, TVIS_CUT), 0u);
    EXPECT_EQ(shown->GetItemTextColour(Shown(beta)), wxColour(128, 128, 128));
    m_gui->SetFocus(m_tree->GetSafeHwnd());
    UiTestRunFor(200);
    UiTestScreenshot("orvcomtree.png");

    // Pasted into Alpha with the keyboard; the view then reports the paste.
    m_tree->CTreeCtrl::SelectItem(alpha);
    m_view->m_copyCalls.clear();
    UiTestKey(m_tree->GetWxWindow(), 'V', wxMOD_CONTROL);
    EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"paste folders 0 effect 0 into 3"}));
    m_view->FireDataObjectReleased();
    EXPECT_EQ(m_tree->GetCutItem(), nullptr);
    EXPECT_EQ(m_tree->GetItemState(beta, TVIS_CUT), 0u);
}

TEST_F(OrvComTreeWindowTest, ARealCtrlDoubleClickOpensEveryLevel)
{
    // Answered by the container, a double click leaves the node closed;
    // unanswered, the toolkit opens it.
    const HTREEITEM second = Node(2);
    m_tree->CTreeCtrl::SelectItem(second);
    m_tree->m_answers[ORVTN_DBLCLK] = [](NMHDR*) { return 1; };
    UiTestMouse(m_tree->GetWxWindow(), wxEVT_LEFT_DCLICK, Centre(second));
    UiTestRunFor(100);
    EXPECT_EQ(m_tree->GetItemState(second, TVIS_EXPANDED), 0u);
    m_tree->m_answers.clear();
    UiTestMouse(m_tree->GetWxWindow(), wxEVT_LEFT_DCLICK, Centre(second));
    EXPECT_TRUE(UiTestRunUntil([&] { return m_tree->ChildTexts(second).size() == 1; }, 2000));
    EXPECT_NE(m_tree->GetItemState(second, TVIS_EXPANDED), 0u);
    m_tree->CTreeCtrl::SelectItem(m_root);
    m_tree->Expand(second, TVE_COLLAPSE);  // else the root's click closes all below it

    UiTestMouse(m_tree->GetWxWindow(), wxEVT_LEFT_DCLICK, Centre(m_root), wxMOD_CONTROL);
    UiTestRunFor(100);
    const HTREEITEM deep = Node(6);
    ASSERT_NE(deep, nullptr);
    for (DWORD folder : {2u, 5u})
        EXPECT_NE(m_tree->GetItemState(Node(folder), TVIS_EXPANDED), 0u) << folder;
    EXPECT_TRUE(m_tree->GetTreeWindow()->IsExpanded(Shown(Node(5))));
    EXPECT_EQ(m_tree->GetRedrawState(), TRUE);
}

TEST_F(OrvComTreeWindowTest, TheRenameCommandAndTypedTextEndAnEditWithNotificationTwo)
{
    const HTREEITEM beta = Node(4);
    m_tree->CTreeCtrl::SelectItem(beta);
    m_tree->m_notes.clear();
    EXPECT_TRUE(Command(ClOrvComTree::kRenameCommand));
    auto* edit = m_tree->GetTreeWindow()->GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), UiText("Бета"));
    edit->SetValue(UiText("Бета вторая"));
    wxKeyEvent enter(wxEVT_CHAR);
    enter.SetEventObject(edit);
    enter.m_keyCode = WXK_RETURN;
    edit->GetEventHandler()->ProcessEvent(enter);
    ASSERT_TRUE(UiTestRunUntil([this] { return !m_tree->m_notes.empty(); }, 3000));
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_RENAMED}));
    EXPECT_EQ(m_view->NameOf(4), "Бета вторая");
    EXPECT_TRUE(UiTestRunUntil(
        [&] { return m_tree->GetTreeWindow()->GetItemText(Shown(beta)) == UiText("Бета вторая"); }, 2000));
}

TEST_F(OrvComTreeWindowTest, WhileEditingEnterAndEscapeEndTheEditAndAreConsumed)
{
    const HTREEITEM beta = Node(4);
    m_tree->CTreeCtrl::SelectItem(beta);
    const struct {
        UINT m_key;
        const char* m_typed;
        const char* m_name;  // the folder's name afterwards
        size_t m_renames;
    } cases[] = {{VK_ESCAPE, "Отменённое", "Бета", 0}, {VK_RETURN, "Бета новая", "Бета новая", 1}};
    for (const auto& c : cases) {
        m_tree->m_notes.clear();
        ASSERT_TRUE(Command(ClOrvComTree::kRenameCommand)) << c.m_key;
        auto* edit = m_tree->GetTreeWindow()->GetEditControl();
        ASSERT_NE(edit, nullptr) << c.m_key;
        edit->SetValue(UiText(c.m_typed));
        MSG key{m_tree->GetSafeHwnd(), WM_KEYDOWN, c.m_key, 0, 0, POINT{0, 0}};
        EXPECT_TRUE(m_gui->PreTranslateMessage(&key, m_tree->GetSafeHwnd())) << c.m_key;
        EXPECT_TRUE(UiTestRunUntil([&] { return m_tree->GetTreeWindow()->GetEditControl() == nullptr; }, 2000))
            << c.m_key;
        EXPECT_EQ(m_view->NameOf(4), c.m_name) << c.m_key;
        EXPECT_EQ(m_tree->m_notes.size(), c.m_renames) << c.m_key;
        MSG other{m_tree->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
        EXPECT_FALSE(m_gui->PreTranslateMessage(&other, m_tree->GetSafeHwnd())) << "not editing";
    }
}

}  // namespace
