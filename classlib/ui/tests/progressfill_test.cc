// The self-painted progress bar without a window: the fill and its edge
// for positions in and beyond the range, equal bounds (once a division by
// zero) and bounds at the ends of the 32-bit range (once an overflow, seen
// by the sanitizer build); which part is repainted for a new edge; the
// text invalidating the bar only when it changes; and the progress slots
// acting on the bar while SetText and Close do nothing.
#include <gtest/gtest.h>

#include <climits>

#include "classlib/ui/clprogressctrl.h"
#include "classlib/ui/progressfill.h"

namespace {

TEST(ProgressFill, EdgeOfTheFilledPart)
{
    struct Case {
        int pos, lower, upper;
        int64_t filled;
        int edge;  // of a bar 200 pixels wide from x = 10
    };
    const Case cases[] = {
        {100, 0, 100, 100, 210},  // the upper bound fills the bar
        {101, 0, 100, 1, 12},     // beyond it starts over: 1 per cent
        {0, 0, 100, 0, 10},
        {50, 0, 100, 50, 110},
        {-7, 0, 100, 0, 10},
        {250, 0, 100, 50, 110},
        {5, 5, 5, 0, 210},  // equal bounds: the whole bar, no division
        {3, 9, 2, 0, 210},  // a negative span too
        {0, INT_MIN, INT_MAX, 2147483648LL, 110},
        {INT_MAX, INT_MIN, INT_MAX, 4294967295LL, 210},
        {INT_MIN, INT_MIN, INT_MAX, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressFilled(c.pos, c.lower, c.upper), c.filled) << c.pos << " in " << c.lower << ".." << c.upper;
        EXPECT_EQ(ProgressEdge(10, 200, c.pos, c.lower, c.upper), c.edge) << c.pos << " in " << c.lower << ".." << c.upper;
    }
}

TEST(ProgressFill, OnlyTheStripBetweenTheEdgesIsRepainted)
{
    struct Case {
        int last, edge;
        ProgressRepaint::Kind kind;
        int from, to;
    };
    const Case cases[] = {
        {40, 40, ProgressRepaint::kNothing, 0, 0},
        {-1, 40, ProgressRepaint::kWhole, 0, 0},
        {40, 70, ProgressRepaint::kStrip, 40, 70},
        {70, 40, ProgressRepaint::kStrip, 40, 70},
    };
    for (const Case& c : cases) {
        const ProgressRepaint repaint = ProgressRepaintFor(c.last, c.edge);
        EXPECT_EQ(repaint.m_kind, c.kind) << c.last << " -> " << c.edge;
        if (c.kind == ProgressRepaint::kStrip) {
            EXPECT_EQ(repaint.m_from, c.from);
            EXPECT_EQ(repaint.m_to, c.to);
        }
    }
}

TEST(ClProgressCtrlState, SameTextTwiceInvalidatesOnce)
{
    ClProgressCtrl bar;
    EXPECT_EQ(bar.GetLastEdge(), -1);
    bar.SetText("Чтение");
    bar.SetText("Чтение");
    EXPECT_EQ(bar.TestWholeInvalidations(), 1);
    bar.SetText(nullptr);
    bar.SetText("");
    EXPECT_EQ(bar.TestWholeInvalidations(), 2);
    EXPECT_STREQ(bar.GetText(), "");
}

TEST(ClProgressCtrlState, ProgressSlotsActOnTheBar)
{
    ClProgressCtrl bar;
    ISrvProgressNotify* notify = nullptr;
    ASSERT_EQ(bar.ExternalQueryInterface(&IID_ISrvProgressNotify, reinterpret_cast<void**>(&notify)), S_OK);
    EXPECT_EQ(notify->SetRange(10, 60), 0);
    EXPECT_EQ(notify->SetPos(30), 0);
    EXPECT_EQ(notify->OffsetPos(5), 0);
    EXPECT_EQ(notify->GetPos(), 35);
    EXPECT_EQ(notify->SetStep(20), 0);
    EXPECT_EQ(notify->StepIt(), 0);
    EXPECT_EQ(notify->GetPos(), 55);
    int lower = 0, upper = 0;
    EXPECT_EQ(notify->GetRange(&lower, &upper), 0);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 60);
    EXPECT_EQ(notify->SetText("ignored", 0), 0);
    EXPECT_EQ(notify->Close(0), 0);
    EXPECT_STREQ(bar.GetText(), "");
    EXPECT_EQ(bar.GetPos(), 55);
    notify->Release();
}

}  // namespace
