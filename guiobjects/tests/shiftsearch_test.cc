// The row search: the match rule as a table, then FindNext's walk over a
// fake tree (rows 28 px high in a 300 px view): where it starts, how it
// wraps or stops, that the current row is never reported, "from the
// start", and the row found brought into view and selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guiobjects/shiftsearch.h"
#include "guiobjects/tests/fakeshifttree.h"

namespace {

// A row matches when it contains the text, not the other way round. The whole-word cases show that
// one rejected hit does not end the test: in "concat cat" the hit at offset 3 has a letter before
// it, and the one at offset 7 counts. Cyrillic letters bound a word as Latin ones do, and a
// bracket ends one.
TEST(ShiftRowMatch, TheWholeSearchTextMustOccurInTheRow)
{
    struct Case {
        const char* row;
        const char* text;
        DWORD options;
        bool matches;
    } const cases[] = {
        {"abc", "abcdef", 0, false},  // a row that only begins the text is no match
        {"", "abc", 0, false},        // an empty row matches nothing
        {"abc", "", 0, false},        // nor does an empty text
        {"xxabcxx", "abc", 0, true},
        {"Второй Документ", "документ", 0, true},
        {"Второй Документ", "документ", ORV_FIND_MATCHCASE, false},
        {"Второй Документ", "Документ", ORV_FIND_MATCHCASE, true},
        {"ABC", "abc", 0, true},
        {"a cat sat", "cat", ORV_FIND_WHOLEWORD, true},
        {"concat cat", "cat", ORV_FIND_WHOLEWORD, true},
        {"concat", "cat", ORV_FIND_WHOLEWORD, false},
        {"кот котёнок", "кот", ORV_FIND_WHOLEWORD, true},
        {"котёнок", "кот", ORV_FIND_WHOLEWORD, false},
        {"(cat)", "cat", ORV_FIND_WHOLEWORD, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftRowMatches(c.row, c.text, c.options), c.matches) << c.row << " / " << c.text;
}

class ShiftFindTest : public ::testing::Test {
protected:
    // Search text and options live in one object shared by the whole process, so without this
    // reset a text or direction set by one test would still hold in the next.
    void SetUp() override { CNBShiftSearch::Shared() = CNBShiftSearch{}; }
    // Passing true has a row that was added as null made first. With false GetRow would give null
    // for it, and SelectRow(nullptr) selects nothing.
    void MakeCurrent(int index) { m_tree.SelectRow(m_tree.GetRow(index, true)); }
    CFakeShiftTree m_tree;
};

TEST_F(ShiftFindTest, TheWalkStartsAfterTheCurrentRowAndWrapsAtEitherEnd)
{
    m_tree.AddRows({"alpha", "beta", "alpha two", "gamma", "alpha three"});
    MakeCurrent(0);
    struct Step {
        DWORD options;
        int found;
    } const steps[] = {{0, 2}, {0, 4}, {0, 0}, {ORV_FIND_UP, 4}, {ORV_FIND_UP, 2}, {ORV_FIND_UP, 0}};
    // Each step starts from the row the step before it found, so the order matters: down from 0
    // gives 2, then 4, then wraps to 0; up from 0 wraps to 4, then 2, then 0.
    for (const Step& step : steps) {
        EXPECT_EQ(m_tree.FindText(step.options, "ALPHA"), kShiftFound);
        EXPECT_EQ(m_tree.GetCurrentIndex(), step.found);
        EXPECT_EQ(m_tree.Selected(), std::set<int>{step.found});
    }
}

TEST_F(ShiftFindTest, TheCurrentRowIsNeverReported)
{
    m_tree.AddRows({"only match", "other", "rows"});
    MakeCurrent(0);
    // The walk tests rows 1 and 2 and stops before it comes back to row 0, the only match.
    EXPECT_EQ(m_tree.FindText(0, "match"), kShiftNotFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 0);
    MakeCurrent(1);
    EXPECT_EQ(m_tree.FindText(ORV_FIND_UP, "match"), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 0);
}

TEST_F(ShiftFindTest, TheLastRowIsFoundDownwardsFromTheFirstOfTwo)
{
    // With two rows the walk has just one row to test, so a walk that ended one row early would
    // miss it.
    m_tree.AddRows({"first", "second"});
    MakeCurrent(0);
    EXPECT_EQ(m_tree.FindText(0, "second"), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 1);
    EXPECT_EQ(m_tree.FindText(0, "third"), kShiftNotFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 1);
}

TEST_F(ShiftFindTest, AskedToStopTheWalkEndsAtEitherEndOfTheList)
{
    m_tree.AddRows({"match", "b", "c", "match"});
    MakeCurrent(2);
    CNBShiftSearch::Shared().Set("match", 0);
    EXPECT_EQ(m_tree.FindNext(true), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 3);
    // Row 0 also holds "match", so a walk that wrapped would report it instead of the end.
    EXPECT_EQ(m_tree.FindNext(true), kShiftAtEnd);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 3);
    // No row holds "d". Going up from row 1 only row 0 is left, and the result is "at end", not
    // "not found".
    CNBShiftSearch::Shared().Set("d", ORV_FIND_UP);
    MakeCurrent(1);
    EXPECT_EQ(m_tree.FindNext(true), kShiftAtEnd);
}

TEST_F(ShiftFindTest, FromTheStartSelectsRowZeroSearchesOnFromRowOneAndAppliesOnce)
{
    m_tree.AddRows({"match", "b", "match", "d", "match"});
    MakeCurrent(3);
    // Row 0 becomes current and the walk starts at row 1, so it finds row 2. From row 3 the first
    // match would have been row 4.
    EXPECT_EQ(m_tree.FindText(ORV_FIND_FROMSTART, "match"), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 2);
    // The flag is dropped after one use. If it stayed, the next FindNext would start at row 0
    // again and find row 2 instead of 4.
    EXPECT_EQ(CNBShiftSearch::Shared().m_options, 0u);
    EXPECT_EQ(m_tree.FindNext(false), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 4);

    // Row 0 becomes the current row, so it is not tested.
    m_tree.DeleteAllRows();
    m_tree.AddRows({"match", "b", "c"});
    MakeCurrent(2);
    EXPECT_EQ(m_tree.FindText(ORV_FIND_FROMSTART, "match"), kShiftNotFound);
    // The move to row 0 stands even though nothing was found.
    EXPECT_EQ(m_tree.GetCurrentIndex(), 0);
}

TEST_F(ShiftFindTest, ARowFoundOutOfViewBecomesTheTopRow)
{
    // Ten rows fit, so the top row can go as far as 50 and row 40 can reach the top without being
    // held back by the end of the list.
    std::vector<std::string> texts(60, "row");
    texts[40] = "needle";
    m_tree.AddRows(texts);
    m_tree.UpdateScrollBars(false);
    MakeCurrent(0);
    ASSERT_LT(m_tree.GetVisibleCount(), 40);
    EXPECT_EQ(m_tree.FindText(0, "needle"), kShiftFound);
    EXPECT_EQ(m_tree.GetTopIndex(), 40);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 40);
    EXPECT_TRUE(m_tree.GetRow(40, false)->IsSelected());
}

