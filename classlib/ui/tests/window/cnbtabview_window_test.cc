// The tab view on a display (run under xvfb-run; skipped without one),
// each placement with a screenshot whose pixels are checked: tabs along
// the bottom with the status bar and a progress bar beside them, where a
// click on a tab shows its window and a posted switch arrives; tabs down
// the left and down the right side; a scrolled strip whose two buttons
// move the first visible tab and are enabled as tabs lie beyond; a
// truncated tab's tooltip following the mouse; and a drag's effects over
// the tabs. The tabs' windows are coloured panels so that the content
// shows which one is current.
#include <gtest/gtest.h>

#include <string>

#include <wx/image.h>
#include <wx/window.h>

#include "classlib/ui/cnbtabview.h"
#include "classlib/ui/cnbvtab.h"
#include "classlib/ui/kitresources.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiframe.h"

namespace {

const wxColour kPanelColours[] = {wxColour(40, 160, 60), wxColour(200, 120, 30), wxColour(150, 40, 150),
                                  wxColour(30, 140, 190), wxColour(190, 190, 40), wxColour(120, 120, 120)};

class TabViewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Закладки", WS_OVERLAPPEDWINDOW, RECT{20, 20, 620, 420}));
        m_frameWindow = m_frame->m_hWnd;
    }
    void TearDown() override
    {
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    // A view with tabs of the given titles, each with a coloured panel.
    CNBTabView* MakeView(DWORD style, const std::vector<const char*>& titles)
    {
        auto* view = new CNBTabView;
        view->SetStyle(style);
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, m_frame,
                          AFX_IDW_PANE_FIRST)) {
            return nullptr;
        }
        for (size_t i = 0; i < titles.size(); ++i) {
            view->AddTab(titles[i]);
            auto* panel = new CWnd;
            panel->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, view, 200 + static_cast<UINT>(i));
            panel->GetWxWindow()->SetBackgroundColour(kPanelColours[i % 6]);
            view->SetWindowInTab(static_cast<int>(i), panel);
        }
        m_frame->ShowWindow(SW_SHOW);
        m_frame->RecalcLayout();
        UiTestWaitForSize(view->GetWxWindow(), wxSize(500, 300), 5000);
        view->SetCurBookMark(0, FALSE);
        return view;
    }
    // Whether the view's rectangle rect, the view being at at on the screen,
    // has a pixel that pred accepts.
    static bool Any(const wxImage& image, const RECT& rect, wxPoint at, const std::function<bool(int, int, int)>& pred)
    {
        return UiTestAnyPixel(image, wxRect(at.x + rect.left, at.y + rect.top, rect.right - rect.left, rect.bottom - rect.top),
                              pred);
    }
    static bool IsColour(const wxImage& image, wxPoint at, const wxColour& colour)
    {
        return image.GetRed(at.x, at.y) == colour.Red() && image.GetGreen(at.x, at.y) == colour.Green() &&
               image.GetBlue(at.x, at.y) == colour.Blue();
    }
    static bool Blue(int r, int g, int b) { return r < 60 && g < 60 && b > 200; }
    static wxPoint Centre(const RECT& rect) { return wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }
    static RECT TabRect(CNBTabView* view, int index)
    {
        RECT rect{};
        CNBTabRect(view->GetLayout(), view->GetStyle(), index, &rect);
        return rect;
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
};

bool TabViewWindowTest::s_ready = false;

