// The kit's status bars without a window. ClStatusBar: a pane description
// set again with the same tag and background changes nothing, while a new
// tag, a disabled pane or a pane whose text was replaced takes the new one;
// pane texts split at their first two tabs. CNBStatusBar: the progress
// scale and bar range, clamping, ordered bounds and closing; the nested
// wait list; and what each mode shows.
#include <gtest/gtest.h>

#include <climits>

#include "classlib/ui/clstatusbar.h"
#include "classlib/ui/cnbstatusbar.h"

namespace {

// Fixture for the first test below: it works on a bar with two panes that never gets a window, so
// the checks read only the state the bar keeps for its panes.
class ClStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two entries give panes 0 and 1; index 2, used at the end of the test, lies just past
        // them.
        const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR};
        m_bar.SetIndicators(ids, 2);
    }
    // Only tag, background and text vary between descriptions; the other two colours stay fixed,
    // so a test that needs a different text colour sets it afterwards.
    static SStatusPaneInfo Info(DWORD tag, COLORREF back, const char* text)
    {
        SStatusPaneInfo info;
        info.m_dwTag = tag;
        info.m_clrBack = back;
        info.m_clrTextBack = kPaneTransparent;
        info.m_clrText = kPaneSystemColour;
        info.m_strText = text;
        return info;
    }
    ClStatusBar m_bar;
};

TEST_F(ClStatusBarTest, SameTagAndBackgroundChangeNothing)
{
    SStatusPaneInfo first = Info(7, RGB(1, 2, 3), "first");
    ASSERT_TRUE(m_bar.SetOwnerDrawPane(1, &first));
    // An owner-drawn pane's own text becomes the marker; the description's text is read through
    // GetPaneInfoOf instead.
    EXPECT_STREQ(m_bar.GetPaneText(1), kStatusOwnerDrawMarker);
    EXPECT_TRUE(m_bar.IsPaneOwnerDraw(1));

    // Text and text colour differ here, but tag and background match, so the call still reports
    // success while the stored description stays as it was.
    SStatusPaneInfo sameTag = Info(7, RGB(1, 2, 3), "second");
    sameTag.m_clrText = RGB(255, 0, 0);
    EXPECT_EQ(m_bar.SetOwnerDrawPane(1, &sameTag), 1);
    EXPECT_STREQ(m_bar.GetPaneInfoOf(1)->m_strText, "first");
    EXPECT_EQ(m_bar.GetPaneInfoOf(1)->m_clrText, kPaneSystemColour);

    struct Case {
        const char* what;
        void (*before)(ClStatusBar& bar);
        DWORD tag;
        COLORREF back;
    };
    // The rows build on each other, so their order matters. The first changes only the tag (7 to
    // 8), the second only the background. The last two repeat tag 8 and that same background, so
    // only their before step can make the bar take the new description.
    const Case cases[] = {
        {"new tag", [](ClStatusBar&) {}, 8, RGB(1, 2, 3)},
        {"new background", [](ClStatusBar&) {}, 8, kPaneSystemColour},
        {"disabled pane", [](ClStatusBar& bar) { bar.SetPaneStyle(1, bar.GetPaneStyle(1) | SBPS_DISABLED); }, 8,
         kPaneSystemColour},
        {"text replaced", [](ClStatusBar& bar) { bar.SetPaneText(1, "plain"); }, 8, kPaneSystemColour},
    };
    for (const Case& c : cases) {
        c.before(m_bar);
        SStatusPaneInfo next = Info(c.tag, c.back, c.what);
        EXPECT_TRUE(m_bar.SetOwnerDrawPane(1, &next)) << c.what;
        EXPECT_STREQ(m_bar.GetPaneInfoOf(1)->m_strText, c.what);
        // In the last row SetPaneText had put "plain" in the pane, so finding the marker again
        // shows that it was written anew.
        EXPECT_STREQ(m_bar.GetPaneText(1), kStatusOwnerDrawMarker) << c.what;
        // Taking a description also clears the disabled style, which the third row had set just
        // before the call.
        EXPECT_EQ(m_bar.GetPaneStyle(1) & SBPS_DISABLED, 0u) << c.what;
        EXPECT_TRUE(m_bar.IsPaneOwnerDraw(1)) << c.what;
    }
    // Both refusals return false: a pane index past the end, and a null description for a pane
    // that does exist.
    EXPECT_FALSE(m_bar.SetOwnerDrawPane(2, &first));
    EXPECT_FALSE(m_bar.SetOwnerDrawPane(0, nullptr));
}