TEST_F(ShiftFindTest, RowsNotMadeYetAreMadeToBeSearched)
{
    m_tree.m_creatable = 6;
    for (int i = 0; i < 6; ++i)
        m_tree.AddRow(nullptr);
    MakeCurrent(0);
    EXPECT_EQ(m_tree.FindText(0, "made 4"), kShiftFound);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 4);
}

TEST_F(ShiftFindTest, ANullTextOrNoRowsFindNothing)
{
    m_tree.AddRows({"a", "b"});
    CNBShiftSearch::Shared().Set("b", ORV_FIND_MATCHCASE);
    // Row 1 does hold the stored "b", so this result shows that a null text does not fall back on
    // the stored search, and the stored text and options stay as they were.
    EXPECT_EQ(m_tree.FindText(ORV_FIND_UP, nullptr), kShiftNotFound);
    EXPECT_EQ(CNBShiftSearch::Shared().m_text, "b");
    EXPECT_EQ(CNBShiftSearch::Shared().m_options, ORV_FIND_MATCHCASE);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 0);

    CFakeShiftTree empty;
    EXPECT_EQ(empty.FindText(0, "b"), kShiftNotFound);
    CNBShiftSearch::Shared().Discard();
    EXPECT_EQ(m_tree.FindNext(false), kShiftNotFound);
}

}  // namespace
