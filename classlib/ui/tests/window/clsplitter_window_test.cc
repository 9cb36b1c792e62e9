// The splitter on a display (run under xvfb-run; skipped without one): a
// one-row, two-column splitter in a frame with two hosted test objects
// (coloured panels), each pane ending with its pane id whatever id it was
// made with; the tracker set to a third at 300 pixels keeps about a third
// when the frame grows to 600, with the parent told once that the first
// pane became visible; a screenshot shows both panels and the bar; Tab in
// a pane moves the focus to the other pane and back; dragging the bar
// moves the first pane's edge; a hidden first column gives the second all
// the room. Other shapes are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/panel.h>

#include "classlib/ui/clsplitter.h"
#include "classlib/ui/tests/fakeguiobj.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

const wxColour kLeft(40, 160, 60);
const wxColour kRight(200, 120, 30);

std::function<HWND(CREATESTRUCT*)> PanelMaker(wxColour colour)
{
    return [colour](CREATESTRUCT* cs) {
        auto* panel =
            new wxPanel(UiFindWindow(cs->hwndParent), wxID_ANY, wxPoint(cs->x, cs->y), wxSize(cs->cx, cs->cy));
        panel->SetBackgroundColour(colour);
        return UiHandle(panel);
    };
}

class ClNoticeFrame : public CFrameWnd {
public:
    void OnShown(NMHDR* header, LRESULT* result)
    {
        m_notices.push_back({header->code, reinterpret_cast<NMSPLITPANE*>(header)->iPane});
        *result = 0;
    }
    std::vector<ClSplitNotice> m_notices;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClNoticeFrame, CFrameWnd)
ON_NOTIFY(kSplitPaneShown, AFX_IDW_PANE_FIRST, OnShown)
ON_NOTIFY(kSplitPaneHidden, AFX_IDW_PANE_FIRST, OnShown)
END_MESSAGE_MAP()

class SplitterWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new ClNoticeFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Разделитель", WS_OVERLAPPEDWINDOW, RECT{20, 20, 320, 270}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(300, 250), 5000));
    }
    void TearDown() override
    {
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    static int PaneWidth(ClSplitter& splitter, int col)
    {
        CWnd* pane = splitter.GetPane(0, col);
        return pane != nullptr && pane->IsWindowVisible() ? pane->GetWxWindow()->GetSize().x : 0;
    }

    static bool s_ready;
    ClNoticeFrame* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
};

bool SplitterWindowTest::s_ready = false;