TEST(StatusPaneText, SplitsAtTheFirstTwoTabs)
{
    struct Case {
        const char* text;
        const char* left;
        const char* centre;
        const char* right;
    };
    // Parts that the text doesn't supply come out as empty strings, and tabs after the second stay
    // in the right part: "a\tb\tc\td" ends with "c\td".
    const Case cases[] = {
        {"L\tC\tR", "L", "C", "R"}, {"только слева", "только слева", "", ""}, {"\tC", "", "C", ""},
        {"\t\tR", "", "", "R"},     {"a\tb\tc\td", "a", "b", "c\td"},     {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const StatusPaneParts parts = SplitStatusPaneText(c.text);
        EXPECT_STREQ(parts.m_left, c.left) << c.text;
        EXPECT_STREQ(parts.m_centre, c.centre) << c.text;
        EXPECT_STREQ(parts.m_right, c.right) << c.text;
    }
    // An explicit RGB value comes back unchanged, whatever system colour is passed beside it.
    EXPECT_EQ(StatusPaneColour(RGB(9, 8, 7), COLOR_BTNFACE), RGB(9, 8, 7));
}

TEST(CNBStatusBarState, ProgressScaleRangeAndClamping)
{
    struct Case {
        LONG lower, upper;
        LONG wantLower, wantUpper, wantScale;
        int wantBarUpper;
        LONG setPos, wantPos;
        int wantBarPos;
    };
    // The wanted scales equal span / 65535 + 1 in whole numbers, and the bar's upper end is span /
    // scale. 200000 gives 3 + 1 = 4 and 50000; 65534 still gives 1, while 65535 already gives 2
    // and 32767. Bounds given as 10, 5 are put in order first.
    const Case cases[] = {
        {0, 200000, 0, 200000, 4, 50000, 300000, 200000, 50000},
        {0, 200000, 0, 200000, 4, 50000, 100001, 100001, 25000},
        {10, 5, 5, 10, 1, 5, 7, 7, 2},
        {0, 65534, 0, 65534, 1, 65534, -3, 0, 0},
        {0, 65535, 0, 65535, 2, 32767, 65535, 65535, 32767},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 65538, 65534, INT_MAX, INT_MAX, 65534},  // 64-bit span
    };
    for (const Case& c : cases) {
        // A new bar for each row, so the previous position returned by ProgressSetPos is the row's
        // lower bound.
        CNBStatusBar bar;
        bar.ProgressStart(c.lower, c.upper, nullptr);
        LONG lower = 0, upper = 0;
        bar.GetProgressRange(lower, upper);
        EXPECT_EQ(lower, c.wantLower) << c.lower << ".." << c.upper;
        EXPECT_EQ(upper, c.wantUpper) << c.lower << ".." << c.upper;
        EXPECT_EQ(bar.GetScale(), c.wantScale) << c.lower << ".." << c.upper;
        // Starting from -1 makes the checks fail if GetRange leaves its outputs untouched.
        int barLower = -1, barUpper = -1;
        bar.GetProgressBar().GetRange(barLower, barUpper);
        EXPECT_EQ(barLower, 0);
        EXPECT_EQ(barUpper, c.wantBarUpper) << c.lower << ".." << c.upper;
        EXPECT_EQ(bar.GetProgressPos(), c.wantLower);
        EXPECT_EQ(bar.ProgressSetPos(c.setPos), c.wantLower) << "the previous position";
        EXPECT_EQ(bar.GetProgressPos(), c.wantPos) << c.setPos;
        // The bar holds the distance from the lower bound divided by the scale: 100001 / 4 gives
        // 25000, and 7 in the range 5 to 10 gives 2.
        EXPECT_EQ(bar.GetProgressBar().GetPos(), c.wantBarPos) << c.setPos;
    }
}

