// ClStrArray and ClDWordArray: parsing (one leading separator skipped,
// empty parts kept, the last part's rule for texts and numbers, number
// prefixes), prefix comparison, removal of empty elements and joining with
// the separator rule and the index clamps.
#include <gtest/gtest.h>

#include "classlib/services/strlists.h"

namespace {

std::vector<std::string> Texts(const ClStrArray& a)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(static_cast<LPCSTR>(a[i]));
    return out;
}

// For an empty array both pointers are equal, which gives an empty vector.
std::vector<DWORD> Numbers(const ClDWordArray& a)
{
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

}  // namespace

TEST(ClStrArray, Parse)
{
    // In ",a,,b," the first comma is skipped, the double comma gives an empty text and the closing
    // comma gives another one at the end. A lone "," therefore yields one empty text, while ""
    // yields none.
    struct Case { const char* text; const char* separators; std::vector<std::string> want; };
    const Case cases[] = {
        {",a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {}},
        {",", ",", {""}},
        {"abc", ",", {"abc"}},
        {"/x\\y/z", "/\\", {"x", "y", "z"}},
        {"//x", "/", {"", "x"}},  // only one leading separator is skipped
    };
    for (const Case& c : cases) {
        ClStrArray a;
        // An element from before the call, which must be gone afterwards: Parse replaces the
        // contents and doesn't append.
        a.Add("old");
        EXPECT_EQ(a.Parse(c.text, c.separators), 1) << c.text;
        EXPECT_EQ(Texts(a), c.want) << c.text;
    }
    ClStrArray a;
    EXPECT_EQ(a.Parse(nullptr, ","), 0);
    EXPECT_EQ(a.Parse("a", nullptr), 0);
}

TEST(ClDWordArray, Parse)
{
    // Unlike texts, an empty last part adds no number, so ",1,,0x10," gives three values, with 0
    // for the empty part in the middle. A leading 0 means octal (010 is 8), -1 wraps to
    // 0xFFFFFFFF, a number too large stops at that same value, and a part without leading digits
    // gives 0.
    struct Case { const char* text; std::vector<DWORD> want; };
    const Case cases[] = {
        {",1,,0x10,", {1, 0, 16}},
        {"010,0X1f,-1", {8, 31, 0xFFFFFFFF}},
        {"99999999999,x7", {0xFFFFFFFF, 0}},
        {"", {}},
        {"5", {5}},
    };
    for (const Case& c : cases) {
        ClDWordArray a;
        EXPECT_EQ(a.Parse(c.text, ","), 1) << c.text;
        EXPECT_EQ(Numbers(a), c.want) << c.text;
    }
}

TEST(ClStrArray, IsNestingAndRemoveEmpty)
{
    ClStrArray whole, prefix, other, empty;
    whole.Parse("a,b,,c", ",");
    prefix.Parse("a,b", ",");
    other.Parse("a,B", ",");
    // The argument is the prefix and the object the longer list. A list is a prefix of itself and
    // the empty list a prefix of any, but null is refused.
    EXPECT_TRUE(whole.IsNesting(&prefix));
    EXPECT_TRUE(whole.IsNesting(&whole));
    EXPECT_TRUE(whole.IsNesting(&empty));
    EXPECT_FALSE(whole.IsNesting(&other));  // case-sensitive
    EXPECT_FALSE(prefix.IsNesting(&whole));
    EXPECT_FALSE(whole.IsNesting(nullptr));
    whole.RemoveEmpty();
    EXPECT_EQ(Texts(whole), (std::vector<std::string>{"a", "b", "c"}));

    ClStrArray copy(whole);
    // Null is reported by 0 and a real source by 1, after which the old three elements are
    // replaced by the source's two.
    EXPECT_EQ(copy._Copy(nullptr), 0);
    EXPECT_EQ(copy._Copy(&prefix), 1);
    EXPECT_EQ(Texts(copy), Texts(prefix));
    EXPECT_STREQ(copy.GetText(1), "b");
    // An index past the end gives an empty text, so callers need no range check for this case.
    EXPECT_STREQ(copy.GetText(5), "");

    ClDWordArray numbers, head;
    numbers.Parse("1,0,2", ",");
    head.Parse("1", ",");
    EXPECT_TRUE(numbers.IsNesting(&head));
    // For numbers, 0 is what counts as empty.
    numbers.RemoveEmpty();
    EXPECT_EQ(Numbers(numbers), (std::vector<DWORD>{1, 2}));
}

TEST(ClStrArray, Combination)
{
    ClStrArray a;
    a.Parse("x,y,z", ",");
    // A last index of -1 or beyond the end means the last element, and a negative first index
    // means 0. With three elements, 1 to 99 becomes 1 to 2 and gives "y;z". A null separator joins
    // the texts directly.
    struct Case { const char* start; int first; int last; const char* separator; const char* want; };
    const Case cases[] = {
        {"", 0, -1, "/", "x/y/z"},
        {"p", 0, -1, "/", "p/x/y/z"},  // a non-empty start also gets a separator
        {"", 1, 99, ";", "y;z"},
        {"", 0, 1, nullptr, "xy"},
        {"keep", 2, 1, "/", "keep"},  // first after last: unchanged
        {"", -3, 0, "/", "x"},
    };
    for (const Case& c : cases) {
        CString out(c.start);
        EXPECT_EQ(a.Combination(&out, c.first, c.last, c.separator), &out);
        EXPECT_STREQ(out, c.want) << c.first << ".." << c.last;
    }
    EXPECT_EQ(a.Combination(nullptr, 0, -1, "/"), nullptr);
}

TEST(ClDWordArray, Combination)
{
    // Numbers are written in lower-case hexadecimal with a prefix: 26 becomes 0x1a.
    ClDWordArray a;
    a.Add(26);
    a.Add(255);
    CString out;
    EXPECT_EQ(a.Combination(&out, 0, -1, ";"), &out);
    EXPECT_STREQ(out, "0x1a;0xff");
    CString more("0x0");
    a.Combination(&more, 1, 1, ",");
    EXPECT_STREQ(more, "0x0,0xff");
    // With first after last the result is null, whereas the text array returns the string
    // unchanged. An empty array also gives null.
    EXPECT_EQ(a.Combination(&out, 1, 0, ";"), nullptr);
    ClDWordArray empty;
    EXPECT_EQ(empty.Combination(&out, 0, -1, ";"), nullptr);
}
