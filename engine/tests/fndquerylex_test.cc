// The characters and tokens of a typed query: compounds rewritten before
// the tokens are read (with their '!' prefix, digits, short parts, runs
// and ends of '-', soft hyphens), and the tokens of small texts: the
// operators in capitals only, '!' marking or dropped, quotes trimmed, the
// separators, and a limit that reading never passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/query/fndquerylex.h"

namespace {

// Each text gets a single pass. A rewritten compound still contains its hyphenated form, so a
// second pass over the result would meet that compound again.
TEST(FndQueryLexTest, CompoundsAreRewrittenOnce)
{
    struct Case {
        const char* text;
        const char* rewritten;
    };
    // A compound is split only when its parts are long enough and free of digits: "a-bc", "2-3"
    // and "ab-c1" stay as typed. A '!' is repeated on each part, so "!ab-cd" also gives "!ab !cd".
    // A run of '-' inside a word shrinks to one, while at the end "ab--" loses both and "ab-"
    // keeps its one.
    const Case cases[] = {
        {"стол-книга", "((стол-книга)|(стол книга))"},
        {"ab-cd-ef", "((ab-cd-ef)|(ab cd ef))"},
        {"2-3", "2-3"},
        {"a-bc", "a-bc"},
        {"ab--", "ab"},
        {"ab---cd", "((ab-cd)|(ab cd))"},
        {"-ab", "-ab"},
        {"ab-", "ab-"},
        {"-", "-"},
        {"x & ab-cd", "x & ((ab-cd)|(ab cd))"},
        {"!стол-книга ab-cd", "((!стол-книга)|(!стол !книга)) ((ab-cd)|(ab cd))"},
        {"(!ab-cd)", "(((!ab-cd)|(!ab !cd)))"},
        {"сто\xADл-кни\xADга", "((стол-книга)|(стол книга))"},
        {"a\xAD", "a"},
        {"ab-c1", "ab-c1"},
        {"no hyphen", "no hyphen"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FndRewriteHyphens(c.text), c.rewritten) << c.text;
}

// The tokens of text as "&", "|", "(", ")", "w:word" or "!w:word".
std::vector<std::string> Tokens(const std::string& text, size_t limit = std::string::npos)
{
    // A default argument cannot refer to text, so npos stands for its whole length.
    if (limit == std::string::npos)
        limit = text.size();
    std::vector<std::string> out;
    // Only an END token leaves this loop, so each other token has to move m_next forward.
    for (size_t pos = 0;;) {
        const ClFndQueryToken token = FndReadToken(text, pos, limit);
        // Checked for END too; the check is not fatal, so reading goes on after a failure.
        EXPECT_LE(token.m_next, limit) << text;
        switch (token.m_kind) {
        case ClFndQueryToken::END:
            return out;
        case ClFndQueryToken::AND:
            out.push_back("&");
            break;
        case ClFndQueryToken::OR:
            out.push_back("|");
            break;
        case ClFndQueryToken::OPEN:
            out.push_back("(");
            break;
        case ClFndQueryToken::CLOSE:
            out.push_back(")");
            break;
        case ClFndQueryToken::WORD:
            out.push_back((token.m_exact ? "!w:" : "w:") + token.m_word);
            break;
        }
        pos = token.m_next;
    }
}

TEST(FndQueryLexTest, TokensOfSmallTexts)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V tokens;
    };
    // A '!' directly before a capital operator makes it a word, while one followed by a space or
    // by nothing is dropped. Quotes alone still yield a word, an empty one. The last literal is
    // cut into pieces because a hex escape would swallow a following letter such as 'b' as another
    // digit.
    const Case cases[] = {
        {"", {}},
        {", ;  .", {}},
        {"a&b|c", {"w:a", "&", "w:b", "|", "w:c"}},
        {"a И b ИЛИ c AND d OR e", {"w:a", "&", "w:b", "|", "w:c", "&", "w:d", "|", "w:e"}},
        {"a и b или c and d or e", {"w:a", "w:и", "w:b", "w:или", "w:c", "w:and", "w:d", "w:or", "w:e"}},
        {"ИЛИя ORe", {"w:ИЛИя", "w:ORe"}},
        {"!стол", {"!w:стол"}},
        {"! a", {"w:a"}},
        {"!!a !", {"!w:a"}},
        {"!ИЛИ", {"!w:ИЛИ"}},
        {"'стол'", {"w:стол"}},
        {"`\x92стол'", {"w:стол"}},
        {"д'артаньян", {"w:д'артаньян"}},
        {"''", {"w:"}},
        {"(a)(b)", {"(", "w:a", ")", "(", "w:b", ")"}},
        {"ab*c ab* * -", {"w:ab*c", "w:ab*", "w:*", "w:-"}},
        {"ёлка Ёж ўў", {"w:ёлка", "w:Ёж", "w:ўў"}},
        {"a\x84" "b\x85" "c\xAB" "d\xBB", {"w:a", "w:b", "w:c", "w:d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(FndQueryLexTest, ReadingStopsAtTheLimit)
{
    EXPECT_EQ(Tokens("abc def", 2), std::vector<std::string>{"w:ab"});
    // The limit falls between '!' and its word, so the mark has nothing to apply to and no token
    // comes of it.
    EXPECT_EQ(Tokens("a !b", 3), std::vector<std::string>{"w:a"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Tokens("(a) b", 2), (std::vector<std::string>{"(", "w:a"}));
}

TEST(FndQueryLexTest, CharacterClasses)
{
    // The list mixes int and char, so its element type must be spelled out. As int, codes from
    // 0x80 up stay positive.
    for (int c : std::initializer_list<int>{0x27, 0x60, 0x92, '0', '9', 'A', 'z', '*', '-', 0x80, 0x83, 0xA8, 0xB8, 0xC0, 0xFF})
        EXPECT_TRUE(FndIsWordChar(c)) << c;
    for (int c : std::initializer_list<int>{' ', ',', '(', '!', '&', '|', 0x82, 0x84, 0x91, 0x93, 0xA0, 0xAB, 0xAD, 0xB0, 0xB9, 0xBB})
        EXPECT_FALSE(FndIsWordChar(c)) << c;
    for (int c : {'(', ')', '&', '|', '!', 'a', '-'})
        EXPECT_TRUE(FndIsQueryChar(c)) << c;
    EXPECT_FALSE(FndIsQueryChar(';'));
    EXPECT_TRUE(FndIsQuoteChar(0x92));
    EXPECT_FALSE(FndIsQuoteChar('"'));
}

}  // namespace