TEST(CNBStatusBarState, ProgressOnlyInProgressMode)
{
    CNBStatusBar bar;
    EXPECT_EQ(bar.ProgressSetPos(5), 0);
    EXPECT_FALSE(bar.IsProgress());
    char text[] = "Поиск";
    bar.ProgressStart(100, 200, text);
    EXPECT_TRUE(bar.IsProgress());
    // Like ProgressSetPos, the offset call returns the position before the move: 100 here, then
    // 130 on the next line.
    EXPECT_EQ(bar.ProgressOffsetPos(30), 100);
    EXPECT_EQ(bar.ProgressOffsetPos(INT_MAX), 130);  // clamped, no overflow
    EXPECT_EQ(bar.GetProgressPos(), 200);
    EXPECT_STREQ(bar.GetPaneText(1), "Поиск");
    bar.ProgressClose();
    EXPECT_FALSE(bar.IsProgress());
    EXPECT_EQ(bar.GetMode(), 0u);
    EXPECT_EQ(bar.GetScale(), 1);
    EXPECT_STREQ(bar.GetPaneText(1), "");
    // 150 lies inside the range just closed, yet the call returns 0 as it did before
    // ProgressStart.
    EXPECT_EQ(bar.ProgressSetPos(150), 0);
}

TEST(CNBStatusBarState, WaitsNest)
{
    CNBStatusBar bar;
    EXPECT_FALSE(bar.EndWait());  // an empty list
    char first[] = "Открытие базы";
    EXPECT_TRUE(bar.StartWait(first));
    // A wait without text still counts as a level, and it blanks the pane while it is the
    // innermost one.
    EXPECT_TRUE(bar.StartWait(nullptr));
    EXPECT_TRUE(bar.IsWait());
    EXPECT_STREQ(bar.GetPaneText(1), "");
    // The result tells whether an outer wait remains, not whether one was ended: true here, then
    // false below when the last wait goes, the same answer as for an empty list.
    EXPECT_TRUE(bar.EndWait());
    EXPECT_STREQ(bar.GetPaneText(1), "Открытие базы");
    EXPECT_EQ(bar.GetMode(), static_cast<UINT>(CNBStatusBar::kWaiting));
    EXPECT_FALSE(bar.EndWait());
    EXPECT_FALSE(bar.IsWait());
    EXPECT_EQ(bar.GetMode(), 0u);
    EXPECT_STREQ(bar.GetPaneText(1), "");
}

TEST(CNBStatusBarState, ProgressShowsOverWaiting)
{
    // The newest wait stands at the front of the list, and its text is the one shown.
    const std::list<CString> waits = {CString("новое"), CString("старое")};
    struct Case {
        UINT mode;
        const char* progressText;
        bool animation, progress, setsPane1;
        const char* pane1;
    };
    // Progress text wins, and an empty one falls back to the newest wait only if the waiting bit
    // is set; with progress alone the pane is blanked although the list has entries. Animation
    // needs waiting without progress. In mode 0 pane 1 isn't set at all.
    const Case cases[] = {
        {0, "", false, false, false, ""},
        {CNBStatusBar::kWaiting, "", true, false, true, "новое"},
        {CNBStatusBar::kProgress, "", false, true, true, ""},
        {CNBStatusBar::kProgress, "идёт", false, true, true, "идёт"},
        {CNBStatusBar::kWaiting | CNBStatusBar::kProgress, "", false, true, true, "новое"},
        {CNBStatusBar::kWaiting | CNBStatusBar::kProgress, "идёт", false, true, true, "идёт"},
    };
    for (const Case& c : cases) {
        const NBStatusDisplay display = NBStatusDisplayFor(c.mode, c.progressText, waits);
        EXPECT_EQ(display.m_animation, c.animation) << c.mode;
        EXPECT_EQ(display.m_progress, c.progress) << c.mode;
        EXPECT_EQ(display.m_setsPane1, c.setsPane1) << c.mode;
        EXPECT_STREQ(display.m_pane1, c.pane1) << c.mode << " " << c.progressText;
    }
}

}  // namespace
