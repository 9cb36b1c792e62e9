// The kit's bars on real windows, under xvfb-run, each with a screenshot
// whose pixels are checked: a ClProgressCtrl at half with a Russian text
// is blue with white ink left of its edge and button face with dark ink
// right of it; a ClStatusBar pane "L\tC\tR" has its three parts' ink at
// its left, centre and right; a CNBStatusBar in a frame's layout shows its
// animation in pane 0 while waiting and its progress bar there instead
// once in progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/image.h>
#include <wx/window.h>

#include "classlib/ui/clprogressctrl.h"
#include "classlib/ui/clstatusbar.h"
#include "classlib/ui/cnbstatusbar.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiframe.h"

namespace {

class KitBarsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Полосы", WS_OVERLAPPEDWINDOW, RECT{20, 20, 520, 260}));
            // The frame's pane: with two children the toolkit leaves their sizes to the layout.
        m_pane = new CWnd;
        ASSERT_TRUE(m_pane->Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 0, 10, 10}, m_frame, AFX_IDW_PANE_FIRST));
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(400, 200), 5000));
    }
    void TearDown() override
    {
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        delete m_pane;
    }
    // Whether the screen rectangle (x0..x1, y0..y1) has a pixel that pred accepts.
    static bool Any(const wxImage& image, int x0, int y0, int x1, int y1,
                    const std::function<bool(int, int, int)>& pred)
    {
        return UiTestAnyPixel(image, wxRect(x0, y0, x1 - x0, y1 - y0), pred);
    }
    static bool Dark(int r, int g, int b) { return r + g + b < 200; }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    CWnd* m_pane = nullptr;
};

bool KitBarsTest::s_ready = false;

TEST_F(KitBarsTest, ProgressTextChangesColourAtTheEdge)
{
    ClProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, RECT{20, 40, 420, 80}, m_pane, 300));
    bar.GetWxWindow()->SetFont(wxFont(wxFontInfo(18).Bold()));
    bar.SetWindowText("Загрузка документов");
    EXPECT_STREQ(bar.GetText(), "Загрузка документов");
    bar.SetRange32(0, 100);
    bar.SetPos(50);
    ASSERT_TRUE(UiTestWaitForSize(bar.GetWxWindow(), wxSize(400, 40), 5000));
    ASSERT_TRUE(UiTestRunUntil([&] { return bar.GetLastEdge() == 200; }, 5000));

    const wxImage shot = UiTestShot("progressctrl.png");
    ASSERT_TRUE(shot.IsOk());
    const wxPoint at = bar.GetWxWindow()->GetScreenPosition();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto blue = [](int r, int g, int b) { return r == 0 && g == 0 && b == 255; };
    auto isFace = [face](int r, int g, int b) { return RGB(r, g, b) == face; };
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200 && !(r == 0 && g == 0); };
    // The fill: blue up to the edge, button face after it (the top row has no ink).
    EXPECT_TRUE(blue(shot.GetRed(at.x + 5, at.y + 1), shot.GetGreen(at.x + 5, at.y + 1), shot.GetBlue(at.x + 5, at.y + 1)));
    EXPECT_TRUE(blue(shot.GetRed(at.x + 199, at.y + 1), shot.GetGreen(at.x + 199, at.y + 1),
                     shot.GetBlue(at.x + 199, at.y + 1)));
    EXPECT_TRUE(isFace(shot.GetRed(at.x + 201, at.y + 1), shot.GetGreen(at.x + 201, at.y + 1),
                       shot.GetBlue(at.x + 201, at.y + 1)));
    // The one centred line crosses the edge: white ink before it, dark ink after it.
    EXPECT_TRUE(Any(shot, at.x + 150, at.y + 5, at.x + 200, at.y + 35, white));
    EXPECT_FALSE(Any(shot, at.x + 150, at.y + 5, at.x + 200, at.y + 35, Dark));
    EXPECT_TRUE(Any(shot, at.x + 200, at.y + 5, at.x + 250, at.y + 35, Dark));
    EXPECT_FALSE(Any(shot, at.x + 200, at.y + 5, at.x + 250, at.y + 35, blue));

    // A new position repaints only the strip up to the new edge.
    bar.SetPos(75);
    ASSERT_TRUE(UiTestRunUntil([&] { return bar.GetLastEdge() == 300; }, 5000));
    bar.SetPos(75);
    EXPECT_EQ(bar.GetLastEdge(), 300);
}