TEST_F(TabViewWindowTest, BottomTabsWithStatusAndProgressSwitchOnClick)
{
    CNBTabView* view = MakeView(kTabStyleDefault, {"Документы", "Поиск", "Закладки"});
    ASSERT_NE(view, nullptr);
    ISrvProgressNotify* progress = view->GetProgressNotify();
    ASSERT_NE(progress, nullptr);
    progress->SetRange(0, 100);
    progress->SetPos(40);
    view->ShowProgressBar(TRUE);
    ASSERT_TRUE(UiTestRunUntil([&] { return view->GetProgressBar().IsWindowVisible(); }, 5000));
    // The status bar sits right of the tabs, the progress bar inside it.
    EXPECT_TRUE(view->GetStatusBar().IsWindowVisible());
    const wxRect status = view->GetStatusBar().GetWxWindow()->GetRect();
    EXPECT_EQ(status.x, view->GetLayout().m_rcStatusBar.left);
    EXPECT_EQ(status.y, view->GetLayout().m_rcStatusBar.top);
    EXPECT_EQ(view->GetProgressBar().GetWxWindow()->GetSize().y, 14);
    EXPECT_TRUE(view->GetTab(0)->m_pWnd->IsWindowVisible());
    EXPECT_FALSE(view->GetTab(1)->m_pWnd->IsWindowVisible());

    const wxImage shot = UiTestShot("tabview-bottom.png");
    ASSERT_TRUE(shot.IsOk());
    const wxPoint at = view->GetWxWindow()->GetScreenPosition();
    EXPECT_TRUE(IsColour(shot, at + Centre(view->GetLayout().m_rcContent), kPanelColours[0]));
    EXPECT_TRUE(Any(shot, TabRect(view, 0), at, Blue)) << "the current title is blue";
    EXPECT_FALSE(Any(shot, TabRect(view, 1), at, Blue));
    const wxPoint bar = view->GetProgressBar().GetWxWindow()->GetScreenPosition();
    EXPECT_TRUE(IsColour(shot, bar + wxPoint(3, 3), wxColour(0, 0, 255))) << "the progress bar's fill";

    // A click on the second tab shows its window.
    UiTestMouse(view->GetWxWindow(), wxEVT_LEFT_DOWN, Centre(TabRect(view, 1)));
    UiTestMouse(view->GetWxWindow(), wxEVT_LEFT_UP, Centre(TabRect(view, 1)));
    EXPECT_EQ(view->GetCurTabNum(), 1);
    ASSERT_TRUE(UiTestRunUntil([&] { return view->GetTab(1)->m_pWnd->IsWindowVisible(); }, 5000));
    EXPECT_FALSE(view->GetTab(0)->m_pWnd->IsWindowVisible());
    const wxImage clicked = UiTestShot("tabview-bottom-clicked.png");
    EXPECT_TRUE(IsColour(clicked, at + Centre(view->GetLayout().m_rcContent), kPanelColours[1]));
    EXPECT_TRUE(Any(clicked, TabRect(view, 1), at, Blue));

    // A posted switch arrives through the message loop.
    view->PostSetCurBookMark(2, FALSE);
    EXPECT_EQ(view->GetCurTabNum(), 1);
    ASSERT_TRUE(UiTestRunUntil([&] { return view->GetCurTabNum() == 2; }, 5000));
}

TEST_F(TabViewWindowTest, VerticalTabsOnEitherSide)
{
    struct Case {
        const char* shot;
        DWORD style;
    };
    const Case cases[] = {{"tabview-left.png", kTabStyleVertical | kTabStyleOneTab},
                          {"tabview-right.png", kTabStyleVertical | kTabStyleRight | kTabStyleOneTab}};
    for (const Case& c : cases) {
        CNBTabView* view = MakeView(c.style, {"Оглавление", "Текст", "Атрибуты"});
        ASSERT_NE(view, nullptr);
        view->SetCurBookMark(1, FALSE);
        EXPECT_FALSE(view->GetStatusBar().IsWindowVisible());
        const RECT strip = view->GetLayout().m_rcStrip;
        RECT client;
        view->GetClientRect(&client);
        if ((c.style & kTabStyleRight) != 0)
            EXPECT_EQ(strip.right, client.right) << c.shot;
        else
            EXPECT_EQ(strip.left, client.left) << c.shot;
        const wxImage shot = UiTestShot(c.shot);
        ASSERT_TRUE(shot.IsOk());
        const wxPoint at = view->GetWxWindow()->GetScreenPosition();
        EXPECT_TRUE(IsColour(shot, at + Centre(view->GetLayout().m_rcContent), kPanelColours[1])) << c.shot;
        RECT current = TabRect(view, 1);
        const int outwards = (c.style & kTabStyleRight) != 0 ? 4 : -4;
        current.left += outwards;
        current.right += outwards;
        EXPECT_TRUE(Any(shot, current, at, Blue)) << c.shot;
        EXPECT_FALSE(Any(shot, TabRect(view, 0), at, Blue)) << c.shot;
        view->DestroyWindow();
        UiTestRunFor(20);
    }
}

