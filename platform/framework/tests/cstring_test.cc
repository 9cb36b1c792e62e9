// CString: Windows-1251 case rules (Cyrillic included), clamping of the
// substring members, search and edit members on their edge positions,
// printf formatting and the GetBuffer/ReleaseBuffer protocol.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/framework/cstring.h"

TEST(CString, CaseRulesCoverCyrillic)
{
    CString s("Закон о Банках ёЁ");
    s.MakeUpper();
    EXPECT_STREQ(s, "ЗАКОН О БАНКАХ ЁЁ");
    s.MakeLower();
    EXPECT_STREQ(s, "закон о банках ёё");
    EXPECT_EQ(CString("Щит").CompareNoCase("щИТ"), 0);
    // Without case folding, а (0xE0 in Windows-1251) would sort after А (0xC0) and the result
    // would be positive; folded, the first two letters match and в before г decides.
    EXPECT_LT(CString("абв").CompareNoCase("АБГ"), 0);
    // Byte order is unsigned: Cyrillic letters sort after Latin ones.
    EXPECT_GT(CString("я").Compare("z"), 0);
    EXPECT_GT(CString("a").Compare(nullptr), 0);
}

TEST(CString, SubstringsClamp)
{
    const CString s("abcdef");
    struct Case { int first; int count; const char* want; };
    // A negative first is moved to 0 without shortening the count, so {-2, 2} gives two
    // characters, not none; {4, 10} stops at the end after two.
    const Case cases[] = {{0, 3, "abc"}, {4, 10, "ef"}, {-2, 2, "ab"}, {6, 1, ""}, {9, 1, ""}, {2, -1, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(s.Mid(c.first, c.count), c.want) << c.first << "," << c.count;
    EXPECT_STREQ(s.Mid(2), "cdef");
    EXPECT_STREQ(s.Left(10), "abcdef");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(-1), "");
    EXPECT_STREQ(s.SpanIncluding("abc"), "abc");
    EXPECT_STREQ(s.SpanExcluding("d"), "abc");
}

TEST(CString, SearchMembers)
{
    const CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    // A start at the length finds no character, yet the empty text below is found there, at 5.
    EXPECT_EQ(s.Find('.', 5), -1);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("", 5), 5);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // The earliest match in the text wins, not the order of the set: b at 2 comes before c at 4.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
}

TEST(CString, EditMembers)
{
    CString s("  a-b-c\t\n");
    s.Trim();
    EXPECT_STREQ(s, "a-b-c");
    // Inserted text is not searched again, so two dashes become four; the result counts
    // replacements, not characters.
    EXPECT_EQ(s.Replace("-", "--"), 2);
    EXPECT_STREQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_STREQ(s, "abc");
    // Positions are clamped to the text and the result is the new length: 99 appends and gives 4,
    // -3 puts Y in front and gives 5.
    EXPECT_EQ(s.Insert(99, "Z"), 4);
    EXPECT_EQ(s.Insert(-3, 'Y'), 5);
    EXPECT_STREQ(s, "YabcZ");
    EXPECT_EQ(s.Delete(1, 2), 3);
    EXPECT_STREQ(s, "YcZ");
    EXPECT_EQ(s.Delete(2, 100), 2);
    EXPECT_EQ(s.Replace('Y', 'y'), 1);
    EXPECT_STREQ(s, "yc");

    CString t("xxabcxx");
    t.TrimLeft('x');
    EXPECT_STREQ(t, "abcxx");
    // The argument is a set of characters, not a suffix: x, x and c go, and b stops the trimming.
    t.TrimRight("cx");
    EXPECT_STREQ(t, "ab");
}

TEST(CString, ConcatenationAndComparison)
{
    CString s = CString("ab") + "cd" + 'e';
    s += CString("f");
    EXPECT_STREQ(s, "abcdef");
    EXPECT_TRUE(s == "abcdef");
    EXPECT_TRUE("abcdef" == s);
    EXPECT_TRUE(s != CString("abc"));
    EXPECT_TRUE(CString("abc") < s);
    CString empty(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString(u"Жук"), "Жук");
}

TEST(CString, Format)
{
    CString s;
    s.Format("%s=%d;0x%x", "LstItem", 26, 255u);
    EXPECT_STREQ(s, "LstItem=26;0xff");
    s.AppendFormat("[%05.1f]", 2.5);
    EXPECT_STREQ(s, "LstItem=26;0xff[002.5]");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BufferProtocol)
{
    CString s("ab");
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "longer text");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "longer text");

    buffer = s.GetBufferSetLength(3);
    buffer[1] = 'X';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "lXn");

    buffer = s.GetBuffer(8);
    std::memcpy(buffer, "12345678", 8);
    // The eight bytes carry no terminator, so the length must be passed; 4 cuts the text there.
    s.ReleaseBuffer(4);
    EXPECT_STREQ(s, "1234");
    EXPECT_EQ(s.GetLength(), 4);
}
