// The row layout's rectangles and part bits, levels, the row at a point and
// the hit test's codes, on a fake window 200 x 300.
#include <gtest/gtest.h>

#include "guiobjects/shiftlayout.h"
#include "guiobjects/tests/fakeshifttree.h"

namespace {

void ExpectRect(const RECT& rc, LONG l, LONG t, LONG r, LONG b, const char* what)
{
    // Each edge has its own check, so a failure shows which one moved.
    EXPECT_EQ(rc.left, l) << what;
    EXPECT_EQ(rc.top, t) << what;
    EXPECT_EQ(rc.right, r) << what;
    EXPECT_EQ(rc.bottom, b) << what;
}

TEST(ShiftLayout, AllParts)
{
    CNBShiftRow row;
    row.m_text = "text";
    row.m_caption = "c";
    // The state image's size comes before the icon's here, the reverse of SetImageSizes. From left
    // 5 the marks take 10 px, the state image covers 16 to 32, and after a gap of 2 the icon
    // covers 34 to 66 and the text starts at 68. The caption begins 4 px under the icon and may
    // pass the row's bottom, 65 against 60.
    const CNBRowLayout layout = ShiftRowLayout({5, 5, 200, 60}, {16, 16}, {32, 32}, row);
    ExpectRect(layout.m_marks, 6, 9, 14, 25, "marks");
    ExpectRect(layout.m_state, 16, 9, 32, 25, "state");
    ExpectRect(layout.m_icon, 34, 9, 66, 41, "icon");
    ExpectRect(layout.m_caption, 34, 45, 66, 65, "caption");
    ExpectRect(layout.m_text, 68, 9, 196, 56, "text");
    // All five part bits are set.
    EXPECT_EQ(layout.m_parts, 31u);
}

TEST(ShiftLayout, WithoutImageLists)
{
    CFakeShiftTree tree;
    tree.SetImageSizes(nullptr, nullptr);
    CNBShiftRow row;
    row.m_text = "text";
    const CNBRowLayout layout = tree.Layout({5, 5, 200, 60}, row);
    // With no state image list that part loses both its bit and its space, while the icon part
    // stays even without a list. The empty caption sets no bit.
    EXPECT_EQ(layout.m_parts, kShiftPartMarks | kShiftPartIcon | kShiftPartText);
    // The icon keeps 32 px, then 2 more before the text.
    EXPECT_EQ(layout.m_text.left, 5 + 10 + 32 + 2 + 1);

    const SIZE small{16, 16};
    tree.SetImageSizes(&small, nullptr);
    // A given icon size replaces the default 32 px, moving the text from 50 to 34.
    EXPECT_EQ(tree.Layout({5, 5, 200, 60}, row).m_text.left, 5 + 10 + 16 + 2 + 1);
}

TEST(ShiftLayout, LevelsShiftRowsRight)
{
    CFakeShiftTree tree;
    tree.SetLevels(3);
    // Each level adds 20 px up to the last one, so with three levels rows 2, 3 and 4 share 45. The
    // left edge follows from the index alone; no rows have been added.
    const int lefts[] = {5, 25, 45, 45, 45};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tree.RowLeft(i), lefts[i]) << i;
}

TEST(ShiftLayout, HitTestCodes)
{
    CFakeShiftTree tree;
    const SIZE state{16, 16};
    tree.SetImageSizes(nullptr, &state);
    // A row is 16 px a line plus 12: one line gives 28 and four give 76, hence the bounds listed
    // below.
    tree.AddRows({"one", "two\nlines\nof\ntext"});
    auto* captioned = tree.GetRow(1, false);
    captioned->m_caption = "c";
    tree.UpdateScrollBars(false);

    // Row 0: {5, 5, 200, 33}; marks {6, 9, 14, 25}, state {16, 9, 32, 25},
    // icon {34, 9, 66, 41}, text {68, 9, 196, 29}.
    // Row 1: {5, 33, 200, 109}, four lines high; its caption {34, 73, 66, 93}.
    struct HitCase {
        POINT pt;
        int code;
        int row;
    };
    // The marks are 16 px high from y 9, and the middle, 9 + 8, still counts as the upper one. A
    // point inside a row but between its parts gives no code yet still reports the row; outside
    // the rows the index is -1.
    const HitCase cases[] = {
        {{8, 9 + 3}, kShiftHitUpperMark, 0},
        {{8, 9 + 8}, kShiftHitUpperMark, 0},
        {{8, 9 + 12}, kShiftHitLowerMark, 0},
        {{20, 12}, kShiftHitState, 0},
        {{40, 12}, kShiftHitIcon, 0},
        {{100, 12}, kShiftHitText, 0},
        {{33, 12}, kShiftHitNothing, 0},      // between the state image and the icon
        {{40, 33 + 45}, kShiftHitCaption, 1}, // under the icon of row 1
        {{2, 12}, kShiftHitNothing, -1},      // left of the row
        {{201, 12}, kShiftHitNothing, -1},    // past the client width
        {{100, 2}, kShiftHitNothing, -1},     // above the first row
        {{100, 290}, kShiftHitNothing, -1},   // below the last row
    };
    for (const HitCase& c : cases) {
        // Starting from -2, which no case expects, shows that HitTest writes the index on a miss
        // too.
        int row = -2;
        EXPECT_EQ(tree.HitTest(c.pt, &row), c.code) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(row, c.row) << c.pt.x << "," << c.pt.y;
    }
}

TEST(ShiftLayout, DeeperLevelsHitFurtherRight)
{
    CFakeShiftTree tree;
    tree.SetLevels(2);
    tree.AddRows({"path", "item"});
    tree.UpdateScrollBars(false);
    RECT rc;
    // A miss would leave nothing sure in the rectangle, so the test stops here before comparing
    // it.
    ASSERT_EQ(tree.RowAtPoint({30, 40}, &rc), 1);
    ExpectRect(rc, 25, 33, 200, 61, "row 1");
    // Height alone does not make a hit: y 40 lies in row 1, but x 24 is one pixel left of its edge
    // at 25. The next check shows that the left edge itself belongs to the row.
    EXPECT_EQ(tree.RowAtPoint({24, 40}, nullptr), -1);
    EXPECT_EQ(tree.RowAtPoint({5, 10}, nullptr), 0);
}

TEST(ShiftLayout, RowsNotMadeStopTheWalk)
{
    CFakeShiftTree tree;
    // The fake tree can make a single row, while two are added without contents, to be made when
    // needed.
    tree.m_creatable = 1;
    tree.AddRow(nullptr);
    tree.AddRow(nullptr);
    tree.UpdateScrollBars(false);
    EXPECT_NE(tree.GetRow(0, false), nullptr);
    EXPECT_EQ(tree.GetRow(0, false)->m_text, "made 0");
    // Row 0 ends at 33, so y 40 would need row 1; as that cannot be made, the walk ends with -1.
    EXPECT_EQ(tree.RowAtPoint({100, 40}, nullptr), -1);
    EXPECT_EQ(tree.GetRow(1, true), nullptr);
    // Index 2 is past the two added rows and gives null, just like a row that could not be made.
    EXPECT_EQ(tree.GetRow(2, true), nullptr);
    EXPECT_EQ(tree.GetPaintRows().size(), 1u);
}

}  // namespace
