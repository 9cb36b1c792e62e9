// The splitter without a window: the first pane's size after a resize as
// a table (scaling with rounding, a collapsed first or second pane, an
// empty total), the reference kept through repeated resizing, the
// notifications between tracker values, the relative layout off, what a
// drag records, hiding and unhiding with bounds-checked indices, and Tab,
// Shift+Tab and Ctrl+Tab over four panes. The splitters here stand in for
// their windows with a shape and a client size.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/ui/clsplitter.h"
#include "platform/ui/uikeys.h"

namespace {

// Records its notifications instead of sending them.
class ClTestSplitter : public ClSplitter {
public:
    LRESULT SendNotifyMessageA(UINT code, int pane) override
    {
        m_notices.push_back({code, pane});
        return 0;
    }
    void Tracker(const RECT& rect) { OnInvertTracker(rect); }
    int ColumnIdeal(int col) const { return ColumnInfo(col)->nIdealSize; }
    int ColumnMin(int col) const { return ColumnInfo(col)->nMinSize; }
    int RowIdeal(int row) const { return RowInfo(row)->nIdealSize; }

    std::vector<ClSplitNotice> m_notices;
};

TEST(ClSplitterRule, FirstPaneSizeAfterAResize)
{
    struct Case {
        const char* name;
        int oldTotal, newTotal, bar, secondMin, border, reference;
        int expected;
    };
    const Case cases[] = {
        {"a third of 300 at 600", 300, 600, 0, 0, 1, 99, 201},
        {"with a bar of 7", 300, 600, 7, 0, 1, 99, 204},
        {"remainder above half rounds up", 200, 301, 0, 0, 1, 99, 151},
        {"exactly half stays down", 200, 100, 0, 0, 1, 100, 48},
        {"collapsed first pane", 300, 600, 0, 0, 1, 0, 0},
        {"first pane at two borders", 300, 600, 0, 0, 1, 2, 0},
        {"empty new total", 300, 0, 0, 0, 1, 99, 0},
        {"collapsed second pane", 300, 600, 0, 0, 1, 298, 600},
        {"second pane's minimum not left", 300, 10, 0, 0, 1, 290, 10},
        {"second pane's minimum counts", 300, 600, 0, 200, 1, 99, 600},
        {"hidden second pane at an empty total", 0, 600, 0, -20, 1, 3, 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitterFirstSize(c.oldTotal, c.newTotal, c.bar, c.secondMin, c.border, c.reference), c.expected)
            << c.name;
}

TEST(ClSplitterRule, ResizingKeepsTheShareWithoutDrift)
{
    ClTestSplitter splitter;
    splitter.TestSetShape(1, 2);
    splitter.TestSetClientSize(300, 200);
    splitter.SetTracker(0.33);
    EXPECT_EQ(splitter.GetFirstColumnReference(), 99);
    EXPECT_EQ(splitter.ColumnIdeal(0), 99);
    EXPECT_DOUBLE_EQ(splitter.GetTracker(), 0.33);

    splitter.TestSetClientSize(600, 200);
    splitter.RecalcRelLayout();
    EXPECT_EQ(splitter.ColumnIdeal(0), 201);
    // Back and forth: the reference is not changed by resizing.
    splitter.TestSetClientSize(450, 200);
    splitter.RecalcRelLayout();
    splitter.TestSetClientSize(600, 200);
    splitter.RecalcRelLayout();
    EXPECT_EQ(splitter.ColumnIdeal(0), 201);
    EXPECT_EQ(splitter.GetFirstColumnReference(), 99);

    // A hidden first column (negative minimum), an empty client and the
    // relative layout off leave the column alone.
    splitter.HideColumn(0);
    splitter.TestSetClientSize(900, 200);
    splitter.RecalcRelLayout();
    EXPECT_EQ(splitter.ColumnIdeal(0), -8);
    splitter.UnhideColumn(0);
    splitter.TestSetClientSize(0, 0);
    splitter.RecalcRelLayout();
    EXPECT_EQ(splitter.ColumnIdeal(0), 0);
    splitter.TestSetClientSize(900, 200);
    splitter.SetRelLayout(FALSE);
    splitter.RecalcRelLayout();
    EXPECT_EQ(splitter.ColumnIdeal(0), 0);

    // Two rows keep the first row's share of the height.
    ClTestSplitter rows;
    rows.TestSetShape(2, 1);
    rows.TestSetClientSize(200, 300);
    rows.SetTracker(0.33);
    rows.TestSetClientSize(200, 600);
    rows.RecalcRelLayout();
    EXPECT_EQ(rows.RowIdeal(0), 201);
}

TEST(ClSplitterRule, NotificationsFollowTheTracker)
{
    struct Step {
        double share;
        std::vector<ClSplitNotice> expected;
    };
    const Step steps[] = {
        {0.5, {{kSplitPaneShown, 0}}},  // the last value starts at 0
        {0.0, {{kSplitPaneHidden, 0}}},
        {0.5, {{kSplitPaneShown, 0}}},
        {1.0, {{kSplitPaneHidden, 1}}},
        {0.5, {{kSplitPaneShown, 1}}},
        {0.6, {}},
        {0.0, {{kSplitPaneHidden, 0}}},
        {1.0, {{kSplitPaneShown, 0}, {kSplitPaneHidden, 1}}},
    };
    ClTestSplitter splitter;
    splitter.TestSetShape(1, 2);
    splitter.TestSetClientSize(300, 200);
    for (const Step& step : steps) {
        splitter.m_notices.clear();
        splitter.SetTracker(step.share);
        EXPECT_EQ(splitter.m_notices, step.expected) << "to " << step.share;
        EXPECT_DOUBLE_EQ(splitter.GetLastTracker(), splitter.GetTracker());
    }

    ClTestSplitter off;
    off.TestSetShape(1, 2);
    off.TestSetClientSize(300, 200);
    off.SetRelLayout(FALSE);
    off.SetTracker(0.5);
    EXPECT_DOUBLE_EQ(off.GetTracker(), -1.0);
    EXPECT_TRUE(off.m_notices.empty());
    EXPECT_EQ(off.ColumnIdeal(0), 0);
    EXPECT_EQ(off.GetFirstColumnReference(), 1024);
}

TEST(ClSplitterRule, DraggingRecordsTheReferenceAndTheBar)
{
    ClTestSplitter columns;
    columns.TestSetShape(1, 2);
    columns.TestSetClientSize(300, 200);
    columns.Tracker(RECT{150, 0, 157, 200});
    EXPECT_EQ(columns.GetFirstColumnReference(), 148);
    EXPECT_DOUBLE_EQ(columns.GetTracker(), 148.0 / 300);
    // The measured bar now counts: a first pane that leaves the second
    // less than bar + 6 borders reads as the whole.
    columns.Tracker(RECT{290, 0, 297, 200});
    EXPECT_DOUBLE_EQ(columns.GetTracker(), 1.0);

    ClTestSplitter rows;
    rows.TestSetShape(2, 1);
    rows.TestSetClientSize(200, 400);
    rows.Tracker(RECT{0, 100, 200, 107});
    EXPECT_EQ(rows.GetFirstRowReference(), 98);
    EXPECT_DOUBLE_EQ(rows.GetTracker(), 98.0 / 400);
}

TEST(ClSplitterRule, HidingChecksItsIndex)
{
    ClTestSplitter splitter;
    splitter.TestSetShape(1, 2);
    splitter.HideColumn(1);
    EXPECT_EQ(splitter.ColumnIdeal(1), -8);
    EXPECT_EQ(splitter.ColumnMin(1), -8);
    splitter.UnhideColumn(1);
    EXPECT_EQ(splitter.ColumnIdeal(1), 0);
    EXPECT_EQ(splitter.ColumnMin(1), 0);
    // The row forms act on columns.
    splitter.HideRow(0);
    EXPECT_EQ(splitter.ColumnIdeal(0), -8);
    splitter.UnhideRow(0);
    EXPECT_EQ(splitter.ColumnIdeal(0), 0);

    // Out of range: nothing happens, on either shape.
    for (int index : {-1, 2, 7}) {
        splitter.HideColumn(index);
        splitter.HideRow(index);
    }
    EXPECT_EQ(splitter.ColumnIdeal(0), 0);
    EXPECT_EQ(splitter.ColumnIdeal(1), 0);
    ClTestSplitter rows;
    rows.TestSetShape(2, 1);
    rows.HideRow(1);  // a column that does not exist
    rows.UnhideRow(1);
    EXPECT_EQ(rows.ColumnIdeal(0), 0);
    EXPECT_EQ(rows.RowIdeal(1), 0);
}

TEST(ClSplitterRule, TabCyclesThroughFourPanes)
{
    ClTestSplitter splitter;
    splitter.TestSetShape(2, 2);
    int row = -1, col = -1;
    auto active = [&] {
        splitter.GetActivePane(&row, &col);
        return row * 2 + col;
    };
    splitter.SetActivePane(1, 1);
    UiSetModifiers(false, false, false);
    EXPECT_TRUE(splitter.TranslateKey(VK_TAB, 0));
    EXPECT_EQ(active(), 0) << "Tab in the last pane goes to the first";
    EXPECT_TRUE(splitter.TranslateKey(VK_TAB, 0));
    EXPECT_EQ(active(), 1);
    EXPECT_FALSE(splitter.TranslateKey(VK_RETURN, 0));
    EXPECT_EQ(active(), 1);

    splitter.SetActivePane(0, 0);
    UiSetModifiers(false, true, false);
    EXPECT_TRUE(splitter.TranslateKey(VK_TAB, 0));
    EXPECT_EQ(active(), 3) << "Shift+Tab in the first pane goes to the last";

    // Ctrl+Tab is reported translated and changes nothing.
    UiSetModifiers(true, false, false);
    EXPECT_FALSE(splitter.TranslateKey(VK_TAB, 0));
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_TRUE(splitter.PreTranslateMessage(&msg));
    EXPECT_EQ(active(), 3);
    UiSetModifiers(false, false, false);
    EXPECT_TRUE(splitter.PreTranslateMessage(&msg));
    EXPECT_EQ(active(), 0);

    ClTestSplitter empty;
    EXPECT_FALSE(empty.SetNextPane(1));
}

}  // namespace
