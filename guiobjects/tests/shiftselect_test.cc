// The selection rules as sequences of clicks with Shift, Ctrl and the left
// button; select all and invert; the keys that scroll only, select, open,
// search or go to the parent; and the mouse states: opening at once,
// the pending rename on timer 10, and the drag after 200 ms of movement
// with the button held (on the test environment's clock).
#include <gtest/gtest.h>

#include "guiobjects/tests/fakeshifttree.h"
#include "platform/win/testenv.h"

namespace {

// Ten one-line rows, 28 px each from y = 5: all fit in 200 x 300.
void AddRows(CFakeShiftTree& tree, int count)
{
    for (int i = 0; i < count; ++i)
        tree.AddRows({"row " + std::to_string(i)});
    // The key tests add 30 rows, 845 px with the 5 px above them. Ten of them fit, so the greatest
    // top row is 30 - 10 = 20.
    tree.UpdateScrollBars(true);
}

// A point on the text of a row (text from x = 50, rows 28 px high).
POINT OnText(int row) { return {100, 5 + 28 * row + 10}; }

// One click and the state expected after it. The modifiers and the button are given as keys held
// down, and an anchor of -1 means there is none.
struct Click {
    int row;
    bool shift;
    bool ctrl;
    bool button;
    std::set<int> selected;
    int anchor;
};

TEST(ShiftSelect, ClickSequences)
{
    CFakeShiftTree tree;
    AddRows(tree, 10);
    // The clicks form one sequence. Shift on row 5 takes the row that was current, 2, as the
    // anchor; the anchor then survives the Ctrl clicks, so Shift+Ctrl on 7 selects from 2. A plain
    // click on row 0, outside the selection, replaces it and clears the anchor, and the next Shift
    // click starts a new range from 0.
    const Click clicks[] = {
        {2, false, false, true, {2}, -1},
        {5, true, false, true, {2, 3, 4, 5}, 2},
        {7, true, true, true, {2, 3, 4, 5, 6, 7}, 2},
        {9, false, true, true, {2, 3, 4, 5, 6, 7, 9}, 2},
        {3, false, true, true, {2, 4, 5, 6, 7, 9}, 2},
        {8, false, true, false, {2, 4, 5, 6, 7, 9}, 2},  // Ctrl without the button only moves
        {4, false, false, true, {2, 4, 5, 6, 7, 9}, 2},  // inside the selection: kept
        {0, false, false, true, {0}, -1},
        {1, true, false, false, {0, 1}, 0},
        {6, false, false, false, {6}, -1},
    };
    for (const Click& c : clicks) {
        // SelectRow takes the keys from this set, so one left over from the last click would turn
        // this click into another kind.
        tree.m_held.clear();
        if (c.shift)
            tree.m_held.insert(VK_SHIFT);
        if (c.ctrl)
            tree.m_held.insert(VK_CONTROL);
        if (c.button)
            tree.m_held.insert(VK_LBUTTON);
        EXPECT_EQ(tree.SelectRow(tree.GetRow(c.row, false)), 1) << "row " << c.row;
        EXPECT_EQ(tree.Selected(), c.selected) << "row " << c.row;
        EXPECT_EQ(tree.GetCurrentIndex(), c.row);
        EXPECT_EQ(tree.GetAnchor(), c.anchor) << "row " << c.row;
        // The focus mark goes with the current row even when the click leaves that row unselected,
        // as on rows 3 and 8.
        EXPECT_EQ(tree.GetFocusMark(), c.row);
    }
}

TEST(ShiftSelect, SelectingTheCurrentRowAgainChangesNothing)
{
    CFakeShiftTree tree;
    AddRows(tree, 3);
    EXPECT_EQ(tree.SelectRow(tree.GetRow(1, false)), 1);
    // The result tells whether anything changed: 1 for a new current row, 0 for the row that is
    // current already.
    EXPECT_EQ(tree.SelectRow(tree.GetRow(1, false)), 0);
    // This row object was never added to the tree. It gives 0 and leaves the selection alone
    // although it carries the index of a real row.
    CNBShiftRow stray;
    stray.m_index = 1;
    EXPECT_EQ(tree.SelectRow(&stray), 0);
    EXPECT_EQ(tree.SelectRow(nullptr), 0);
    EXPECT_EQ(tree.Selected(), std::set<int>{1});
}

TEST(ShiftSelect, SelectAllInvertAndRanges)
{
    CFakeShiftTree tree;
    AddRows(tree, 6);
    tree.SelectRow(tree.GetRow(2, false));
    EXPECT_TRUE(tree.OnCommand(ID_EDIT_SELECT_ALL));
    // Select all takes the current row as the anchor, so a Shift click afterwards has a row to
    // extend from.
    EXPECT_EQ(tree.GetAnchor(), 2);
    EXPECT_EQ(tree.Selected(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    // The ends may come in either order: 4 to 1 clears rows 1 to 4 and leaves 0 and 5.
    tree.SelectRange(kShiftDeselect, 4, 1);
    EXPECT_EQ(tree.Selected(), (std::set<int>{0, 5}));
    EXPECT_TRUE(tree.OnCommand(ID_INVERT_MARKS));
    EXPECT_EQ(tree.Selected(), (std::set<int>{1, 2, 3, 4}));
    EXPECT_FALSE(tree.OnCommand(ID_FIND_TEXT));
    // The search begins after the given index, so -1 starts it at row 0. The end is reported as
    // -2, and a loop must stop on that value, not on -1.
    EXPECT_EQ(tree.NextSelected(-1), 1);
    EXPECT_EQ(tree.NextSelected(3), 4);
    EXPECT_EQ(tree.NextSelected(4), -2);
}

TEST(ShiftSelect, RowsNotMadeAreLeftAlone)
{
    CFakeShiftTree tree;
    tree.AddRows({"made"});
    tree.AddRow(nullptr);
    tree.OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(tree.Selected(), std::set<int>{0});
    // Setting the state of a row that has not been made returns 0, and the null below shows that
    // neither this nor select all made the row.
    EXPECT_EQ(tree.SetRowState(1, 2, 2), 0);
    EXPECT_EQ(tree.GetRow(1, false), nullptr);
}

TEST(ShiftSelect, ShiftCtrlKeysOnlyScroll)
{
    CFakeShiftTree tree;
    AddRows(tree, 30);
    tree.SelectRow(tree.GetRow(0, false));
    tree.m_held = {VK_SHIFT, VK_CONTROL};
    tree.OnKeyDown(VK_DOWN, 0);
    EXPECT_EQ(tree.GetTopIndex(), 1);
    tree.OnKeyDown(VK_NEXT, 0);
    // A page is the ten visible rows less one, so one row stays in view across the step.
    EXPECT_EQ(tree.GetTopIndex(), 1 + 9);
    tree.OnKeyDown(VK_END, 0);
    EXPECT_EQ(tree.GetTopIndex(), 20);
    tree.OnKeyDown(VK_HOME, 0);
    EXPECT_EQ(tree.GetTopIndex(), 0);
    // All that scrolling has taken the current row out of view and back without changing it or the
    // selection.
    EXPECT_EQ(tree.GetCurrentIndex(), 0);
    EXPECT_EQ(tree.Selected(), std::set<int>{0});
}

TEST(ShiftSelect, KeysMoveTheCurrentRow)
{
    CFakeShiftTree tree;
    AddRows(tree, 30);
    tree.SelectRow(tree.GetRow(0, false));
    tree.OnKeyDown(VK_UP, 0);
    EXPECT_EQ(tree.GetCurrentIndex(), 0);
    tree.OnKeyDown(VK_DOWN, 0);
    EXPECT_EQ(tree.GetCurrentIndex(), 1);
    // Ten rows fit; a page down scrolls 9 and selects the last visible row.
    tree.OnKeyDown(VK_NEXT, 0);
    EXPECT_EQ(tree.GetTopIndex(), 9);
    // From top row 9 the ten visible rows are 9 to 18.
    EXPECT_EQ(tree.GetCurrentIndex(), 18);
    // Redraw must be on once the key is done, or later changes to the list would not be painted.
    EXPECT_TRUE(tree.GetRedraw());
    // Page up mirrors this: it scrolls back 9 and selects the first visible row.
    tree.OnKeyDown(VK_PRIOR, 0);
    EXPECT_EQ(tree.GetTopIndex(), 0);
    EXPECT_EQ(tree.GetCurrentIndex(), 0);
    tree.OnKeyDown(VK_END, 0);
    EXPECT_EQ(tree.GetCurrentIndex(), 29);
    EXPECT_EQ(tree.GetTopIndex(), 20);
    tree.m_held = {VK_SHIFT};
    tree.OnKeyDown(VK_UP, 0);
    // Shift extends from row 29, which End had made current, up to 28.
    EXPECT_EQ(tree.Selected(), (std::set<int>{28, 29}));
}

TEST(ShiftSelect, OtherKeysGoElsewhere)
{
    CFakeShiftTree tree;
    AddRows(tree, 3);
    tree.OnKeyDown(VK_RETURN, 0);
    tree.OnKeyDown(VK_SPACE, 0);
    EXPECT_EQ(tree.m_opened, 2);
    tree.OnKeyDown(VK_F3, 0);
    tree.OnKeyDown('F', 0);
    tree.m_held = {VK_CONTROL};
    tree.OnKeyDown('F', 0);
    // The two commands come from F3 and Ctrl+F. The F without Ctrl is not a search key and goes to
    // the parent.
    EXPECT_EQ(tree.m_commands, (std::vector<UINT>{ID_FIND_TEXT, ID_FIND_TEXT}));
    EXPECT_EQ(tree.m_keysToParent, (std::vector<UINT>{'F'}));
}

class ShiftMouse : public ::testing::Test {
protected:
    ShiftMouse() : m_scope(&m_env)
    {
        AddRows(m_tree, 5);
        m_tree.OnMouseMove(0, {0, 0});  // no move is being timed
    }

    void Down(POINT pt)
    {
        // The button goes into the held keys as well as the flags, because SelectRow looks at the
        // held keys and not at the flags of the message.
        m_tree.m_held.insert(VK_LBUTTON);
        m_tree.OnLButtonDown(MK_LBUTTON, pt);
    }
    void Up(POINT pt, UINT flags = 0)
    {
        m_tree.m_held.erase(VK_LBUTTON);
        m_tree.OnLButtonUp(flags, pt);
    }

    // Members are constructed in this order, so the environment exists before the scope takes its
    // address and is destroyed after it.
    ClTestEnv m_env;
    ClTestEnvScope m_scope;
    CFakeShiftTree m_tree;
};

TEST_F(ShiftMouse, OpeningPartsOpenAtOnce)
{
    const SIZE state{16, 16};
    m_tree.SetImageSizes(nullptr, &state);
    struct PartCase {
        POINT pt;
        int opened;
    };
    // Every point lies in row 0, which covers y 5 to 32. The part hit depends on x alone, except
    // at x = 8, where y decides between the two marks.
    const PartCase cases[] = {
        {{40, 15}, 1},  // icon
        {{20, 15}, 1},  // state image
        {{8, 10}, 1},   // upper mark
        {{8, 22}, 0},   // lower mark
        {{100, 15}, 0}, // text
    };
    for (const PartCase& c : cases) {
        m_tree.m_opened = 0;
        Down(c.pt);
        Up(c.pt);
        EXPECT_EQ(m_tree.m_opened, c.opened) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(ShiftMouse, SecondClickOnTheCurrentRowRenamesAfterASecond)
{
    // The first press only makes row 2 current. A rename is armed by a press on a row that is
    // current already.
    EXPECT_TRUE(m_tree.OnLButtonDown(MK_LBUTTON, OnText(2)));
    Up(OnText(2));
    EXPECT_EQ(m_tree.GetPendingRename(), -1);
    EXPECT_TRUE(m_tree.m_timers.empty());

    Down(OnText(2));
    EXPECT_EQ(m_tree.GetPendingRename(), 2);
    ASSERT_EQ(m_tree.m_timers.size(), 1u);
    EXPECT_EQ(m_tree.m_timers[0].first, kShiftRenameTimer);
    EXPECT_EQ(m_tree.m_timers[0].second, 1000u);
    Up(OnText(2));
    // The fake only records timers, so the tick is delivered by hand.
    m_tree.OnTimer(kShiftRenameTimer);
    EXPECT_EQ(m_tree.m_renamed, std::vector<int>{2});
    // A window timer repeats until it is killed, so it has to go on its first tick or the rename
    // would start again each second.
    EXPECT_EQ(m_tree.m_killedTimers, std::vector<UINT>{kShiftRenameTimer});
    EXPECT_EQ(m_tree.GetPendingRename(), -1);
}

TEST_F(ShiftMouse, MoveWithTheButtonOrDoubleClickCancelsTheRename)
{
    m_tree.SelectRow(m_tree.GetRow(1, false));
    Down(OnText(1));
    // The point is the same as that of the press: a move message with the button down is enough to
    // cancel.
    m_tree.OnMouseMove(MK_LBUTTON, OnText(1));
    EXPECT_EQ(m_tree.GetPendingRename(), -1);
    Up(OnText(1));
    m_tree.OnTimer(kShiftRenameTimer);

    Down(OnText(1));
    m_tree.OnLButtonDblClk(MK_LBUTTON, OnText(1));
    EXPECT_EQ(m_tree.m_opened, 1);
    m_tree.OnTimer(kShiftRenameTimer);
    EXPECT_TRUE(m_tree.m_renamed.empty());
    // One kill for each of the two timers armed, so a cancelled rename leaves none running.
    EXPECT_EQ(m_tree.m_killedTimers.size(), 2u);
}

TEST_F(ShiftMouse, DragAfter200MillisecondsOfMovement)
{
    Down(OnText(3));
    m_tree.OnMouseMove(MK_LBUTTON, OnText(3));  // starts the timing
    m_env.AdvanceMillis(200);
    m_tree.OnMouseMove(MK_LBUTTON, OnText(3));
    // The limit is exclusive: at exactly 200 ms the press is still a press, and 201 ms starts the
    // drag. Time alone counts, as the point never changes.
    EXPECT_EQ(m_tree.m_drags, 0);
    EXPECT_EQ(m_tree.GetMouseState(), kShiftMousePressed);
    m_env.AdvanceMillis(1);
    m_tree.OnMouseMove(MK_LBUTTON, OnText(3));
    EXPECT_EQ(m_tree.m_drags, 1);
    EXPECT_EQ(m_tree.GetMouseState(), kShiftMouseDragging);
    m_tree.OnMouseMove(MK_LBUTTON, OnText(3));
    // Further moves belong to the drag under way and do not start a second one.
    EXPECT_EQ(m_tree.m_drags, 1);

    // A move with the button up resets the state and the timing.
    m_tree.OnMouseMove(0, OnText(3));
    EXPECT_EQ(m_tree.GetMouseState(), kShiftMouseIdle);
    Down(OnText(3));
    // The wait between press and first move does not count. That move only starts the timing, so
    // even 500 ms brings no drag.
    m_env.AdvanceMillis(500);
    m_tree.OnMouseMove(MK_LBUTTON, OnText(3));
    EXPECT_EQ(m_tree.m_drags, 1);
}

TEST_F(ShiftMouse, ClickInsideAMultiSelectionKeepsItUntilRelease)
{
    Down(OnText(0));
    Up(OnText(0));
    m_tree.m_held = {VK_SHIFT};
    Down(OnText(3));
    // The flag tells the release that Shift is down. Without it this would be a plain release,
    // which reduces the selection to the row under it, as happens with row 1 below.
    Up(OnText(3), MK_SHIFT);
    m_tree.m_held.clear();
    ASSERT_EQ(m_tree.Selected(), (std::set<int>{0, 1, 2, 3}));

    // The press moves the current row at once but leaves the four rows selected, as it may still
    // turn into a drag.
    Down(OnText(1));
    EXPECT_EQ(m_tree.Selected(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_tree.GetCurrentIndex(), 1);
    Up(OnText(1));
    EXPECT_EQ(m_tree.Selected(), std::set<int>{1});
    EXPECT_EQ(m_tree.GetAnchor(), -1);
}

TEST_F(ShiftMouse, RightButtonSelectsAndDropsTheRename)
{
    m_tree.SelectRow(m_tree.GetRow(1, false));
    // Row 1 is current, so this press arms a rename that the right button then has to drop.
    Down(OnText(1));
    Up(OnText(1));
    m_tree.OnRButton(0, OnText(4));
    EXPECT_EQ(m_tree.GetPendingRename(), -1);
    EXPECT_EQ(m_tree.Selected(), std::set<int>{4});
}

TEST_F(ShiftMouse, FocusMovesTheFocusMark)
{
    // While the fake reports no focus, SelectRow moves the current row but not the mark, which is
    // why selecting row 3 below leaves it at -1.
    m_tree.m_focus = false;
    m_tree.OnSetFocus();  // no current row: the top row is selected
    EXPECT_EQ(m_tree.GetFocusMark(), 0);
    EXPECT_EQ(m_tree.Selected(), std::set<int>{0});
    m_tree.OnKillFocus();
    EXPECT_EQ(m_tree.GetFocusMark(), -1);
    m_tree.SelectRow(m_tree.GetRow(3, false));
    EXPECT_EQ(m_tree.GetFocusMark(), -1);
    m_tree.OnSetFocus();
    // The mark goes to the row that is current now, not back to row 0 where it was when the focus
    // left.
    EXPECT_EQ(m_tree.GetFocusMark(), 3);
}

}  // namespace
