// Measuring rows with a fixed-width fake font (characters 10 px, spaces
// 5 px, lines 16 px) in a text rectangle 100 px wide: word cutting, line
// feeds, wrapping, justification and the cached height, then where drawing
// puts the words.
#include <gtest/gtest.h>

#include <numeric>

#include "guiobjects/shiftmeasure.h"
#include "guiobjects/tests/fakeshifttree.h"

namespace {

constexpr int kWidth = 100;

CNBShiftRow Measured(const std::string& text, int width = kWidth)
{
    CFakeMeasurer measurer;
    CNBShiftRow row;
    row.m_text = text;
    MeasureShiftRow(measurer, row, width);
    return row;
}

int LineEnds(const CNBShiftRow& row)
{
    int ends = 0;
    for (const CNBShiftWord& word : row.m_words)
        ends += word.m_after >= kShiftWordLineFeed;
    return ends;
}

struct MeasureCase {
    const char* text;
    int lines;
    int height;
};

TEST(ShiftMeasure, HeightsAndLines)
{
    const MeasureCase cases[] = {
        {"aa\nbb", 2, 44},
        {"aa\r\nbb", 1, 28},          // the carriage return keeps one line
        {"", 0, 28},                  // one line of "X" plus 12
        {"  \t ", 0, 28},             // blanks only: no words
        {"aaaaaaaaaaaa", 1, 28},      // wider than the rectangle: its own line
        {"aaaaaaaaaaaa bb", 2, 44},
        {"aaaa bbbb cccc", 2, 44},
        {"aa bb\n", 1, 28},
    };
    for (const MeasureCase& c : cases) {
        const CNBShiftRow row = Measured(c.text);
        EXPECT_EQ(row.m_height, c.height) << '"' << c.text << '"';
        EXPECT_EQ(LineEnds(row), c.lines) << '"' << c.text << '"';
    }
}

TEST(ShiftMeasure, LineEndCodes)
{
    const CNBShiftRow feed = Measured("aa\nbb");
    EXPECT_EQ(feed.m_words[0].m_after, kShiftWordLineFeed);
    EXPECT_EQ(feed.m_words[1].m_after, kShiftWordWrap);

    const CNBShiftRow wide = Measured("aaaaaaaaaaaa bb");
    EXPECT_EQ(wide.m_words[0].m_after, kShiftWordWrap);
    EXPECT_EQ(wide.m_words[0].m_lineHeight, 16);
}

TEST(ShiftMeasure, JustifiedGapsShareTheFreeWidth)
{
    // "aa bb cc dd" fill 80 of 100 px; the long word wraps, so the first
    // line is justified: 20 free pixels over 3 gaps, left to right.
    const CNBShiftRow row = Measured("aa bb cc dd eeeeeeeeee");
    ASSERT_EQ(row.m_words.size(), 5u);
    EXPECT_EQ(row.m_words[0].m_after, 6);
    EXPECT_EQ(row.m_words[1].m_after, 7);
    EXPECT_EQ(row.m_words[2].m_after, 7);
    EXPECT_EQ(row.m_words[3].m_after, kShiftWordWrap);
    EXPECT_EQ(row.m_words[0].m_lineHeight, 16);
    // The last line is not justified.
    EXPECT_EQ(row.m_words[4].m_after, kShiftWordWrap);
    EXPECT_EQ(row.m_height, 44);
}

TEST(ShiftMeasure, WideJustifiedGapNeverReadsAsLineEnd)
{
    // Three 10-px words closed by a 500-px one in 538 px: the first gap's
    // share is 508 / 2 = 254, which would read as a line feed.
    const CNBShiftRow row = Measured("a b c " + std::string(50, 'd'), 538);
    ASSERT_EQ(row.m_words.size(), 4u);
    EXPECT_EQ(row.m_words[0].m_after, 240);
    EXPECT_EQ(row.m_words[1].m_after, 240);
    EXPECT_EQ(row.m_words[2].m_after, kShiftWordWrap);
    const std::vector<POINT> at = ShiftWordPositions(row, {0, 0});
    EXPECT_EQ(at[1].y, 0);
    EXPECT_EQ(at[2].y, 0);
    EXPECT_EQ(at[3].y, 16);
}

TEST(ShiftMeasure, LongWordMeasuredWhole)
{
    const std::string word(300, 'w');
    const CNBShiftRow row = Measured("x " + word + " y");
    ASSERT_EQ(row.m_words.size(), 3u);
    EXPECT_EQ(row.m_words[1].m_offset, 2u);
    EXPECT_EQ(row.m_words[1].m_length, 300u);
    EXPECT_EQ(row.m_words[1].m_width, 3000);
    EXPECT_EQ(row.m_height, 3 * 16 + 12);
}

TEST(ShiftMeasure, HeightCachedUntilReset)
{
    CFakeMeasurer measurer;
    CNBShiftRow row;
    row.m_text = "aaaa bbbb cccc";
    EXPECT_EQ(MeasureShiftRow(measurer, row, kWidth), 44);
    const int calls = measurer.m_calls;
    EXPECT_EQ(MeasureShiftRow(measurer, row, 1000), 44);
    EXPECT_EQ(measurer.m_calls, calls);
    row.m_height = -1;
    EXPECT_EQ(MeasureShiftRow(measurer, row, 1000), 28);
}

struct PlacedWord {
    int width;
    uint8_t after;
};

struct PositionCase {
    const char* name;
    std::vector<PlacedWord> words;
    std::vector<POINT> expected;
};

TEST(ShiftMeasure, DrawingPositions)
{
    const PositionCase cases[] = {
        {"narrow gaps as they are", {{20, 10}, {20, kShiftWordWrap}, {20, 5}, {20, kShiftWordWrap}},
         {{0, 0}, {30, 0}, {0, 16}, {25, 16}}},
        {"wide gaps on the first line draw as 25", {{20, 60}, {20, 60}, {20, kShiftWordWrap}},
         {{0, 0}, {45, 0}, {90, 0}}},
        {"wide gaps take the previous line's gap", {{20, 10}, {20, kShiftWordWrap}, {20, 60}, {20, kShiftWordLineFeed}},
         {{0, 0}, {30, 0}, {0, 16}, {30, 16}}},
    };
    for (const PositionCase& c : cases) {
        CNBShiftRow row;
        for (const PlacedWord& w : c.words) {
            CNBShiftWord word;
            word.m_width = w.width;
            word.m_height = 16;
            word.m_after = w.after;
            row.m_words.push_back(word);
        }
        const std::vector<POINT> at = ShiftWordPositions(row, {0, 0});
        ASSERT_EQ(at.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(at[i].x, c.expected[i].x) << c.name << " word " << i;
            EXPECT_EQ(at[i].y, c.expected[i].y) << c.name << " word " << i;
        }
    }
}

TEST(ShiftMeasure, JustifiedLineDrawnShortWhenGapsExceed25)
{
    // "aa bb" justified in 100 px leaves one gap of 60; drawn as 25.
    const CNBShiftRow row = Measured("aa bb ccccccccccc");
    EXPECT_EQ(row.m_words[0].m_after, 60);
    const std::vector<POINT> at = ShiftWordPositions(row, {7, 3});
    EXPECT_EQ(at[1].x, 7 + 20 + 25);
    EXPECT_EQ(at[2].x, 7);
    EXPECT_EQ(at[2].y, 3 + 16);
}

}  // namespace
