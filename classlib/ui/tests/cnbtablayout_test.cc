// The tab view's geometry without a window, as tables: narrowing in
// ascending width with equal shares, scrolling that always shows one tab
// with the buttons' places and states, the strip's height without tabs and
// for vertical tabs, icons and pictures raising the tab height (a
// monochrome icon counting half its mask), the strip, content, status bar
// and progress rectangles for each placement and frame, and the hit test.
// Text extents are given directly: the tab width is extent + 18.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/ui/cnbtablayout.h"
#include "classlib/ui/cnbvtab.h"

namespace {

constexpr int kFont = 13;

CNBTabLayoutIn Input(int width, int height, DWORD style, const std::vector<int>& tabWidths, int first = 0)
{
    CNBTabLayoutIn in;
    in.m_rcClient = RECT{0, 0, width, height};
    in.m_dwStyle = style;
    in.m_nFontHeight = kFont;
    in.m_nFirstVisible = first;
    for (int tabWidth : tabWidths) {
        CNBTabMeasure measure;
        measure.m_nTextWidth = tabWidth - 18;
        in.m_tabs.push_back(measure);
    }
    return in;
}

void ExpectRect(const RECT& actual, const RECT& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(CNBTabLayout, NarrowingSharesWhatIsLeftInAscendingWidth)
{
    struct Case {
        std::vector<int> widths;
        std::vector<int> expected;
        std::vector<BOOL> truncated;
    };
    // Client width 320: 240 pixels of space.
    const Case cases[] = {
        {{50, 100, 300}, {50, 95, 95}, {FALSE, TRUE, TRUE}},
        {{300, 50, 100}, {95, 50, 95}, {TRUE, FALSE, TRUE}},
        {{60, 70, 80}, {60, 70, 80}, {FALSE, FALSE, FALSE}},  // they fit: nothing narrowed
        {{200, 200}, {120, 120}, {TRUE, TRUE}},
    };
    for (const Case& c : cases) {
        const CNBTabLayout layout = CNBLayoutTabs(Input(320, 200, kTabStyleNarrow, c.widths));
        ASSERT_EQ(layout.m_nSpace, 240);
        ASSERT_EQ(layout.m_tabs.size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(layout.m_tabs[i].m_nWidth, c.expected[i]) << "tab " << i << " of " << c.widths.size();
            EXPECT_EQ(layout.m_tabs[i].m_bTruncated, c.truncated[i]) << "tab " << i;
        }
        EXPECT_EQ(layout.m_nVisibleCount, static_cast<int>(c.widths.size()));
    }
}

TEST(CNBTabLayout, ScrollingShowsAtLeastOneTabWithButtonStates)
{
    struct Case {
        int first;
        int visible;
        BOOL prev, next;
    };
    // Space 120, room 80: tabs of 150 never fit even one at a time.
    const Case cases[] = {{0, 1, FALSE, TRUE}, {1, 1, TRUE, TRUE}, {2, 1, TRUE, FALSE}, {7, 1, TRUE, FALSE}};
    for (const Case& c : cases) {
        const CNBTabLayout layout = CNBLayoutTabs(Input(200, 150, kTabStyleScroll, {150, 150, 150}, c.first));
        EXPECT_EQ(layout.m_nFirstVisible, std::min(c.first, 2));
        EXPECT_EQ(layout.m_nVisibleCount, c.visible) << "first " << c.first;
        EXPECT_TRUE(layout.m_bButtons);
        EXPECT_EQ(layout.m_bPrevEnabled, c.prev) << "first " << c.first;
        EXPECT_EQ(layout.m_bNextEnabled, c.next) << "first " << c.first;
        EXPECT_EQ(layout.m_nStripHeight, 27) << "at least 27 with scrolling";
        ExpectRect(layout.m_rcNext, RECT{176, 125, 196, 150}, "next");
        ExpectRect(layout.m_rcPrev, RECT{156, 125, 176, 150}, "previous");
    }
    // Tabs that fit in a space of 320 less 40: as many as fit; all fit: no buttons.
    const CNBTabLayout some = CNBLayoutTabs(Input(400, 150, kTabStyleScroll, {100, 100, 100, 100}));
    EXPECT_EQ(some.m_nVisibleCount, 2);
    EXPECT_TRUE(some.m_bNextEnabled);
    const CNBTabLayout fits = CNBLayoutTabs(Input(400, 150, kTabStyleScroll, {100, 100}, 1));
    EXPECT_FALSE(fits.m_bButtons);
    EXPECT_EQ(fits.m_nFirstVisible, 0);
    EXPECT_EQ(fits.m_nVisibleCount, 2);
    // Narrowing and scrolling together start at the first tab after every layout.
    const CNBTabLayout both =
        CNBLayoutTabs(Input(400, 150, kTabStyleScroll | kTabStyleNarrow, {200, 200, 200, 200}, 2));
    EXPECT_EQ(both.m_nFirstVisible, 0);
}

TEST(CNBTabLayout, StripHeightsAndPictureSizes)
{
    EXPECT_EQ(CNBLayoutTabs(Input(400, 300, kTabStyleNarrow, {})).m_nStripHeight, 4) << "no tabs";
    EXPECT_EQ(CNBLayoutTabs(Input(400, 300, kTabStyleVertical, {60, 80})).m_nStripHeight, 5) << "vertical";
    EXPECT_EQ(CNBLayoutTabs(Input(400, 300, kTabStyleVertical | kTabStyleStatusBar, {60, 80})).m_nStripHeight, 22);
    EXPECT_EQ(CNBLayoutTabs(Input(400, 300, 0, {60})).m_nStripHeight, 0) << "one tab without its style";
    EXPECT_EQ(CNBLayoutTabs(Input(400, 300, kTabStyleOneTab, {60})).m_nStripHeight, 22);

    // A monochrome icon's mask holds two halves; a colour one is the icon's size.
    int width = 0, height = 0;
    CNBVTab::IconSizeFromMask(16, 32, FALSE, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    CNBVTab::IconSizeFromMask(16, 32, TRUE, &width, &height);
    EXPECT_EQ(height, 32);

    // The tallest icon or picture + 2 raises the tab; widths add them.
    CNBTabLayoutIn in = Input(400, 300, kTabStyleNarrow, {60, 60});
    in.m_tabs[0].m_nIconWidth = 16;
    in.m_tabs[0].m_nIconHeight = 16;
    in.m_tabs[1].m_nPictureWidth = 10;
    in.m_tabs[1].m_nPictureHeight = 8;
    const CNBTabLayout layout = CNBLayoutTabs(in);
    EXPECT_EQ(layout.m_nTabHeight, 18);
    EXPECT_EQ(layout.m_nStripHeight, 27);
    EXPECT_EQ(layout.m_tabs[0].m_nWidth, 76);
    EXPECT_EQ(layout.m_tabs[1].m_nWidth, 70);
    EXPECT_EQ(layout.m_tabs[0].m_nHeight, 25);
}

TEST(CNBTabLayout, RectanglesForEachPlacementAndFrame)
{
    struct Case {
        const char* name;
        DWORD style;
        RECT strip, content, status, progress;
    };
    // A 400 x 300 client, two tabs 58 and 78 wide (sum 136), font 13.
    const Case cases[] = {
        {"bottom", kTabStyleNarrow, {0, 278, 350, 300}, {6, 6, 394, 272}, {}, {}},
        {"bottom 3D", kTabStyleNarrow | kTabStyle3D, {0, 280, 350, 300}, {8, 8, 392, 277}, {}, {}},
        {"bottom 3D status", kTabStyleNarrow | kTabStyle3D | kTabStyleStatusBar, {0, 280, 350, 300},
         {8, 8, 392, 277}, {156, 282, 396, 298}, {0, 1, 240, 15}},
        {"bottom status", kTabStyleNarrow | kTabStyleStatusBar, {0, 278, 350, 300}, {6, 6, 394, 272},
         {156, 280, 396, 298}, {0, 2, 240, 16}},
        {"left", kTabStyleVertical, {0, 0, 82, 295}, {84, 6, 394, 290}, {}, {}},
        {"left status", kTabStyleVertical | kTabStyleStatusBar, {0, 0, 82, 278}, {84, 6, 394, 273},
         {156, 280, 396, 298}, {0, 2, 240, 16}},
        {"right", kTabStyleVertical | kTabStyleRight, {318, 0, 400, 295}, {6, 6, 316, 290}, {}, {}},
        {"right 3D", kTabStyleVertical | kTabStyleRight | kTabStyle3D, {318, 0, 400, 295}, {8, 8, 314, 293}, {},
         {}},
    };
    for (const Case& c : cases) {
        const CNBTabLayout layout = CNBLayoutTabs(Input(400, 300, c.style, {58, 78}));
        ExpectRect(layout.m_rcStrip, c.strip, c.name);
        ExpectRect(layout.m_rcContent, c.content, c.name);
        ExpectRect(layout.m_rcStatusBar, c.status, c.name);
        ExpectRect(layout.m_rcProgress, c.progress, c.name);
        if ((c.style & kTabStyleVertical) != 0) {
            EXPECT_EQ(layout.m_tabs[0].m_nWidth, 78) << c.name << ": vertical tabs take the widest width";
        }
    }
}

TEST(CNBTabLayout, HitTestFollowsTheVisibleTabs)
{
    struct Case {
        DWORD style;
        int first;
        POINT point;
        int expected;
        RECT rect;
    };
    const Case cases[] = {
        {kTabStyleNarrow, 0, {20, 290}, 0, {10, 278, 68, 298}},
        {kTabStyleNarrow, 0, {100, 285}, 1, {68, 278, 146, 298}},
        {kTabStyleNarrow, 0, {5, 290}, -1, {}},     // before the first tab
        {kTabStyleNarrow, 0, {200, 290}, -1, {}},   // after the last
        {kTabStyleNarrow, 0, {20, 100}, -1, {}},    // outside the strip
        {kTabStyleNarrow, 0, {20, 299}, -1, {}},    // below the tabs, in the strip
        {kTabStyleVertical, 0, {5, 35}, 1, {0, 30, 78, 50}},
        {kTabStyleVertical | kTabStyleRight, 0, {330, 15}, 0, {318, 10, 396, 30}},
        {kTabStyleVertical, 0, {5, 5}, -1, {}},
    };
    for (const Case& c : cases) {
        const CNBTabLayout layout = CNBLayoutTabs(Input(400, 300, c.style, {58, 78}, c.first));
        RECT rect{};
        const int hit = CNBHitTestTabs(layout, c.style, c.point, &rect);
        EXPECT_EQ(hit, c.expected) << "at " << c.point.x << "," << c.point.y;
        if (hit >= 0)
            ExpectRect(rect, c.rect, "hit tab");
    }
    // Scrolled: the first visible tab starts 10 pixels in.
    const CNBTabLayout scrolled = CNBLayoutTabs(Input(200, 150, kTabStyleScroll, {150, 150, 150}, 1));
    EXPECT_EQ(CNBHitTestTabs(scrolled, kTabStyleScroll, POINT{15, 140}, nullptr), 1);
}

}  // namespace
