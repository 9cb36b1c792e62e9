// ClStrParams: reading items (named and positional, quotes and escapes,
// blanks and commas between items, the list stop), the missing-value
// warning, lookups, SetParam's rules, and Combination: plain values are
// written as before and every value that would split, inject or break is
// quoted so that the written text reads back as the same list.
#include <gtest/gtest.h>

#include "classlib/services/params.h"
#include "classlib/services/tests/boxdouble.h"

namespace {

// Checks the parameter list by turning it into name and value pairs, so that content and order are
// compared at once; an unnamed item has an empty name. Create reads text into the list, SetParam
// changes it and Combination writes it out, and the last test reads the written text back to close
// the circle. Tests that don't want the warning box pass FALSE; the one that does puts
// ClScriptedBoxes in place first.
std::vector<std::pair<std::string, std::string>> Items(const ClStrParams& p)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (INT_PTR i = 0; i < p.GetSize(); ++i)
        out.emplace_back(static_cast<LPCSTR>(p[i].m_name), static_cast<LPCSTR>(p[i].m_value));
    return out;
}

using ItemList = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST(ClStrParams, CreateReadsItems)
{
    struct Case { const char* text; int result; ItemList want; };
    // A result of 0 does not mean an empty list: "a=1;b=2" keeps a=1 and then stops at the
    // semicolon. Blanks around the equals sign are dropped, and a run of commas makes no empty
    // items.
    const Case cases[] = {
        {"LstItem=0x1a LstIndex=3", 1, {{"LstItem", "0x1a"}, {"LstIndex", "3"}}},
        {"  a = 1 ,, b=2  ", 1, {{"a", "1"}, {"b", "2"}}},
        {"x=1 2 3", 1, {{"x", "1"}, {"", "2"}, {"", "3"}}},
        {"v=\"a, b c\"", 1, {{"v", "a, b c"}}},            // quotes keep commas and blanks
        {"v=\"say @\"hi@\"\"", 1, {{"v", "say \"hi\""}}},  // escaped quotes inside quotes
        {"v=a@ b", 1, {{"v", "a@ b"}}},                    // the escape takes the blank and stays
        {"\"a=b\"", 1, {{"", "a=b"}}},
        {"v=\"\"", 1, {{"v", ""}}},
        {"", 1, {}},
        {"a=1;b=2", 0, {{"a", "1"}}},  // a list stop where an item should begin
        {"LstItem=;", 0, {}},
    };
    for (const Case& c : cases) {
        ClStrParams p;
        EXPECT_EQ(p.Create(c.text, FALSE), c.result) << c.text;
        EXPECT_EQ(Items(p), c.want) << c.text;
    }
    ClStrParams p;
    // Null fails, whereas the empty text above succeeds with no items.
    EXPECT_EQ(p.Create(nullptr, FALSE), 0);
}

TEST(ClStrParams, MissingValueWarnsOnlyWhenAsked)
{
    ClScriptedBoxes boxes;
    ClStrParams quiet;
    EXPECT_EQ(quiet.Create("LstItem=;", FALSE), 0);
    EXPECT_TRUE(boxes.m_calls.empty());

    // The constructor warns without being asked to, unlike Create with FALSE.
    ClStrParams loud("LstItem=;");
    EXPECT_EQ(loud.GetSize(), 0);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "В строке 'LstItem=;'\n отсутствует значение параметра");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "Ошибка при разборе параметров");
    // The mask keeps just the icon bits, so the buttons are not checked.
    EXPECT_EQ(boxes.m_calls[0].m_type & 0xF0, MB_ICONWARNING);
}

TEST(ClStrParams, ParseOneItemWithLengthAndSyntax)
{
    CString name, value;
    const char text[] = "k:v|rest";
    // Syntax: ':' separates, '|' stops, [ ] quote, '!' escapes, blanks are '_'.
    LPCSTR next = ClStrParams::Parse(text, 3, name, value, FALSE, ":|[]!__");
    // The length of 3 ends the text after "k:v", so the next position is the bar.
    EXPECT_EQ(next, text + 3);
    EXPECT_STREQ(name, "k");
    EXPECT_STREQ(value, "v");
    // No item can begin at the stop character: the answer is null and both outputs are cleared.
    EXPECT_EQ(ClStrParams::Parse(text + 3, -1, name, value, FALSE, ":|[]!__"), nullptr);
    EXPECT_TRUE(name.IsEmpty() && value.IsEmpty());
    next = ClStrParams::Parse("__[a_b]_tail", -1, name, value, FALSE, ":|[]!__");
    EXPECT_STREQ(value, "a_b");
    // The blank after the closing bracket is skipped too, so the next item starts right at "tail".
    EXPECT_STREQ(next, "tail");
}

