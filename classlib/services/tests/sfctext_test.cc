// SfcParseString in both forms (trimming, dropped leftovers, quotes,
// blanks versus separators) and SfcTextSearch under each flag.
#include <gtest/gtest.h>

#include "classlib/services/sfctext.h"

namespace {

// Returns the tokens as a vector that gtest can compare and print, and hands the function's own
// count back separately so that the two can be checked against each other.
std::vector<std::string> Tokens(LPCSTR text, LPCSTR separators, LPCSTR blanks, BOOL quotes, int* count)
{
    CStringArray a;
    *count = SfcParseString(text, &a, separators, blanks, quotes);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(static_cast<LPCSTR>(a[i]));
    return out;
}

}  // namespace

TEST(SfcParseString, IntoOutTexts)
{
    CString a("keep"), b("keep"), c("keep");
    // The null pointer ends the list of outputs. The result counts the parts stored, 3 here, not
    // the four parts in the text.
    EXPECT_EQ(SfcParseString(" a , b ,c,d", ',', &a, &b, &c, nullptr), 3);
    EXPECT_STREQ(a, "a");
    EXPECT_STREQ(b, "b");
    EXPECT_STREQ(c, "c");  // d is dropped

    // Refilling all three shows that outputs without a part are emptied, not left as they were.
    a = b = c = "keep";
    EXPECT_EQ(SfcParseString("a", ',', &a, &b, &c, nullptr), 1);
    EXPECT_STREQ(a, "a");
    EXPECT_STREQ(b, "") << "parts beyond the text are empty";
    EXPECT_STREQ(c, "");

    // An empty part before the first separator still takes an output and is counted.
    EXPECT_EQ(SfcParseString(",x", ',', &a, &b, nullptr), 2);
    EXPECT_STREQ(a, "");
    EXPECT_STREQ(b, "x");
    // Null text stores no part, yet the output is cleared.
    EXPECT_EQ(SfcParseString(nullptr, ',', &a, nullptr), 0);
    EXPECT_STREQ(a, "");
}

TEST(SfcParseString, IntoArray)
{
    struct Case { const char* text; const char* separators; const char* blanks; BOOL quotes;
                  std::vector<std::string> want; };
    // Null separators and blanks select the built-in sets. In "a , b" the blank ends "a", the
    // comma then ends an empty token, and "b" follows, giving three. With quotes on, a doubled
    // quote stands for one quote character and an unclosed quote runs to the end of the text; with
    // quotes off they are ordinary characters.
    const Case cases[] = {
        {"Закон о банках", nullptr, nullptr, FALSE, {"Закон", "о", "банках"}},
        {"a.b-c/d\\e|f&g%h", nullptr, nullptr, FALSE, {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"  a   b  ", nullptr, nullptr, FALSE, {"a", "b"}},
        {"a,,b", ",", " ", FALSE, {"a", "", "b"}},  // a separator ends even an empty token
        {"a , b", ",", " ", FALSE, {"a", "", "b"}},
        {"\"a b\" c", nullptr, nullptr, TRUE, {"a b", "c"}},
        {"x\"a b\"", nullptr, nullptr, TRUE, {"x", "a b"}},
        {"say \"\"hi\"\"", nullptr, nullptr, TRUE, {"say", "\"hi\""}},
        {"\"in \"\"q\"\" x\"", nullptr, nullptr, TRUE, {"in \"q\" x"}},
        {"\"open end", nullptr, nullptr, TRUE, {"open end"}},
        {"\"a b\"", nullptr, nullptr, FALSE, {"\"a", "b\""}},
        {"", nullptr, nullptr, TRUE, {}},
    };
    for (const Case& c : cases) {
        int count = 0;
        EXPECT_EQ(Tokens(c.text, c.separators, c.blanks, c.quotes, &count), c.want) << c.text;
        EXPECT_EQ(count, static_cast<int>(c.want.size())) << c.text;
    }
    // A missing text or array gives -1, which differs from the 0 of an empty text.
    CStringArray a;
    EXPECT_EQ(SfcParseString(nullptr, &a, nullptr, nullptr, TRUE), -1);
    EXPECT_EQ(SfcParseString("a", nullptr, nullptr, nullptr, TRUE), -1);
}

TEST(SfcTextSearch, Flags)
{
    struct Case { const char* text; const char* pattern; UINT flags; int want; };
    // The flags are bits: 1 ties the first pattern word to the start of the text, 2 asks for whole
    // words, 4 respects case, so 6 is whole words with case. With flag 1 "зак" matches because the
    // text begins with it, while "бан" occurs only in the third word and fails. A quoted pattern
    // is searched as one phrase.
    const Case cases[] = {
        {"Law on banks", "banks law", 2, 1},
        {"Law on banks", "banks law", 6, 0},  // case-sensitive
        {"Law on banks", "bank", 2, 0},       // whole words only
        {"Law on banks", "bank", 0, 1},
        {"Law on banks", "law banks", 3, 1},
        {"Law on banks", "banks law", 3, 0},  // the first word must come first
        {"Закон о Банках", "банках закон", 2, 1},
        {"Закон о Банках", "\"о банках\"", 0, 1},
        {"Закон о Банках", "зак", 1, 1},
        {"Закон о Банках", "бан", 1, 0},
        {"Law on banks", "", 2, 0},
        {"", "law", 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SfcTextSearch(c.text, c.pattern, c.flags), c.want) << c.text << " / " << c.pattern << " / " << c.flags;
    // Null text is no match, the same answer as for an empty text.
    EXPECT_EQ(SfcTextSearch(nullptr, "a", 0), 0);
}
