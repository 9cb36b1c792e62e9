// The coloured tree on a display (run under xvfb-run; skipped without
// one). A tree with a red item, a bold one, one in a large serif font and
// a green one that is selected: the red row shows red text, the selected
// row the control's highlight and none of its green, which comes back
// once the caret moves on (pixels read from screenshots); a drop target
// shows the highlight's text and background colours. Keys, with a
// parent that records what reaches it: Escape inside a frame answers 1
// and the frame gets IDCANCEL, without a frame it answers 0, and F5
// pressed in the tree reaches the parent as NM_KEYDOWN with key 0x74 and
// the parent's answer. The redraw switch freezes the toolkit's tree only
// at the outermost pair.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <wx/settings.h>
#include <wx/treectrl.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/lbnexttreectrl.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwndmap.h"

namespace {

bool g_nextTreeReady = false;
constexpr UINT kTreeId = 301;
constexpr LRESULT kParentAnswer = 0x55;

// The tree's parent: records the keys that reach it and answers them.
class ClKeyHost : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == NM_KEYDOWN) {
            m_keys.push_back(*reinterpret_cast<const NMKEY*>(header));
            *result = kParentAnswer;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
    std::vector<NMKEY> m_keys;
};

class ClCancelFrame : public CFrameWnd {
public:
    void OnCancel() { ++m_cancels; }
    int m_cancels = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClCancelFrame, CFrameWnd)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

class LBNextTreeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_nextTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_nextTreeReady)
            GTEST_SKIP() << "no display";
        m_frame = new ClCancelFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Дерево", WS_OVERLAPPEDWINDOW, RECT{30, 30, 430, 430}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(400, 400), 5000));
        ASSERT_TRUE(m_host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 380, 380}, m_frame, 1));
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, RECT{0, 0, 360, 360}, &m_host,
                                  kTreeId));
    }
    void TearDown() override
    {
        m_tree.DestroyWindow();
        m_host.DestroyWindow();
        if (CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    // The item's text (or its whole row) on the screen.
    wxRect OnScreen(HTREEITEM item, BOOL textOnly = TRUE)
    {
        RECT rect{};
        EXPECT_TRUE(m_tree.GetItemRect(item, &rect, textOnly));
        const wxPoint at = m_tree.GetWxWindow()->GetScreenPosition();
        return wxRect(at.x + rect.left, at.y + rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }

    ClCancelFrame* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClKeyHost m_host;
    LBNextTreeCtrl m_tree;
};

bool Red(int r, int g, int b)
{
    return r > 150 && g < 90 && b < 90;
}

bool Green(int r, int g, int b)
{
    return g > 120 && r < 90 && b < 90;
}

TEST_F(LBNextTreeWindowTest, StoredLooksShowExceptOnTheSelectedRow)
{
    const HTREEITEM plain = m_tree.InsertItem("Обычный раздел");
    const HTREEITEM red = m_tree.InsertItem("Красный раздел");
    const HTREEITEM bold = m_tree.InsertItem("Жирный раздел");
    const HTREEITEM serif = m_tree.InsertItem("Другой шрифт");
    const HTREEITEM green = m_tree.InsertItem("Выбранный раздел");
    m_tree.SetItemColor(red, RGB(220, 0, 0));
    m_tree.SetItemBold(bold, TRUE);
    LOGFONT font{};
    font.lfHeight = -24;
    std::strcpy(font.lfFaceName, "DejaVu Serif");
    m_tree.SetItemFont(serif, font);
    m_tree.SetItemBold(serif, TRUE);
    m_tree.SetItemColor(green, RGB(0, 180, 0));
    m_tree.SelectItem(green);
    m_tree.SetFocus();

    wxGenericTreeCtrl* toolkit = m_tree.GetTreeWindow();
    const auto shownId = [this](HTREEITEM item) { return wxTreeItemId(m_tree.Items().GetViewId(item)); };
    EXPECT_TRUE(toolkit->IsBold(shownId(bold)));
    const wxFont shownFont = toolkit->GetItemFont(shownId(serif));
    ASSERT_TRUE(shownFont.IsOk());
    EXPECT_EQ(shownFont.GetNumericWeight(), 700) << "bold over a stored font";
    EXPECT_EQ(shownFont.GetPixelSize().y, 24);
    EXPECT_FALSE(toolkit->GetItemFont(shownId(plain)).IsOk()) << "the control's own font";
    EXPECT_GE(OnScreen(serif).height, 24) << "the rows make room for the larger font";

    const wxImage shot = UiTestShot("lbnexttree.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(UiTestAnyPixel(shot, OnScreen(red), Red)) << "the stored colour";
    EXPECT_FALSE(UiTestAnyPixel(shot, OnScreen(plain), Red));
    const wxColour focused = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour unfocused = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_TRUE(UiTestAnyPixel(shot, OnScreen(green, FALSE), [&](int r, int g, int b) {
        const wxColour seen(r, g, b);
        return seen == focused || seen == unfocused;
    })) << "the selected row keeps the control's highlight";
    EXPECT_FALSE(UiTestAnyPixel(shot, OnScreen(green), Green)) << "and not its stored colour";

    m_tree.SelectItem(plain);
    const wxImage moved = UiTestShot("lbnexttree-moved.png");
    EXPECT_TRUE(UiTestAnyPixel(moved, OnScreen(green), Green)) << "the stored colour once the caret has gone";

    // A drop target is drawn in the highlight's colours, its own text
    // colour included, and gets its stored colour back afterwards.
    m_tree.SelectDropTarget(red);
    EXPECT_EQ(toolkit->GetItemTextColour(shownId(red)), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    EXPECT_EQ(toolkit->GetItemBackgroundColour(shownId(red)), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_tree.SelectDropTarget(nullptr);
    EXPECT_EQ(toolkit->GetItemTextColour(shownId(red)), wxColour(220, 0, 0));
}

TEST_F(LBNextTreeWindowTest, EscapeCancelsTheFrameAndOtherKeysReachTheParent)
{
    m_tree.InsertItem("Раздел");
    NMTVKEYDOWN escape{};
    escape.hdr = NMHDR{m_tree.m_hWnd, kTreeId, TVN_KEYDOWN};
    escape.wVKey = static_cast<WORD>(VK_ESCAPE);
    EXPECT_EQ(m_host.SendMessage(WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&escape)), 1);
    EXPECT_EQ(m_frame->m_cancels, 1);
    EXPECT_TRUE(m_host.m_keys.empty()) << "Escape is not passed on";

    m_tree.SetFocus();
    UiTestKey(m_tree.GetWxWindow(), WXK_F5, 0);
    ASSERT_EQ(m_host.m_keys.size(), 1u);
    EXPECT_EQ(m_host.m_keys[0].nVKey, 0x74u);
    EXPECT_EQ(m_host.m_keys[0].hdr.hwndFrom, m_tree.m_hWnd);
    EXPECT_EQ(m_host.m_keys[0].hdr.idFrom, kTreeId);
    NMTVKEYDOWN f5{};
    f5.hdr = NMHDR{m_tree.m_hWnd, kTreeId, TVN_KEYDOWN};
    f5.wVKey = 0x74;
    EXPECT_EQ(m_host.SendMessage(WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&f5)), kParentAnswer)
        << "the parent's answer is the result";
}

TEST_F(LBNextTreeWindowTest, EscapeWithoutAFrameAnswersZero)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Без рамки", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 300, nullptr, 0));
    ClKeyHost host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 280, 280}, &top, 1));
    LBNextTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, 0, RECT{0, 0, 260, 260}, &host, kTreeId));
    ASSERT_EQ(SfcGetParentFrame(&tree), nullptr);
    NMTVKEYDOWN escape{};
    escape.hdr = NMHDR{tree.m_hWnd, kTreeId, TVN_KEYDOWN};
    escape.wVKey = static_cast<WORD>(VK_ESCAPE);
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&escape)), 0);
    EXPECT_TRUE(host.m_keys.empty());
}

TEST_F(LBNextTreeWindowTest, TheRedrawSwitchFreezesOnlyAtTheOutermostPair)
{
    wxGenericTreeCtrl* toolkit = m_tree.GetTreeWindow();
    m_tree.SetTreeRedraw(FALSE);
    m_tree.SetTreeRedraw(FALSE);
    m_tree.SetTreeRedraw(TRUE);
    EXPECT_TRUE(toolkit->IsFrozen());
    m_tree.SetTreeRedraw(TRUE);
    EXPECT_FALSE(toolkit->IsFrozen());
}

}  // namespace
