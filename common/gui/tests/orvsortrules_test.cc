// The sort dialog's rules without a window, over a fake list of sorts:
// the current sort's state image (a table of direction and current
// direction), a chosen row's direction index and whether its direction
// can be chosen, OK without a row answering nothing, and the result's
// direction.
#include "common/gui/orvsortrules.h"

#include <gtest/gtest.h>

#include "common/gui/tests/helpers/fakesorts.h"

namespace {

TEST(SortChoiceTest, TheCurrentSortsStateImage)
{
    struct Case {
        int m_current;
        BOOL m_currentAscending;
        int m_image;
    };
    for (const Case& c : {Case{0, TRUE, 1}, Case{0, FALSE, 2}, Case{1, TRUE, 1}, Case{2, TRUE, 3}, Case{2, FALSE, 3}}) {
        ClFakeSorts sorts;
        sorts.m_nCurrent = c.m_current;
        sorts.m_bCurrentAscending = c.m_currentAscending;
        EXPECT_EQ(ClOrvSortChoice(&sorts).GetCurrentStateImage(), c.m_image) << c.m_current << " " << c.m_currentAscending;
    }
}

TEST(SortChoiceTest, AChosenRowSetsTheDirectionAndOkAnswersIt)
{
    ClFakeSorts sorts;
    ClOrvSortChoice choice(&sorts);
    EXPECT_EQ(choice.GetDirectionIndex(), 0);

    // OK without a chosen row answers nothing.
    LONG_PTR sort = -7;
    int direction = -7;
    EXPECT_FALSE(choice.Take(-1, &sort, &direction));
    EXPECT_EQ(sort, -7);
    EXPECT_EQ(direction, -7);

    // A descending row: index 1, answered as direction 0.
    EXPECT_TRUE(choice.SelectRow(1));
    EXPECT_EQ(choice.GetDirectionIndex(), 1);
    EXPECT_TRUE(choice.Take(1, &sort, &direction));
    EXPECT_EQ(sort, 0x102);
    EXPECT_EQ(direction, 0);

    // An ascending row: index 0, answered as direction 1.
    EXPECT_TRUE(choice.SelectRow(0));
    EXPECT_EQ(choice.GetDirectionIndex(), 0);
    EXPECT_TRUE(choice.Take(0, &sort, &direction));
    EXPECT_EQ(sort, 0x101);
    EXPECT_EQ(direction, 1);

    // A sort without a direction cannot have one chosen; the results are optional.
    EXPECT_FALSE(choice.SelectRow(2));
    EXPECT_TRUE(choice.Take(2, nullptr, &direction));
    EXPECT_EQ(direction, 1);
    EXPECT_TRUE(choice.Take(2, &sort, nullptr));
    EXPECT_EQ(sort, 0x103);
}

}  // namespace
