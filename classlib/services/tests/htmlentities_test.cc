// The named reference table (its size, its first and last entries and the
// system's own values for a few names) and SfcHtmlDecodeToWide over the
// edge cases of references: case, numeric limits, a missing ";", results
// that are not decoded again, names with blanks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classlib/services/htmlentities.h"

namespace {

std::u16string Decode(const char* text)
{
    std::unique_ptr<WCHAR[]> wide(SfcHtmlDecodeToWide(text));
    return wide ? std::u16string(wide.get()) : u"<null>";
}

}  // namespace

TEST(HtmlEntities, TableHoldsTheBmpNamesWithOurDifferences)
{
    ASSERT_EQ(g_nSfcHtmlEntities, 1898u);
    const char16_t* first[] = {u"Tab", u"NewLine", u"excl", u"quot", u"QUOT"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::u16string(g_SfcHtmlEntities[i].m_pszName), first[i]);
    const char16_t* last[] = {u"fflig", u"filig", u"fllig", u"ffilig", u"ffllig"};
    for (size_t i = 0; i < 5; ++i) {
        const SfcHtmlEntity& entry = g_SfcHtmlEntities[g_nSfcHtmlEntities - 5 + i];
        EXPECT_EQ(std::u16string(entry.m_pszName), last[i]);
        EXPECT_EQ(entry.m_chValue, 0xFB00 + i);
    }
    struct Case { const char16_t* name; WCHAR value; };
    const Case cases[] = {
        {u"alpha", 0x03B1},     {u"Alpha", 0x0391},      {u"ALPHA", 0},
        {u"race", 0x29DA},      {u"bsolhsub", 0},        {u"suphsol", 0},
        {u"OverBar", 0x00AF},   {u"UnderBar", 0x0332},   {u"epsiv", 0x03B5},
        {u"varepsilon", 0x03B5}, {u"phiv", 0x03C6},      {u"varphi", 0x03C6},
        {u"epsi", 0x03F5},      {u"ohm", 0x2126},        {u"angst", 0x212B},
        {u"CounterClockwiseContourIntegral", 0x2233},    {u"Tab", 0x0009},
        {u"fopf", 0},  // outside the Basic Multilingual Plane
    };
    for (const Case& c : cases) {
        const std::u16string name(c.name);
        EXPECT_EQ(SfcHtmlEntityLookup(name.data(), name.size()), c.value);
    }
}

TEST(HtmlEntities, DecodeToWideReplacesReferences)
{
    struct Case { const char* text; std::u16string want; };
    const Case cases[] = {
        {"&alpha;&Alpha;&ALPHA;", u"\u03B1\u0391&ALPHA;"},
        {"&#1040;&#x410;&#X410;", u"\u0410\u0410\u0410"},
        {"&#70000;&#0;&#x;&#;", u"&#70000;&#0;&#x;&#;"},
        {"a & b", u"a & b"},
        {"&amp", u"&amp"},
        {"&amp;lt;", u"&lt;"},  // a result is not decoded again
        {"&a mp;", u"&a mp;"},
        {"Привет &hearts;", u"Привет \u2665"},
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.text), c.want) << c.text;
    EXPECT_EQ(SfcHtmlDecodeToWide(nullptr), nullptr);
}

TEST(HtmlEntities, LoneAmpersandsStayLinear)
{
    // Every "&" looks for a ";" only as far as the longest name.
    std::string text(200000, '&');
    text += ";";
    std::unique_ptr<WCHAR[]> wide(SfcHtmlDecodeToWide(text.c_str()));
    ASSERT_TRUE(wide);
    EXPECT_EQ(std::u16string(wide.get()).size(), text.size());
}
