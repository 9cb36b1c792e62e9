// The kit frame's layout on a display (run under xvfb-run; skipped
// without one): with the active-view layout on, the active view (not the
// first pane) gets the room the bars leave; with snap-to-bars the frame
// takes the size its bars ask for and keeps its place.
#include <gtest/gtest.h>

#include <wx/window.h>

#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uilayout.h"

namespace {

// A bar along the top that wants 120 x 20.
class ClTopBar : public CWnd {
public:
    // Answers the frame's layout pass: the bar cuts its strip off the room left in rect and adds
    // its wishes to sizeTotal, which the snapping frame takes as its size.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // A query pass only measures, so the bar must not move then; the room and the totals below
        // are updated in both passes.
        if (!layout->bQuery)
            MoveWindow(layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, 20);
        layout->rect.top += 20;
        layout->sizeTotal.cx = 120;
        layout->sizeTotal.cy += 20;
        return 0;
    }
    // The tests create bars with new and never delete them; the object frees itself once its
    // window is gone, so it must live on the heap.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTopBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class ClLayoutFrame : public ClFrameWnd {
public:
    ClLayoutFrame() { m_bActiveViewLayout = TRUE; }
};

ClSfcComView* MakeView(CWnd* frame, UINT id)
{
    auto* view = new ClSfcComView;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. The 10 x 10 size marks a view that no layout has touched.
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, id));
    return view;
}

wxRect RectOf(CWnd* wnd)
{
    return wnd->GetWxWindow()->GetRect();
}

class ClFrameLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_top = new CFrameWnd;
        ASSERT_TRUE(m_top->Create(nullptr, "Layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 440, 340}));
    }
    void TearDown() override
    {
        // m_top is still null when SetUp skipped, since TearDown runs even then.
        if (m_top != nullptr)
            m_top->DestroyWindow();
        UiTestRunFor(20);
    }
    static bool s_ready;
    CFrameWnd* m_top = nullptr;
};

bool ClFrameLayoutTest::s_ready = false;

TEST_F(ClFrameLayoutTest, ActiveViewTakesTheRoomTheBarsLeave)
{
    auto* frame = new ClLayoutFrame;
    ASSERT_TRUE(frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, m_top));
    auto* bar = new ClTopBar;
    ASSERT_TRUE(bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, frame, 0xE800));
    ClSfcComView* first = MakeView(frame, AFX_IDW_PANE_FIRST);
    ClSfcComView* second = MakeView(frame, AFX_IDW_PANE_FIRST + 1);
    frame->SetActiveView(second, FALSE);
    frame->RecalcLayout();
    // The bar takes 20 of the 200 pixels of height, so the view starts at 20 and is 180 high.
    EXPECT_EQ(RectOf(second), wxRect(0, 20, 300, 180));
    EXPECT_EQ(RectOf(first), wxRect(0, 0, 10, 10)) << "the first pane is left alone";
    EXPECT_EQ(RectOf(bar), wxRect(0, 0, 300, 20));
    frame->SetActiveView(nullptr, FALSE);
    frame->RecalcLayout();
    EXPECT_EQ(RectOf(first), wxRect(0, 20, 300, 180)) << "without an active view, the first pane";
}

TEST_F(ClFrameLayoutTest, SnapToBarsFitsTheFrameAroundItsBars)
{
    auto* frame = new ClLayoutFrame;
    // The frame starts at 300 x 200 and has no views, so the size it ends with comes from the bar
    // alone.
    ASSERT_TRUE(frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | FWS_SNAPTOBARS, RECT{30, 25, 330, 225}, m_top));
    auto* bar = new ClTopBar;
    ASSERT_TRUE(bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, frame, 0xE800));
    frame->RecalcLayout();
    EXPECT_EQ(RectOf(frame), wxRect(30, 25, 120, 20));
    // The bar's width follows the room it is given, so 120 instead of 300 shows that it was placed
    // within the shrunken frame.
    EXPECT_EQ(RectOf(bar), wxRect(0, 0, 120, 20));
}

}  // namespace
