// The combination tables of AND, OR and SUB, every cell, against the tables
// written out in full (the code derives them from one order of answers).
#include <gtest/gtest.h>

#include "search/schanswer.h"

namespace {

const int kAnswers[] = {-2, -1, 0, 1, 2};

// Rows: left answer, columns: right answer, both in the order of kAnswers.
const int kAnd[5][5] = {
    {-2, -1, -2, -2, -2},
    {-1, -1, -1, -1, -1},
    {-2, -1, 0, 0, 0},
    {-2, -1, 0, 1, 2},
    {-2, -1, 0, 2, 2},
};
const int kSub[5][5] = {
    {-2, -2, -2, -1, -2},
    {-1, -1, -1, -1, -1},
    {0, 0, 0, -1, -2},
    {2, 1, 0, -1, -2},
    {2, 2, 0, -1, -2},
};
const int kOr[5][5] = {
    {-2, -2, 0, 1, 2},
    {-2, -1, 0, 1, 2},
    {0, 0, 0, 1, 2},
    {1, 1, 1, 1, 1},
    {2, 2, 2, 1, 2},
};

TEST(SchAnswer, EveryCellOfTheThreeTables)
{
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int left = kAnswers[row];
            const int right = kAnswers[column];
            EXPECT_EQ(SchAndAnswer(left, right), kAnd[row][column]) << "AND(" << left << ", " << right << ")";
            EXPECT_EQ(SchOrAnswer(left, right), kOr[row][column]) << "OR(" << left << ", " << right << ")";
            EXPECT_EQ(SchSubAnswer(left, right), kSub[row][column]) << "SUB(" << left << ", " << right << ")";
        }
    }
}

TEST(SchAnswer, OddAnswersAreFinal)
{
    EXPECT_TRUE(SchIsFinal(1));
    EXPECT_TRUE(SchIsFinal(-1));
    EXPECT_FALSE(SchIsFinal(2));
    EXPECT_FALSE(SchIsFinal(-2));
    EXPECT_FALSE(SchIsFinal(0));
}

}  // namespace
