// Rows that fit, the top row, the scroll bars and scrolling, on a fake
// window 200 x 300 whose vertical bar takes 16 px of its width. The mixed
// list has 50 rows 28, 44 and 60 px high in turn (one to three lines), so
// 7 rows fit from row 0, 6 from row 1 and 6 from the end.
#include <gtest/gtest.h>

#include "guiobjects/tests/fakeshifttree.h"

namespace {

void AddMixedRows(CFakeShiftTree& tree, int count)
{
    const char* texts[] = {"a", "a\nb", "a\nb\nc"};
    for (int i = 0; i < count; ++i)
        tree.AddRows({texts[i % 3]});
}

TEST(ShiftScroll, VerticalBarFromTheRowsThatFitFromTheEnd)
{
    CFakeShiftTree tree;
    AddMixedRows(tree, 50);
    tree.UpdateScrollBars(true);
    const CNBScrollBar& bar = tree.GetScrollBar(SB_VERT);
    EXPECT_EQ(bar.m_min, 0);
    EXPECT_EQ(bar.m_max, 50);
    EXPECT_EQ(bar.m_page, 7);
    EXPECT_EQ(bar.m_pos, 0);
    EXPECT_EQ(tree.GetVisibleCount(), 7);
    EXPECT_FALSE(tree.GetScrollBar(SB_HORZ).IsShown());

    bool allFit = true;
    EXPECT_EQ(tree.CountRowsThatFit(CNBFitFrom::kLastBackwards, &allFit), 6);
    EXPECT_FALSE(allFit);
    EXPECT_EQ(tree.CountRowsThatFit(CNBFitFrom::kFirstForwards, &allFit), 7);
}

TEST(ShiftScroll, BarLeavesWhenAllRowsFit)
{
    CFakeShiftTree tree;
    AddMixedRows(tree, 12);
    tree.UpdateScrollBars(true);
    ASSERT_TRUE(tree.GetScrollBar(SB_VERT).IsShown());
    ASSERT_TRUE(tree.SetTopIndex(5, true));
    EXPECT_EQ(tree.GetTopIndex(), 5);

    // Taller window: every row fits, the bar goes, the top returns to 0 and
    // the strip the bar left is repainted (from 2 px left of its edge).
    tree.m_height = 1000;
    tree.m_invalidated.clear();
    tree.UpdateScrollBars(true);
    EXPECT_FALSE(tree.GetScrollBar(SB_VERT).IsShown());
    EXPECT_EQ(tree.GetTopIndex(), 0);
    EXPECT_EQ(tree.GetVisibleCount(), 12);
    ASSERT_FALSE(tree.m_invalidated.empty());
    const RECT strip = tree.m_invalidated.front();
    EXPECT_EQ(strip.left, 200 - 16 - 2);
    EXPECT_EQ(strip.right, 200);
}

TEST(ShiftScroll, NarrowWindowScrollsSideways)
{
    CFakeShiftTree tree(120, 300);
    tree.AddRows({"one", "two"});
    tree.UpdateScrollBars(true);
    const CNBScrollBar& bar = tree.GetScrollBar(SB_HORZ);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_EQ(bar.m_min, 0);
    EXPECT_EQ(bar.m_max, 150);
    EXPECT_EQ(bar.m_page, 120);
    EXPECT_EQ(tree.GetHorzOffset(), 0);

    // Limit = 150 - 120 + 1 = 31.
    struct Step {
        UINT code;
        int offset;
    };
    const Step steps[] = {
        {SB_LINERIGHT, 5}, {SB_LINERIGHT, 10}, {SB_RIGHT, 31}, {SB_LINERIGHT, 31},
        {SB_PAGELEFT, 0}, {SB_PAGERIGHT, 31}, {SB_LINELEFT, 26}, {SB_LEFT, 0},
    };
    for (const Step& step : steps) {
        tree.OnHScroll(step.code, 0);
        EXPECT_EQ(tree.GetHorzOffset(), step.offset) << step.code;
    }
    tree.OnHScroll(SB_THUMBTRACK, 4);
    tree.OnHScroll(SB_LINELEFT, 0);
    EXPECT_EQ(tree.GetHorzOffset(), 0);  // 4 or less goes to 0
    EXPECT_EQ(tree.RowLeft(0), 5);

    tree.OnHScroll(SB_THUMBTRACK, 20);
    EXPECT_EQ(tree.RowLeft(0), 5 - 20);
    tree.m_width = 400;
    tree.UpdateScrollBars(true);
    EXPECT_FALSE(tree.GetScrollBar(SB_HORZ).IsShown());
    EXPECT_EQ(tree.GetHorzOffset(), 0);
}

TEST(ShiftScroll, PagesOverMixedHeights)
{
    CFakeShiftTree tree;
    AddMixedRows(tree, 50);
    tree.UpdateScrollBars(true);
    struct Step {
        UINT code;
        int top;
        int visible;
    };
    const Step steps[] = {
        {SB_PAGEDOWN, 6, 7},
        {SB_PAGEDOWN, 12, 7},
        {SB_PAGEUP, 6, 7},    // 7 fit back from row 12
        {SB_PAGEUP, 0, 7},    // rows 6..0 all fit
        {SB_PAGEUP, 0, 7},
        {SB_LINEDOWN, 1, 6},
        {SB_PAGEDOWN, 6, 7},  // 6 visible from row 1: forward 5
        {SB_LINEUP, 5, 6},
        {SB_BOTTOM, 44, 6},   // 6 fit from the end
        {SB_LINEDOWN, 44, 6},
        {SB_PAGEDOWN, 44, 6},
        {SB_TOP, 0, 7},
        {SB_THUMBTRACK, 20, 6},
        {SB_THUMBPOSITION, 20, 6},
        {SB_ENDSCROLL, 20, 6},
    };
    for (const Step& step : steps) {
        tree.OnVScroll(step.code, 20);
        EXPECT_EQ(tree.GetTopIndex(), step.top) << step.code;
        EXPECT_EQ(tree.GetVisibleCount(), step.visible) << step.code;
        EXPECT_EQ(tree.GetScrollBar(SB_VERT).m_pos, step.top) << step.code;
    }
}

TEST(ShiftScroll, WheelScrollsALineOrAPage)
{
    CFakeShiftTree tree;
    AddMixedRows(tree, 50);
    tree.UpdateScrollBars(true);
    tree.OnMouseWheel(0, -360);
    EXPECT_EQ(tree.GetTopIndex(), 1);
    tree.OnMouseWheel(MK_MBUTTON, -120);
    EXPECT_EQ(tree.GetTopIndex(), 6);
    tree.OnMouseWheel(0, 120);
    EXPECT_EQ(tree.GetTopIndex(), 5);
}

TEST(ShiftScroll, TopIndexAndEnsureVisible)
{
    CFakeShiftTree tree;
    AddMixedRows(tree, 50);
    tree.UpdateScrollBars(true);
    EXPECT_FALSE(tree.SetTopIndex(50, true));
    EXPECT_FALSE(tree.SetTopIndex(-1, true));
    EXPECT_TRUE(tree.SetTopIndex(49, true));
    EXPECT_EQ(tree.GetTopIndex(), 44);
    EXPECT_TRUE(tree.SetTopIndex(0, true));

    EXPECT_TRUE(tree.IsFullyVisible(6));
    EXPECT_TRUE(tree.IsPartlyVisible(7));
    tree.EnsureVisible(6);
    EXPECT_EQ(tree.GetTopIndex(), 0);
    // Row 20 becomes the last fully visible row: 6 fit back from it.
    tree.EnsureVisible(20);
    EXPECT_EQ(tree.GetTopIndex(), 15);
    EXPECT_TRUE(tree.IsFullyVisible(20));
    EXPECT_FALSE(tree.IsFullyVisible(22));
    tree.EnsureVisible(3);
    EXPECT_EQ(tree.GetTopIndex(), 3);
}

TEST(ShiftScroll, NothingFitsInAnEmptyClientArea)
{
    CFakeShiftTree tree(200, 0);
    AddMixedRows(tree, 3);
    bool allFit = true;
    EXPECT_EQ(tree.CountRowsThatFit(CNBFitFrom::kTopForwards, &allFit), 0);
    EXPECT_FALSE(allFit);
    EXPECT_EQ(tree.GetVisibleCount(), 0);

    CFakeShiftTree empty;
    EXPECT_EQ(empty.CountRowsThatFit(CNBFitFrom::kTopForwards, &allFit), 0);
    EXPECT_TRUE(allFit);
    empty.UpdateScrollBars(true);
    EXPECT_FALSE(empty.GetScrollBar(SB_VERT).IsShown());
}

TEST(ShiftScroll, OneTallRowCountsWhenItOverflows)
{
    CFakeShiftTree tree(200, 40);
    tree.AddRows({"a\nb\nc", "a"});
    bool allFit = true;
    EXPECT_EQ(tree.CountRowsThatFit(CNBFitFrom::kTopForwards, &allFit), 1);
    EXPECT_FALSE(allFit);
}

TEST(ShiftScroll, WidthChangeResetsHeights)
{
    CFakeShiftTree tree(400, 300);
    tree.AddRows({std::string(30, 'w') + " " + std::string(30, 'w')});
    tree.UpdateScrollBars(true);
    // A text rectangle of 400 - 5 - 53 = 342 px: the two 300-px words wrap.
    EXPECT_EQ(tree.GetRow(0, false)->m_height, 44);
    tree.m_width = 1000;
    tree.UpdateScrollBars(true);
    EXPECT_EQ(tree.GetRow(0, false)->m_height, 28);
}

}  // namespace
