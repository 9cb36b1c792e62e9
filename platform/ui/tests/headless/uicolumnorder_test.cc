// The order of a list's shown columns without a window: a column moved to
// another place keeps its index; a column inserted later takes its place
// and pushes the indices after it, wherever those columns are shown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/uicolumnorder.h"

namespace {

std::vector<int> Shown(const ClUiColumnOrder& order)
{
    std::vector<int> columns;
    for (int place = 0; place < order.GetCount(); ++place)
        columns.push_back(order.ColumnAt(place));
    return columns;
}

}  // namespace

TEST(UiColumnOrderTest, MovesKeepEachColumnsIndex)
{
    struct Case {
        int from;
        int to;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0, 2, {1, 2, 0, 3}},
        {3, 0, {3, 0, 1, 2}},
        {1, 1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ClUiColumnOrder order;
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(order.Insert(column), column);
        ASSERT_TRUE(order.Move(c.from, c.to));
        EXPECT_EQ(Shown(order), c.shown);
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(order.PlaceOf(order.ColumnAt(place)), place);
    }
}

TEST(UiColumnOrderTest, AnInsertedColumnTakesItsPlaceAfterAMove)
{
    ClUiColumnOrder order;
    order.Insert(0);
    order.Insert(1);
    order.Insert(2);
    ASSERT_TRUE(order.Move(2, 0));  // shown: 2 0 1
    EXPECT_EQ(order.Insert(1), 1);  // the old 1 and 2 become 2 and 3
    EXPECT_EQ(Shown(order), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(order.Insert(99), 4) << "beyond the end: the last place";
    EXPECT_EQ(order.ColumnAt(4), 4);
}

TEST(UiColumnOrderTest, PlacesAndColumnsThatAreNotThere)
{
    ClUiColumnOrder order;
    EXPECT_EQ(order.ColumnAt(0), -1);
    EXPECT_EQ(order.PlaceOf(0), -1);
    EXPECT_FALSE(order.Move(0, 0));
    order.Insert(0);
    EXPECT_FALSE(order.Move(0, 1));
    EXPECT_FALSE(order.Move(-1, 0));
    EXPECT_EQ(order.ColumnAt(-1), -1);
    EXPECT_EQ(order.PlaceOf(5), -1);
}
