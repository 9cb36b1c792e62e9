// The level-navigating tree without a window: a fixture tree of three
// roots (the first expanded, the second collapsed with a grandchild)
// drives GetItemLevel, FindItemWithData (below a collapsed item that
// reports children, not below one that reports none, never below stop,
// null when start is stop), SelectNext and SelectPrev at every kind of
// level (deeper, equal, shallower, -1 for visible steps) as tables, on the
// control itself, whose caret moves without a window; and the redraw
// counter's nesting.
#include <gtest/gtest.h>

#include <set>

#include "classlib/ui/lb2treectrl.h"

namespace {

// R1 (expanded)
//   A          A1 below it
//   B
// R2 (collapsed)
//   C          C1 below it
// R3
//   D
//   E
class LB2TreeLevelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        R1 = Add("R1", 1, TVI_ROOT);
        A = Add("A", 11, R1);
        A1 = Add("A1", 111, A);
        B = Add("B", 12, R1);
        R2 = Add("R2", 2, TVI_ROOT);
        C = Add("C", 21, R2);
        C1 = Add("C1", 211, C);
        R3 = Add("R3", 3, TVI_ROOT);
        D = Add("D", 31, R3);
        E = Add("E", 32, R3);
        m_tree.Expand(R1, TVE_EXPAND);
    }

    HTREEITEM Add(const char* text, DWORD_PTR data, HTREEITEM parent)
    {
        HTREEITEM item = m_tree.InsertItem(text, parent);
        m_tree.SetItemData(item, data);
        return item;
    }

    // The caret at from, then a move; where the caret is afterwards. A
    // caret opens its ancestors, so each move starts from the fixture's
    // expansion.
    HTREEITEM Moved(HTREEITEM from, int level, bool next, BOOL* moved)
    {
        for (HTREEITEM closed : {A, R2, C, R3})
            m_tree.Expand(closed, TVE_COLLAPSE);
        m_tree.SelectItem(from);
        *moved = next ? m_tree.SelectNext(level) : m_tree.SelectPrev(level);
        return m_tree.GetSelectedItem();
    }

    LB2TreeCtrl m_tree;
    HTREEITEM R1, A, A1, B, R2, C, C1, R3, D, E;
};

TEST_F(LB2TreeLevelsTest, ItemLevelsCountAncestors)
{
    EXPECT_EQ(m_tree.GetItemLevel(R2), 1);
    EXPECT_EQ(m_tree.GetItemLevel(C), 2);
    EXPECT_EQ(m_tree.GetItemLevel(C1), 3);
    EXPECT_EQ(m_tree.GetItemLevel(nullptr), -1);
}

// The control's items, with some items saying they have no children
// although they have some (as a tree filled on expanding can).
class ReportingNav : public ILB2TreeNav {
public:
    explicit ReportingNav(const CTreeCtrl& tree) : m_tree(tree) {}
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const override { return m_tree.GetNextItem(item, code); }
    BOOL ItemHasChildren(HTREEITEM item) const override
    {
        return m_none.count(item) == 0 && m_tree.ItemHasChildren(item);
    }
    DWORD_PTR GetItemData(HTREEITEM item) const override { return m_tree.GetItemData(item); }
    std::set<HTREEITEM> m_none;

private:
    const CTreeCtrl& m_tree;
};

TEST_F(LB2TreeLevelsTest, FindItemWithDataDescendsOnlyWhereChildrenAreReported)
{
    const struct {
        const char* m_what;
        HTREEITEM m_start;
        DWORD_PTR m_data;
        HTREEITEM m_stop;
        HTREEITEM m_reportsNone;
        HTREEITEM m_found;
    } cases[] = {
        {"below a collapsed item that reports children", TVI_ROOT, 211, nullptr, nullptr, C1},
        {"not below an item that reports none", TVI_ROOT, 211, nullptr, C, nullptr},
        {"the reporting item itself still matches", TVI_ROOT, 21, nullptr, C, C},
        {"a root item", TVI_ROOT, 3, nullptr, nullptr, R3},
        {"start is stop", R1, 11, R1, nullptr, nullptr},
        {"never below stop", TVI_ROOT, 211, R2, nullptr, nullptr},
        {"only below start", R1, 32, nullptr, nullptr, nullptr},
        {"pre-order: a child before the next sibling", R1, 111, nullptr, nullptr, A1},
    };
    for (const auto& c : cases) {
        ReportingNav nav(m_tree);
        if (c.m_reportsNone != nullptr)
            nav.m_none.insert(c.m_reportsNone);
        EXPECT_EQ(LB2TreeLevels::FindItemWithData(nav, c.m_start, c.m_data, c.m_stop), c.m_found) << c.m_what;
    }
    EXPECT_EQ(m_tree.FindItemWithData(211), C1);
    EXPECT_EQ(m_tree.FindItemWithData(R1, 12, nullptr), B);
}