TEST_F(KitBarsTest, PaneTextInThreeParts)
{
    ClStatusBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR};
    bar.SetIndicators(ids, 2);
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, 60);
    bar.SetPaneInfo(1, ID_SEPARATOR, SBPS_STRETCH, 0);
    bar.SetPaneText(0, "обычный");
    m_frame->RecalcLayout();
    SStatusPaneInfo info;
    info.m_dwTag = 1;
    info.m_clrBack = RGB(255, 255, 0);
    info.m_clrTextBack = kPaneTransparent;
    info.m_clrText = RGB(255, 0, 0);
    info.m_dwFontStyle = kPaneBold;
    info.m_strText = "L\tC\tR";
    ASSERT_TRUE(bar.SetOwnerDrawPane(1, &info));
    ASSERT_TRUE(UiTestWaitForSize(bar.GetWxWindow(), wxSize(400, 10), 5000));

    const wxImage shot = UiTestShot("statuspane.png");
    ASSERT_TRUE(shot.IsOk());
    RECT pane;
    bar.GetItemRect(1, &pane);
    const wxPoint at = bar.GetWxWindow()->GetScreenPosition();
    const int left = at.x + pane.left, right = at.x + pane.right, top = at.y + pane.top, bottom = at.y + pane.bottom;
    const int width = right - left, centre = left + width / 2;
    auto red = [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; };
    auto yellow = [](int r, int g, int b) { return r == 255 && g == 255 && b == 0; };
    EXPECT_TRUE(Any(shot, left, top, right, bottom, yellow));
    EXPECT_TRUE(Any(shot, left, top, left + 20, bottom, red)) << "L at the left";
    EXPECT_TRUE(Any(shot, centre - 10, top, centre + 10, bottom, red)) << "C in the middle";
    EXPECT_TRUE(Any(shot, right - 20, top, right, bottom, red)) << "R at the right";
    EXPECT_FALSE(Any(shot, left + 30, top, centre - 30, bottom, red)) << "nothing between";
    EXPECT_FALSE(Any(shot, centre + 30, top, right - 30, bottom, red)) << "nothing between";

    // A text colour that says "not drawn" leaves the pane alone.
    info.m_dwTag = 2;
    info.m_clrText = kPaneNotDrawn;
    ASSERT_TRUE(bar.SetOwnerDrawPane(1, &info));
    const wxImage undrawn = UiTestShot("statuspane-undrawn.png");
    EXPECT_FALSE(Any(undrawn, left, top, right, bottom, red));
}

TEST_F(KitBarsTest, StatusBarWaitsThenShowsProgress)
{
    CNBStatusBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    m_frame->RecalcLayout();
    ASSERT_TRUE(UiTestWaitForSize(bar.GetWxWindow(), wxSize(400, 10), 5000));
    EXPECT_GT(bar.GetAnimation().GetFrameCount(), 1) << "the kit's wait video";
    // The frame's layout put the bar along its bottom edge.
    RECT client;
    m_frame->GetClientRect(&client);
    const wxRect placed = bar.GetWxWindow()->GetRect();
    EXPECT_EQ(placed.y + placed.height, client.bottom);
    EXPECT_EQ(placed.width, client.right);

    char waitText[] = "Открытие базы документов";
    bar.StartWait(waitText);
    RECT pane0;
    bar.GetItemRect(0, &pane0);
    RECT animation;
    ASSERT_TRUE(UiTestRunUntil([&] { return bar.GetAnimation().IsWindowVisible(); }, 5000));
    bar.GetAnimation().GetWindowRect(&animation);
    RECT barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(animation.left - barRect.left, pane0.left);
    EXPECT_EQ(animation.right - animation.left, pane0.right - pane0.left);
    EXPECT_TRUE(bar.GetAnimation().IsPlaying());
    EXPECT_FALSE(bar.GetProgressBar().IsWindowVisible());
    EXPECT_STREQ(bar.GetPaneText(1), "Открытие базы документов");
    UiTestRunFor(250);
    UiTestShot("nbstatusbar-wait.png");

    char progressText[] = "Поиск: 40 из 100";
    bar.ProgressStart(0, 100, progressText);
    bar.ProgressSetPos(40);
    ASSERT_TRUE(UiTestRunUntil([&] { return bar.GetProgressBar().IsWindowVisible(); }, 5000));
    EXPECT_FALSE(bar.GetAnimation().IsWindowVisible());
    EXPECT_STREQ(bar.GetPaneText(1), "Поиск: 40 из 100");
    // The idle message brings the mode's text back.
    bar.SetWindowText(kUiIdleMessage);
    EXPECT_STREQ(bar.GetPaneText(1), "Поиск: 40 из 100");
    bar.SetWindowText("Другое");
    EXPECT_STREQ(bar.GetPaneText(1), "Другое");
    EXPECT_STREQ(bar.GetPaneText(0), "");
    UiTestShot("nbstatusbar-progress.png");

    bar.ProgressClose();
    EXPECT_FALSE(bar.GetProgressBar().IsWindowVisible());
    ASSERT_TRUE(UiTestRunUntil([&] { return bar.GetAnimation().IsWindowVisible(); }, 5000)) << "still waiting";
    EXPECT_FALSE(bar.EndWait());
    EXPECT_FALSE(bar.GetAnimation().IsPlaying());
}

}  // namespace
