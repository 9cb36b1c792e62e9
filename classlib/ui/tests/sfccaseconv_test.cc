// Case changes of Windows-1251 text without a window: the four Up steps
// pressed again and again, Down, Cyrillic capitals and small letters by
// their 1251 bytes, digits as word characters, and a conversion of a
// selection that leaves the rest of the text alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ui/sfccaseconv.h"

namespace {

std::string Converted(std::string text, BOOL up)
{
    SfcConvertCase(text.data(), up);
    return text;
}

}  // namespace

TEST(SfcCaseConversion, UpWalksTheFourStepsInTurn)
{
    const struct {
        const char* m_start;
        std::vector<std::string> m_presses;
    } cases[] = {
        {"ab cd", {"Ab cd", "Ab Cd", "AB CD", "ab cd"}},
        {"Ааа ббб", {"Ааа Ббб", "ААА БББ", "ааа ббб", "Ааа ббб"}},
        {"abc", {"Abc", "ABC", "abc"}},  // a single word skips step 2
        {"x 2y", {"X 2y", "X 2Y", "x 2y"}},  // "2y": the digit begins the word, "y" does not
        {"ab, cd!", {"Ab, cd!", "Ab, Cd!", "ab, cd!"}},  // ends on a non-letter: step 4
        {"", {""}},
    };
    for (const auto& c : cases) {
        std::string text = c.m_start;
        for (const std::string& expected : c.m_presses) {
            text = Converted(text, TRUE);
            EXPECT_EQ(text, expected) << c.m_start;
        }
    }
}

TEST(SfcCaseConversion, DownMakesEveryCapitalSmall)
{
    const struct {
        std::string m_text;
        std::string m_expected;
    } cases[] = {
        {"\xC0\xC1 ab", "\xE0\xE1 ab"},  // "АБ ab"
        {"ЁЖИК Z9", "Ёжик z9"},            // 0xA8 (Ё) is not among the letters
        {"\xDF\xFF", "\xFF\xFF"},          // the ends of the ranges
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converted(c.m_text, FALSE), c.m_expected) << c.m_text;
    SfcConvertCase(nullptr, TRUE);  // nothing to do
}

TEST(SfcCaseConversion, OnlyTheSelectionChanges)
{
    const struct {
        int m_start;
        int m_end;
        BOOL m_up;
        const char* m_expected;
    } cases[] = {
        {3, 5, TRUE, "ab Cd ef"},
        {5, 3, TRUE, "ab Cd ef"},     // either order
        {0, 0, TRUE, "Ab cd ef"},     // no selection: the whole text
        {4, 4, FALSE, "ab cd ef"},
        {6, 100, TRUE, "ab cd Ef"},   // clamped to the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(SfcConvertSelection("ab cd ef", c.m_start, c.m_end, c.m_up), c.m_expected)
            << c.m_start << ".." << c.m_end;
}