TEST_F(TabViewWindowTest, ScrolledStripWithBothButtons)
{
    CNBTabView* view = MakeView(kTabStyleScroll | kTabStyleOneTab,
                                {"Первая вкладка", "Вторая вкладка", "Третья вкладка", "Четвёртая вкладка",
                                 "Пятая вкладка", "Шестая вкладка"});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNextButton(), nullptr);
    ASSERT_NE(view->GetPrevButton(), nullptr);
    EXPECT_LT(view->GetVisibleTabCount(), 6);
    EXPECT_TRUE(view->GetNextButton()->GetWxWindow()->IsEnabled());
    EXPECT_FALSE(view->GetPrevButton()->GetWxWindow()->IsEnabled());

    // The next button scrolls by one tab; then both are enabled.
    wxWindow* next = view->GetNextButton()->GetWxWindow();
    UiTestMouse(next, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    UiTestMouse(next, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(view->GetFirstVisibleTab(), 1);
    EXPECT_TRUE(view->GetPrevButton()->GetWxWindow()->IsEnabled());
    EXPECT_TRUE(view->GetNextButton()->GetWxWindow()->IsEnabled());
    const wxRect placed = next->GetRect();
    RECT client;
    view->GetClientRect(&client);
    EXPECT_EQ(placed.x, client.right - 24);
    EXPECT_EQ(placed.width, 20);

    const wxImage shot = UiTestShot("tabview-scrolled.png");
    ASSERT_TRUE(shot.IsOk());
    // The first visible tab is the second, 10 pixels into the strip.
    EXPECT_EQ(TabRect(view, 1).left, view->GetLayout().m_rcStrip.left + kTabFirstOffset);
    const wxPoint onNext = next->GetScreenPosition() + wxPoint(10, 12);
    EXPECT_TRUE(shot.GetRed(onNext.x, onNext.y) < 60) << "the next button's arrow";

    // The previous button scrolls back.
    wxWindow* prev = view->GetPrevButton()->GetWxWindow();
    UiTestMouse(prev, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    UiTestMouse(prev, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(view->GetFirstVisibleTab(), 0);
    EXPECT_FALSE(view->GetPrevButton()->GetWxWindow()->IsEnabled());
}

TEST_F(TabViewWindowTest, TruncatedTabsHaveTheirTitleAsTooltip)
{
    CNBTabView* view = MakeView(kTabStyleNarrow | kTabStyleOneTab,
                                {"Короткая", "Очень длинное название вкладки, которое не поместится",
                                 "Ещё одно очень длинное название вкладки для проверки"});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetTab(1)->m_bTruncated);
    ASSERT_FALSE(view->GetTab(0)->m_bTruncated);
    UiTestMouse(view->GetWxWindow(), wxEVT_MOTION, Centre(TabRect(view, 1)));
    EXPECT_EQ(view->GetToolTip().GetCurrentId(), 2u);
    EXPECT_STREQ(view->GetToolTip().GetCurrentText(), "Очень длинное название вкладки, которое не поместится");
    ASSERT_NE(view->GetWxWindow()->GetToolTip(), nullptr);
    UiTestMouse(view->GetWxWindow(), wxEVT_MOTION, Centre(TabRect(view, 0)));
    EXPECT_EQ(view->GetToolTip().GetCurrentId(), 0u);
    EXPECT_EQ(view->GetWxWindow()->GetToolTip(), nullptr);
}

TEST_F(TabViewWindowTest, PicturesIconsAndFontsSizeTheTabs)
{
    CNBTabView* view = MakeView(kTabStyleNarrow | kTabStyleOneTab, {"Первая", "Вторая"});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SetStyle(kTabStyleNarrow | kTabStyleOneTab | kTabStyleStatusBar), kTabStyleNarrow | kTabStyleOneTab);
    const int plainHeight = view->GetLayout().m_nTabHeight;
    const int plainWidth = view->GetTab(0)->m_nTabWidth;

    // A picture from the kit's resources (20 x 25): a private copy, and the tab grows.
    SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
    EXPECT_EQ(view->AddTab("С картинкой", 29190, nullptr, nullptr), 3);
    CNBVTab* pictured = view->GetTab(2);
    EXPECT_EQ(pictured->m_nPictureWidth, 20);
    EXPECT_EQ(pictured->m_nPictureHeight, 25);
    EXPECT_EQ(view->GetLayout().m_nTabHeight, std::max(plainHeight, 27));
    const int withPicture = pictured->m_nTabWidth;
    // A bitmap that cannot be read: FALSE and no picture.
    CBitmap empty;
    EXPECT_FALSE(pictured->SetPicture(&empty, nullptr));
    EXPECT_EQ(pictured->m_nTabWidth, withPicture - 20);
    EXPECT_EQ(pictured->m_nPictureWidth, 0);
    EXPECT_EQ(pictured->m_nPictureHeight, 0);
    EXPECT_EQ(view->GetLayout().m_nTabHeight, plainHeight);

    // An icon: a copy of its own, its size in the tab's width.
    HICON icon = UiModuleIcon(SfcKitResourceModule(), "29463");
    ASSERT_NE(icon, nullptr);
    view->GetTab(0)->SetIcon(icon);
    UiIconDestroy(icon);
    EXPECT_NE(view->GetTab(0)->m_hIcon, nullptr);
    EXPECT_EQ(view->GetTab(0)->m_nIconWidth, 16);
    EXPECT_EQ(view->GetTab(0)->m_nIconHeight, 16);
    EXPECT_EQ(view->GetTab(0)->m_nTabWidth, plainWidth + 16);

    // A larger tab font lays out taller tabs; an empty one is refused.
    CFont big;
    ASSERT_TRUE(big.CreateFrom(wxFont(wxFontInfo(24))));
    EXPECT_TRUE(view->SetTabFont(&big));
    EXPECT_GT(view->GetLayout().m_nTabHeight, plainHeight);
    CFont none;
    EXPECT_FALSE(view->SetTabFont(&none));
    EXPECT_GT(view->GetLayout().m_nTabHeight, plainHeight);
    UiTestShot("tabview-pictures.png");
}

TEST_F(TabViewWindowTest, DragOverTheTabs)
{
    CNBTabView* view = MakeView(kTabStyleDefault, {"Документы", "Поиск", "Закладки"});
    ASSERT_NE(view, nullptr);
    const CPoint onSecond(Centre(TabRect(view, 1)).x, Centre(TabRect(view, 1)).y);
    const CPoint onFirst(Centre(TabRect(view, 0)).x, Centre(TabRect(view, 0)).y);
    const CPoint offTabs(Centre(view->GetLayout().m_rcContent).x, Centre(view->GetLayout().m_rcContent).y);
    struct Case {
        CPoint point;
        DWORD keys;
        DROPEFFECT effect;
        int pending;
    };
    const Case cases[] = {
        {onSecond, 0, DROPEFFECT_MOVE, 1},
        {onSecond, MK_CONTROL, DROPEFFECT_COPY, 1},
        {onFirst, MK_CONTROL, DROPEFFECT_COPY, 1},  // the current tab: nothing new pending
        {offTabs, 0, DROPEFFECT_NONE, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view->OnDragOver(nullptr, c.keys, c.point), c.effect);
        EXPECT_EQ(view->GetPendingSwitch(), c.pending);
    }
    EXPECT_EQ(view->OnDragEnter(nullptr, 0, onSecond), DROPEFFECT_MOVE);
    view->OnDragLeave();
    EXPECT_EQ(view->GetPendingSwitch(), -1);
    EXPECT_EQ(view->GetCurTabNum(), 0);
}

}  // namespace
