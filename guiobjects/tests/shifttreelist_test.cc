// The live-window list: growth from room for 8 by half plus two, removal
// in any order keeping construction order, and trees joining the process
// list when made and leaving it when destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "guiobjects/shifttreelist.h"
#include "guiobjects/tests/fakeshifttree.h"

namespace {

TEST(ShiftTreeList, GrowsByHalfPlusTwo)
{
    std::vector<std::unique_ptr<CFakeShiftTree>> trees;
    CNBShiftTreeList list;
    EXPECT_EQ(list.GetCapacity(), 8);
    std::vector<int> capacities;
    // A tree that no longer fits makes the capacity grow by half, rounded down, plus two: 8 + 4 +
    // 2 = 14, then 14 + 7 + 2 = 23. The steps fall at the 9th, 15th, 24th and 37th tree, so 37 is
    // the smallest count that reaches 56.
    for (int i = 0; i < 37; ++i) {
        trees.push_back(std::make_unique<CFakeShiftTree>());
        list.Add(trees.back().get());
        // Only a change is recorded, so the repeated capacities between two steps collapse into
        // one entry.
        if (capacities.empty() || capacities.back() != list.GetCapacity())
            capacities.push_back(list.GetCapacity());
        if (i == 8) {
            EXPECT_EQ(list.GetCapacity(), 14) << "after the ninth";
        }
    }
    EXPECT_EQ(capacities, (std::vector<int>{8, 14, 23, 36, 56}));
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(list.GetAt(i), trees[i].get());
}

TEST(ShiftTreeList, RemovalKeepsConstructionOrder)
{
    std::vector<std::unique_ptr<CFakeShiftTree>> trees;
    CNBShiftTreeList list;
    for (int i = 0; i < 7; ++i) {
        trees.push_back(std::make_unique<CFakeShiftTree>());
        list.Add(trees.back().get());
    }
    list.Remove(trees[5].get());
    list.Remove(trees[2].get());
    CFakeShiftTree unlisted;
    // Removing a tree that was never listed, or one already taken out, must change nothing: 7
    // added less 2 removed leaves 5.
    list.Remove(&unlisted);
    list.Remove(trees[5].get());
    ASSERT_EQ(list.GetCount(), 5);
    const int kept[] = {0, 1, 3, 4, 6};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetAt(i), trees[kept[i]].get()) << i;
}

TEST(ShiftTreeList, TreesJoinAndLeaveTheProcessList)
{
    CNBShiftTreeList& live = CNBShiftTreeList::Live();
    // The process list may already hold trees, so counts and positions below are relative to this.
    const int before = live.GetCount();
    auto first = std::make_unique<CFakeShiftTree>();
    auto second = std::make_unique<CFakeShiftTree>();
    auto third = std::make_unique<CFakeShiftTree>();
    ASSERT_EQ(live.GetCount(), before + 3);
    second.reset();
    ASSERT_EQ(live.GetCount(), before + 2);
    // New trees go to the end; with second gone, third moves up from before + 2 to before + 1.
    EXPECT_EQ(live.GetAt(before), first.get());
    EXPECT_EQ(live.GetAt(before + 1), third.get());
    first.reset();
    third.reset();
    EXPECT_EQ(live.GetCount(), before);
}

}  // namespace