TEST(ClStrParams, Lookups)
{
    ClStrParams p;
    ASSERT_EQ(p.Create("x=1 2 Name=v 3", FALSE), 1);
    CString value("old");
    EXPECT_EQ(p.GetParamValue("name", value), 1);  // case-insensitive
    EXPECT_STREQ(value, "v");
    EXPECT_EQ(p.GetParamValue("none", value), 0);
    EXPECT_TRUE(value.IsEmpty());
    // Positions start at 1 and count unnamed items only: x=1 and Name=v are passed over, so 2 is
    // the first and 3 the second.
    EXPECT_EQ(p.GetPosParamValue(1, value), 1);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(p.GetPosParamValue(2, value), 1);
    EXPECT_STREQ(value, "3");
    EXPECT_EQ(p.GetPosParamValue(3, value), 0);

    EXPECT_EQ(ClStrParams::GetParamValue("a=1 Name=v", "Name", value, FALSE), 1);
    EXPECT_STREQ(value, "v");
    EXPECT_EQ(ClStrParams::GetParamValue("a=1 Name=v", "name", value, FALSE), 0);  // case-sensitive
    EXPECT_EQ(ClStrParams::GetParamValue(nullptr, "a", value, FALSE), 0);
}

TEST(ClStrParams, SetParam)
{
    ClStrParams p;
    p.Create("Pos=1 x", FALSE);
    // The name is matched without regard to case, but the item keeps its old spelling and place.
    EXPECT_EQ(p.SetParam("pos", "0x10"), 1);
    EXPECT_EQ(p.SetParam("New", "n"), 1);
    EXPECT_EQ(p.SetParam(nullptr, "X"), 1);  // a value already there (case-insensitive)
    EXPECT_EQ(p.SetParam(nullptr, "y"), 1);
    // A null value is refused and adds nothing to the list.
    EXPECT_EQ(p.SetParam("a", nullptr), 0);
    EXPECT_EQ(Items(p), (ItemList{{"Pos", "0x10"}, {"", "x"}, {"New", "n"}, {"", "y"}}));
}

TEST(ClStrParams, CombinationWritesPlainValuesAsBefore)
{
    ClStrParams p;
    p.Create("LstItem=0x1a LstIndex=3 pos a@b", FALSE);
    CString out;
    EXPECT_EQ(p.Combination(&out), &out);
    // An @ in the middle of a value needs no quotes; one at the end does, as the next test shows.
    EXPECT_STREQ(out, "LstItem=0x1a LstIndex=3 pos a@b");
    CString part("q=1");
    p.Combination(&part, 1, 1, "&");
    // The numbers are the first and last index, both included, and the text is added to what the
    // string already holds. A first index above the last gives null.
    EXPECT_STREQ(part, "q=1&LstIndex=3");
    EXPECT_EQ(p.Combination(&out, 2, 1), nullptr);
    EXPECT_EQ(p.Combination(nullptr), nullptr);
}

TEST(ClStrParams, CombinationQuotesValuesThatWouldBreakAndReadsBack)
{
    struct Case { const char* name; const char* value; const char* written; };
    // Inside quotes both the quote and the @ before it get an @ of their own: x@" is written as
    // x@@@".
    const Case cases[] = {
        {"a", "two words", "a=\"two words\""},
        {"a", "x=y", "a=\"x=y\""},
        {"a", "1,2", "a=\"1,2\""},
        {"a", "1;2", "a=\"1;2\""},
        {"a", "", "a=\"\""},
        {"a", "\"q", "a=\"@\"q\""},
        {"a", "end@", "a=\"end@@\""},
        {"a", "say \"x@\"", "a=\"say @\"x@@@\"\""},
        {"", "b=c", "\"b=c\""},
        {"", "", "\"\""},
    };
    for (const Case& c : cases) {
        ClStrParams p;
        p.SetParam(*c.name ? c.name : nullptr, c.value);
        // The second item shows whether a value ran on into its neighbour: an unquoted "end@"
        // would take the blank after it.
        p.SetParam("next", "1");
        CString out;
        p.Combination(&out);
        EXPECT_EQ(std::string(out), std::string(c.written) + " next=1") << c.value;
        ClStrParams back;
        EXPECT_EQ(back.Create(out, FALSE), 1) << out;
        EXPECT_EQ(Items(back), Items(p)) << out;
    }
}
