// The progress bar's and the status bar's state without a window: the
// bar clamps positions to its range, wraps StepIt past the upper bound,
// reads the 16-bit range as unsigned words and never overflows near the
// ends of the 32-bit range; the status bar's panes are laid out from their
// widths with the stretching panes sharing the room left, and keep their
// ids, styles, texts and owner drawing before any window exists.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/ui/uiprogress.h"
#include "platform/ui/uistatusbar.h"

namespace {

TEST(UiProgressState, PositionsFollowTheRange)
{
    struct Case {
        int lower, upper, step;
        int setPos, wantPos;
        int stepIts, wantAfterSteps;
    };
    const Case cases[] = {
        {0, 100, 10, 50, 50, 1, 60},
        {0, 100, 10, 150, 100, 0, 100},
        {0, 100, 10, -5, 0, 0, 0},
        {0, 100, 30, 90, 90, 1, 20},  // 120 starts over: 0 + 120 mod 100
        {10, 10, 5, 99, 10, 2, 10},   // equal bounds: no division, the bound
        {INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, -1},  // 64-bit: (2^32 - 2 + 2^31) mod (2^32 - 1)
    };
    for (const Case& c : cases) {
        CProgressCtrl bar;
        bar.SetRange32(c.lower, c.upper);
        bar.SetStep(c.step);
        bar.SetPos(c.setPos);
        EXPECT_EQ(bar.GetPos(), c.wantPos) << c.lower << ".." << c.upper << " pos " << c.setPos;
        for (int i = 0; i < c.stepIts; ++i)
            bar.StepIt();
        EXPECT_EQ(bar.GetPos(), c.wantAfterSteps) << c.lower << ".." << c.upper << " step " << c.step;
    }
}

TEST(UiProgressState, OperationsAnswerThePreviousValue)
{
    CProgressCtrl bar;
    bar.SetRange32(0, 1000);
    EXPECT_EQ(bar.SetPos(300), 0);
    EXPECT_EQ(bar.OffsetPos(INT_MAX), 300);  // clamped, no overflow
    EXPECT_EQ(bar.GetPos(), 1000);
    EXPECT_EQ(bar.SetStep(7), 10);
    EXPECT_EQ(bar.StepIt(), 1000);
}

TEST(UiProgressState, SixteenBitRangeIsUnsigned)
{
    CProgressCtrl bar;
    bar.SetRange(0, static_cast<short>(50000));
    int lower = -1, upper = -1;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 50000);
}

TEST(UiStatusPanes, StretchingPanesShareTheRoomLeft)
{
    struct Case {
        std::vector<int> widths;
        std::vector<UINT> styles;
        int width;
        std::vector<LONG> lefts, rights;
    };
    const Case cases[] = {
        {{100, 0, 30}, {0, SBPS_STRETCH, 0}, 300, {0, 102, 270}, {100, 268, 300}},
        {{10, 0, 0}, {SBPS_STRETCH, 0, SBPS_STRETCH}, 25, {0, 17, 19}, {15, 17, 25}},  // 11 left: 5 and 6
        {{100, 0}, {0, SBPS_STRETCH}, 50, {0, 102}, {100, 102}},  // no room left: nothing added
        {{}, {}, 200, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> rects = StatusPaneRects(c.widths, c.styles, c.width, 20);
        ASSERT_EQ(rects.size(), c.lefts.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left, c.lefts[i]) << "pane " << i << " of width " << c.width;
            EXPECT_EQ(rects[i].right, c.rights[i]) << "pane " << i << " of width " << c.width;
            EXPECT_EQ(rects[i].bottom, 20);
        }
    }
}

TEST(UiStatusPanes, PanesLiveInTheObject)
{
    const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    CStatusBar bar;
    ASSERT_TRUE(bar.SetIndicators(ids, 4));
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 3);
    EXPECT_EQ(bar.CommandToIndex(12345), -1);
    EXPECT_STREQ(bar.GetPaneText(2), "CAP");
    bar.SetPaneInfo(1, ID_SEPARATOR, SBPS_STRETCH, 0);
    UINT id = 1, style = 0;
    int width = -1;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, ID_SEPARATOR);
    EXPECT_EQ(style, SBPS_STRETCH);
    EXPECT_EQ(width, 0);

    EXPECT_TRUE(bar.SetPaneText(1, "text"));
    EXPECT_TRUE(bar.SetPaneOwnerDraw(1, 1));
    EXPECT_TRUE(bar.IsPaneOwnerDraw(1));
    EXPECT_TRUE(bar.SetPaneText(1, "text"));  // the same text keeps the owner drawing
    EXPECT_TRUE(bar.IsPaneOwnerDraw(1));
    EXPECT_TRUE(bar.SetPaneText(1, "other"));
    EXPECT_FALSE(bar.IsPaneOwnerDraw(1));
    EXPECT_FALSE(bar.SetPaneText(4, "beyond"));
    EXPECT_FALSE(bar.SetPaneOwnerDraw(-1, 0));
}

}  // namespace
