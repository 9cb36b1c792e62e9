// The shared font's configuration value read and written, and the bigger
// and smaller steps on a fake font whose "W" grows with the height (or
// never changes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "guiobjects/shiftfontvalue.h"

namespace {

TEST(ShiftFontValue, TheDefaultIsReadFieldByFieldAndWrittenBackAsItWas)
{
    // The structure starts uninitialised, so each field checked below must have been set by the
    // parser.
    LOGFONT font;
    ASSERT_TRUE(ShiftParseFontValue(kShiftFontDefault, &font));
    EXPECT_EQ(font.lfHeight, -15);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 255);
    EXPECT_EQ(font.lfCharSet, 204);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfClipPrecision, 2);
    EXPECT_EQ(font.lfQuality, 1);
    EXPECT_EQ(font.lfPitchAndFamily, 18);
    EXPECT_STREQ(font.lfFaceName, "Times New Roman");
    // Underline, strikeout, width and escapement have no number in the value; the parser has to
    // clear them itself.
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 0);
    // The text must come back exactly, so the writer has to keep the reader's field order and
    // spacing.
    EXPECT_EQ(ShiftFormatFontValue(font), kShiftFontDefault);
}

TEST(ShiftFontValue, NumbersReadAsIntegerNotationAndBytesKeepTheirLowByte)
{
    LOGFONT font;
    ASSERT_TRUE(ShiftParseFontValue("0x10 0700 511 -52 3 2 1 18   Arial Narrow", &font));
    // The prefixes choose the base: 0x10 is 16 and 0700 is octal, 7 * 64 = 448. The byte fields
    // keep the low 8 bits, so 511 becomes 255 and -52 becomes 256 - 52 = 204. Extra blanks before
    // the face are skipped, while the one inside it stays.
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(font.lfWeight, 448);
    EXPECT_EQ(font.lfItalic, 255);
    EXPECT_EQ(font.lfCharSet, 204);
    EXPECT_STREQ(font.lfFaceName, "Arial Narrow");
}

TEST(ShiftFontValue, ALongFaceIsCutToThirtyOneCharacters)
{
    // lfFaceName holds 32 characters including the terminating null, which leaves 31 for the name.
    const std::string face(40, 'F');
    LOGFONT font;
    ASSERT_TRUE(ShiftParseFontValue(("-15 400 0 204 3 2 1 18 " + face).c_str(), &font));
    EXPECT_EQ(std::string(font.lfFaceName), face.substr(0, 31));
}

TEST(ShiftFontValue, AValueWithoutItsEightNumbersGivesTheDefault)
{
    // The values are empty, too short, not numeric, and wrong only at the eighth number.
    for (const char* value : {"", "-12 400 0", "big font", "-12 400 0 204 3 2 1 x Arial"}) {
        LOGFONT font;
        EXPECT_FALSE(ShiftParseFontValue(value, &font)) << value;
        // Even when parsing returns false the font is filled completely with the default, not with
        // the numbers read before the failure.
        EXPECT_EQ(ShiftFormatFontValue(font), kShiftFontDefault) << value;
    }
}

TEST(ShiftFontSteps, BiggerAndSmallerHeights)
{
    struct Case {
        LONG height;
        // The results fit a tenth more with the fraction dropped, but at least 1: 15 gives 16, 20
        // gives 22, and 5 still moves to 6. The sign is kept, and 0 becomes 1.
        LONG bigger;
    } const biggerCases[] = {{-5, -6}, {-15, -16}, {-20, -22}, {5, 6}, {0, 1}, {30, 33}};
    for (const Case& c : biggerCases)
        EXPECT_EQ(ShiftBiggerHeight(c.height), c.bigger) << c.height;

    struct SmallCase {
        LONG height;
        bool steps;
        LONG smaller;
    } const smallerCases[] = {{-4, false, 0}, {4, false, 0}, {0, false, 0}, {-5, true, -4}, {-15, true, -13}, {22, true, 20}};
    for (const SmallCase& c : smallerCases) {
        LONG smaller = 0;
        EXPECT_EQ(ShiftSmallerHeight(c.height, &smaller), c.steps) << c.height;
        // The output is compared only after a successful step; a refusal promises nothing about
        // it.
        if (c.steps) {
            EXPECT_EQ(smaller, c.smaller) << c.height;
        }
    }
}

// A shared font whose "W" is the height's size in whole steps of `grain`.
class CFakeSizer : public CNBFontSizer {
public:
    explicit CFakeSizer(LONG height, int grain) : m_grain(grain) { m_font.lfHeight = height; }
    const LOGFONT& CurrentFont() override { return m_font; }
    // Whole division makes neighbouring heights share a "W": with grain 3, heights 15 to 17 all
    // give 5. Grain 0 needs its own branch to avoid dividing by zero.
    int HeightOfW() override { return m_grain == 0 ? 12 : static_cast<int>(std::abs(m_font.lfHeight)) / m_grain; }
    bool ApplyFont(const LOGFONT& font) override
    {
        // Storing the font lets the next CurrentFont and HeightOfW calls see the step just made;
        // without it the stepping could not progress.
        m_font = font;
        ++m_applied;
        return true;
    }
    LOGFONT m_font{};
    int m_grain;
    int m_applied = 0;
};

TEST(ShiftFontSteps, AStepRunsAgainWhileTheHeightOfWStaysAndAtMostFiveTimes)
{
    struct Case {
        LONG height;
        int grain;  // 0: "W" never changes
        bool bigger;
        LONG result;
        int steps;
    } const cases[] = {
        {-15, 1, true, -16, 1},   // "W" grows at once
        {-15, 3, true, -18, 3},   // -16, -17 keep 5; -18 gives 6
        {-15, 0, true, -20, 5},   // -16 -17 -18 -19 -20, then it stops
        {-15, 1, false, -13, 1},
        {-15, 0, false, -8, 5},   // -13 -11 -10 -9 -8, then it stops
        {-4, 1, false, -4, 0},    // too small to step
        {-6, 0, false, -4, 2},    // -5, -4, then no more steps
    };
    for (const Case& c : cases) {
        CFakeSizer sizer(c.height, c.grain);
        // The return value must equal the number of ApplyFont calls, which the sizer counts from 0
        // because each case gets a new one.
        const int steps = ShiftStepFont(sizer, c.bigger);
        EXPECT_EQ(steps, c.steps) << c.height << (c.bigger ? " bigger" : " smaller");
        EXPECT_EQ(sizer.m_applied, c.steps);
        EXPECT_EQ(sizer.m_font.lfHeight, c.result) << c.height << (c.bigger ? " bigger" : " smaller");
    }
}

}  // namespace
