// The rich-text reader of message lines, as a table of texts and the runs
// they give: styles and colours, Windows-1251 bytes, Unicode characters
// with their substitutes, nested and unclosed groups, skipped destinations,
// and a hostile depth of groups that is skipped without recursion. The
// reader stops at the limit it is given even when the text goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/uirtf.h"

namespace {

// Red sits in the lowest byte, so \red255 gives 0x0000FF, while \blue128 puts 0x80 in the third
// byte and gives 0x800000.
constexpr uint32_t kRed = 0x0000FF;   // 0x00BBGGRR
constexpr uint32_t kNavy = 0x800000;
// Expected for \cf0 and also for a \cf number past the colour table, as \cf9 below.
constexpr uint32_t kNone = kUiRtfNoColour;

struct Run {
    std::string text;
    bool bold;
    bool italic;
    bool underline;
    uint32_t colour;
};

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct RtfCase {
    const char* name;
    std::string input;
    std::vector<Run> runs;
};

// Nested(2, "deep") gives {\rtf1 x{{deep}} y}. The outer group comes on top of depth, so inner
// sits depth + 1 groups down.
std::string Nested(int depth, const char* inner)
{
    return "{\\rtf1 x" + std::string(depth, '{') + inner + std::string(depth, '}') + " y}";
}

class UiRtfTable : public testing::TestWithParam<RtfCase> {};

TEST_P(UiRtfTable, GivesTheRunsOfTheText)
{
    const RtfCase& c = GetParam();
    const std::vector<UiRtfRun> runs = UiReadRtf(c.input.data(), c.input.data() + c.input.size());
    // Fatal, because the loop below indexes c.runs with the reader's count and could run past its
    // end.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].m_text, c.runs[i].text);
        EXPECT_EQ(runs[i].m_bold, c.runs[i].bold);
        EXPECT_EQ(runs[i].m_italic, c.runs[i].italic);
        EXPECT_EQ(runs[i].m_underline, c.runs[i].underline);
        EXPECT_EQ(runs[i].m_colour, c.runs[i].colour);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UiRtfTable,
    testing::Values(
        RtfCase{"BoldAndColourRuns",
                "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                "\\b Bold\\b0  plain \\cf1 red\\cf2 navy\\cf0  back\\cf9 unknown}",
                {{"Bold", true, false, false, kNone},
                 {" plain ", false, false, false, kNone},
                 {"red", false, false, false, kRed},
                 {"navy", false, false, false, kNavy},
                 {" backunknown", false, false, false, kNone}}},
        RtfCase{"HexBytesAreWindows1251", "{\\rtf1 \\'e0\\'E1 \\'c0}", {{"аб А", false, false, false, kNone}}},
        RtfCase{"UnicodeSkipsItsSubstitute", "{\\rtf1 \\u1078?x\\u-3913\\'3fz\\par end}",
                {{"жx?z\nend", false, false, false, kNone}}},
        RtfCase{"NestedGroupsRestoreTheLook", "{\\rtf1 a{\\b b{\\i c{\\ul d}}e}f}",
                {{"a", false, false, false, kNone},
                 {"b", true, false, false, kNone},
                 {"c", true, true, false, kNone},
                 {"d", true, true, true, kNone},
                 {"e", true, false, false, kNone},
                 {"f", false, false, false, kNone}}},
        RtfCase{"UnclosedGroupShowsWhatWasRead", "{\\rtf1\\b bold{\\i it",
                {{"bold", true, false, false, kNone}, {"it", true, true, false, kNone}}},
        RtfCase{"CutEscapeShowsWhatWasRead", "{\\rtf1 a\\'4", {{"a?4", false, false, false, kNone}}},
        RtfCase{"DestinationsAreSkipped",
                "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                "{\\*\\generator Gen {\\b x};}text\\unknownword12 more}",
                {{"textmore", false, false, false, kNone}}},
        RtfCase{"SymbolsAndLineEndsOfTheFile", "{\\rtf1 \\{a\\}\r\n\\\\b\\ulnone\\~c}",
                {{"{a}\\b c", false, false, false, kNone}}},
        RtfCase{"StrayClosingBrace", "}}a{\\b b}}}c", {{"a", false, false, false, kNone},
                                                      {"b", true, false, false, kNone},
                                                      {"c", false, false, false, kNone}}},
        RtfCase{"TenThousandNestedGroupsAreSkipped", Nested(10000, "deep"), {{"x y", false, false, false, kNone}}},
        RtfCase{"TenThousandOpenGroupsWithoutEnd", "{\\rtf1 x" + std::string(10000, '{') + "deep",
                {{"x", false, false, false, kNone}}},
        RtfCase{"GroupsJustWithinTheLimitAreRead", Nested(kUiRtfMaxDepth - 1, "\\b in"),
                {{"x", false, false, false, kNone}, {"in", true, false, false, kNone}, {" y", false, false, false, kNone}}}),
    [](const testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

TEST(UiRtf, StopsAtTheLimit)
{
    const std::string text = "{\\rtf1 ab}cd\\'e0";
    // The first 9 characters are {\rtf1 ab, so the limit falls just before the closing brace and
    // cd must not show up.
    const std::vector<UiRtfRun> runs = UiReadRtf(text.data(), text.data() + 9);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].m_text, "ab");
    EXPECT_TRUE(UiReadRtf(text.data(), text.data()).empty());
    // A null pair counts as an empty range.
    EXPECT_TRUE(UiReadRtf(nullptr, nullptr).empty());
}

TEST(UiRtf, RichOnlyWhenTheMarkIsTheVeryFirstText)
{
    // The mark is the five characters {\rtf; the version digit is not needed. One character fewer,
    // or a space or text before it, makes the text plain.
    struct {
        const char* text;
        bool rich;
    } cases[] = {
        {"{\\rtf1 x}", true}, {"{\\rtf", true}, {" {\\rtf1 x}", false},
        {"{\\rt", false},     {"", false},      {"ab{\\rtf1}", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(UiIsRtf(text.data(), text.data() + text.size()), c.rich) << c.text;
    }
}

}  // namespace