// Next: the next item at the level in document order; previous: the
// nearest one before.
TEST_F(LB2TreeLevelsTest, SelectNextAndPrevMoveToTheNearestItemAtTheLevel)
{
    const bool next = true, prev = false;
    const struct {
        const char* m_what;
        bool m_next;
        HTREEITEM m_from;
        int m_level;
        HTREEITEM m_to;  // null: no move
    } cases[] = {
        {"a root with children gives its first child", next, R1, 2, A},
        {"the last child of the last root", next, E, 2, nullptr},
        {"deeper, below the caret", next, R1, 3, A1},
        {"deeper, nothing below: after the subtree, inside a collapsed root", next, B, 3, C1},
        {"equal: the next sibling", next, A, 2, B},
        {"equal, no next sibling: under the next root", next, B, 2, C},
        {"one up: from the parent", next, A1, 2, B},
        {"two up: climbing to the next root", next, A1, 1, R2},
        {"-1: into an expanded item", next, R1, -1, A},
        {"-1: past a collapsed item's children", next, A, -1, B},
        {"-1: past a collapsed root", next, R2, -1, R3},
        {"-1: at the end", next, E, -1, nullptr},
        {"a root gives the last level-2 item of the previous root", prev, R2, 2, B},
        {"deeper: the last grandchild of the previous root", prev, R3, 3, C1},
        {"deeper from a child: searched backwards through earlier roots", prev, D, 3, C1},
        {"equal: the previous sibling", prev, B, 2, A},
        {"equal, first child: the previous root's last child", prev, C, 2, B},
        {"shallower: the parent", prev, C, 1, R2},
        {"two up: the ancestor at that level", prev, C1, 1, R2},
        {"nothing before", prev, A, 2, nullptr},
        {"the first root", prev, R1, 1, nullptr},
        {"-1: a collapsed item before", prev, B, -1, A},
        {"-1: the parent", prev, A, -1, R1},
        {"-1: the last visible of the previous root", prev, R2, -1, B},
    };
    for (const auto& c : cases) {
        BOOL moved = FALSE;
        const HTREEITEM caret = Moved(c.m_from, c.m_level, c.m_next, &moved);
        EXPECT_EQ(moved, c.m_to != nullptr) << c.m_what;
        EXPECT_EQ(caret, c.m_to != nullptr ? c.m_to : c.m_from) << c.m_what;
    }
}

TEST_F(LB2TreeLevelsTest, WithoutACaretNothingMoves)
{
    m_tree.SelectItem(nullptr);
    EXPECT_FALSE(m_tree.SelectNext(1));
    EXPECT_FALSE(m_tree.SelectPrev(-1));
    EXPECT_FALSE(m_tree.IsSelected(nullptr));
    m_tree.SelectItem(B);
    EXPECT_TRUE(m_tree.IsSelected(B));
    EXPECT_FALSE(m_tree.IsSelected(A));
}

TEST(LB2TreeRedrawTest, NestedPairsSwitchOnlyAtTheOutermostCalls)
{
    LB2TreeRedraw redraw;
    const struct {
        BOOL m_redraw;
        LB2TreeRedraw::Change m_change;
    } steps[] = {
        {FALSE, LB2TreeRedraw::kSwitchOff}, {FALSE, LB2TreeRedraw::kNone}, {TRUE, LB2TreeRedraw::kNone},
        {TRUE, LB2TreeRedraw::kSwitchOn},   {TRUE, LB2TreeRedraw::kNone},  {FALSE, LB2TreeRedraw::kNone},
        {FALSE, LB2TreeRedraw::kSwitchOff},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(redraw.Set(steps[i].m_redraw), steps[i].m_change) << "step " << i;
    EXPECT_EQ(redraw.Count(), -1);
}

}  // namespace