TEST_F(SplitterWindowTest, KeepsAThirdAndMovesTheFocusWithTab)
{
    ClSplitter refused;
    EXPECT_FALSE(refused.CreateStatic(m_frame, 2, 2));
    EXPECT_FALSE(refused.CreateStatic(m_frame, 1, 3));

    // The objects outlive the splitter, whose views release them.
    ClFakeGuiObj left, right;
    ClSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(m_frame, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST));
    m_frame->RecalcLayout();
    ASSERT_TRUE(UiTestWaitForSize(splitter.GetWxWindow(), wxSize(300, 250), 5000));
    RECT client;
    splitter.GetClientRect(&client);
    ASSERT_EQ(client.right, 300);

    left.m_maker = PanelMaker(kLeft);
    right.m_maker = PanelMaker(kRight);
    EXPECT_EQ(splitter.CreateGui(0, 0, nullptr, SIZE{100, 250}, nullptr, 0), nullptr);
    ASSERT_NE(splitter.CreateGui(0, 0, &left, SIZE{100, 250}, nullptr, 0), nullptr);
    ASSERT_NE(splitter.CreateGui(0, 1, &right, SIZE{200, 250}, nullptr, 500), nullptr);
    // Made with the pane id and with 500; both end with their pane ids.
    EXPECT_EQ(left.m_created.hMenu, static_cast<UINT_PTR>(splitter.IdFromRowCol(0, 0)));
    EXPECT_EQ(right.m_created.hMenu, 500u);
    ASSERT_NE(splitter.GetPane(0, 0), nullptr);
    ASSERT_NE(splitter.GetPane(0, 1), nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1)->GetDlgCtrlID(), splitter.IdFromRowCol(0, 1));

    splitter.SetTracker(0.33);
    EXPECT_EQ(splitter.GetFirstColumnReference(), 99);
    EXPECT_EQ(m_frame->m_notices, (std::vector<ClSplitNotice>{{kSplitPaneShown, 0}}));
    EXPECT_EQ(PaneWidth(splitter, 0), 99);

    // The frame grows to 600: the first pane keeps a third.
    m_frame->MoveWindow(20, 20, 600, 250);
    ASSERT_TRUE(UiTestWaitForSize(splitter.GetWxWindow(), wxSize(600, 250), 5000));
    ASSERT_TRUE(UiTestRunUntil([&] { return PaneWidth(splitter, 0) == 201; }, 5000)) << PaneWidth(splitter, 0);
    EXPECT_EQ(PaneWidth(splitter, 1), 600 - 4 - 7 - 201);
    EXPECT_EQ(m_frame->m_notices.size(), 1u) << "resizing tells nobody";

    const wxImage shot = UiTestShot("splitter.png");
    ASSERT_TRUE(shot.IsOk());
    const wxPoint at = splitter.GetWxWindow()->GetScreenPosition();
    auto colourAt = [&](int x, int y) { return wxColour(shot.GetRed(at.x + x, at.y + y), shot.GetGreen(at.x + x, at.y + y), shot.GetBlue(at.x + x, at.y + y)); };
    EXPECT_EQ(colourAt(100, 100), kLeft);
    EXPECT_EQ(colourAt(199, 100), kLeft);
    EXPECT_NE(colourAt(205, 100), kLeft) << "the bar";
    EXPECT_EQ(colourAt(215, 100), kRight);
    EXPECT_EQ(colourAt(590, 100), kRight);

    // Tab in a pane moves the focus to the other pane, and on round.
    splitter.SetActivePane(0, 0);
    int row = -1, col = -1;
    for (int expected : {1, 0, 1}) {
        CWnd* active = splitter.GetActivePane(&row, &col);
        ASSERT_NE(active, nullptr);
        UiTestKey(active->GetWxWindow(), WXK_TAB, 0);
        splitter.GetActivePane(&row, &col);
        EXPECT_EQ(col, expected);
        EXPECT_TRUE(UiTestRunUntil(
            [&] { return wxWindow::FindFocus() == splitter.GetPane(0, expected)->GetWxWindow(); }, 2000))
            << "focus in pane " << expected;
    }

    // Dragging the bar to x = 300 puts the first pane's edge there.
    wxWindow* window = splitter.GetWxWindow();
    UiTestMouse(window, wxEVT_LEFT_DOWN, wxPoint(2 + 201 + 3, 100));
    EXPECT_TRUE(splitter.IsTracking());
    UiTestMouse(window, wxEVT_MOTION, wxPoint(300, 100));
    UiTestMouse(window, wxEVT_LEFT_UP, wxPoint(300, 100));
    EXPECT_FALSE(splitter.IsTracking());
    EXPECT_EQ(splitter.GetFirstColumnReference(), 295);
    ASSERT_TRUE(UiTestRunUntil([&] { return PaneWidth(splitter, 0) == 295; }, 5000)) << PaneWidth(splitter, 0);

    // A hidden first column: the second pane takes all the room.
    splitter.SetTracker(0);
    splitter.HideColumn(0);
    splitter.RecalcLayout();
    EXPECT_EQ(PaneWidth(splitter, 0), 0);
    EXPECT_EQ(PaneWidth(splitter, 1), 600 - 4);
    EXPECT_EQ(m_frame->m_notices.back(), (ClSplitNotice{kSplitPaneHidden, 0}));
    splitter.UnhideColumn(0);
    splitter.SetTracker(0.5);
    EXPECT_EQ(PaneWidth(splitter, 0), 300);
    EXPECT_EQ(m_frame->m_notices.back(), (ClSplitNotice{kSplitPaneShown, 0}));
}

}  // namespace
