// The viewer's page rules that need no window, as tables: scroll positions
// as fractions of the page (64-bit products, an empty page), the title cut,
// the name and flags of "save as", which element scrolls the page, when
// text can get bigger or smaller, and the anchors of a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/htmlpagesave.h"
#include "htmlview/mshtmlpagerules.h"

namespace {

TEST(MsHtmlPageRules, ScrollFractionsOfThePage)
{
    struct Case {
        long m_top;
        long m_height;
        HRESULT m_hr;
        LONG m_fraction;
    };
    const Case cases[] = {
        {500, 2000, S_OK, 536870911},
        {0, 2000, S_OK, 0},
        {2000, 2000, S_OK, 0x7FFFFFFF},
        // top * 0x7FFFFFFF does not fit in 32 bits.
        {2000000000, 2100000000, S_OK, 2045222520},
        {0, 0, E_FAIL, -1},
        {30, 0, E_FAIL, -1},
    };
    for (const Case& c : cases) {
        LONG out = 12345;
        EXPECT_EQ(MsHtmlScrollFraction(c.m_top, c.m_height, &out), c.m_hr) << c.m_top << "/" << c.m_height;
        EXPECT_EQ(out, c.m_fraction) << c.m_top << "/" << c.m_height;
    }
    EXPECT_EQ(MsHtmlScrollFraction(1, 2, nullptr), E_FAIL);
}

TEST(MsHtmlPageRules, ScrollTargetsOfAFraction)
{
    struct Case {
        LONG m_position;
        long m_height;
        long m_top;
    };
    const Case cases[] = {
        {536870911, 2000, 499},  // truncated, as the fraction was
        {0x7FFFFFFF, 2000, 2000},
        {-5, 2000, 0},
        {0x7FFFFFFF, 2100000000, 2100000000},
        {1073741823, 2100000000, 1049999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsHtmlScrollTarget(c.m_position, c.m_height), c.m_top) << c.m_position;
}

TEST(MsHtmlPageRules, StandardsModeScrollsTheRoot)
{
    EXPECT_TRUE(MsHtmlIsStandardsMode("CSS1Compat"));
    EXPECT_TRUE(MsHtmlIsStandardsMode("css1compat"));
    EXPECT_FALSE(MsHtmlIsStandardsMode("BackCompat"));
    EXPECT_FALSE(MsHtmlIsStandardsMode(""));
}

TEST(MsHtmlPageRules, TitlesLongerThan80AreCut)
{
    struct Case {
        std::string m_title;
        bool m_cut;
        std::string m_after;
    };
    const std::string eighty(80, 'ж');
    const Case cases[] = {
        {std::string(100, 'ж'), true, eighty},
        {eighty + "a", true, eighty},
        {eighty, false, eighty},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string title = c.m_title;
        EXPECT_EQ(MsHtmlCutTitle(title), c.m_cut) << c.m_title.size();
        EXPECT_EQ(title, c.m_after);
    }
}

TEST(MsHtmlPageRules, SaveAsOffersTheDecodedFileName)
{
    struct Case {
        const char* m_address;
        const char* m_name;
    };
    const Case cases[] = {
        {"Orvp://Ns/docs/My%20Doc.htm", "My Doc.htm"},
        {"Orvp://Ns/a\\b\\%D1%F2%E0%F2%FC%FF.htm", "Статья.htm"},
        {"Orvp://Ns/", ""},
        {"page.htm", "page.htm"},
        // An escaped slash is a slash once decoded.
        {"Orvp://Ns/dir%2Fname.htm", "name.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsHtmlSaveAsName(c.m_address), c.m_name) << c.m_address;
}

TEST(MsHtmlPageRules, SaveAsFilterChoosesTheFlags)
{
    struct Case {
        DWORD m_index;
        bool m_saves;
        DWORD m_flags;
    };
    const Case cases[] = {
        {1, true, 0},
        {2, true, OVC_SAVEHTML_PAGE_ONLY},
        {0, false, 0},
        {3, false, 0},
    };
    for (const Case& c : cases) {
        DWORD flags = 77;
        EXPECT_EQ(MsHtmlSaveAsFlags(c.m_index, flags), c.m_saves) << c.m_index;
        EXPECT_EQ(flags, c.m_flags) << c.m_index;
    }
}

TEST(MsHtmlPageRules, ZoomCommandsWithinTheRange)
{
    struct Case {
        long m_current;
        DWORD m_range;
        bool m_bigger;
        bool m_smaller;
    };
    const Case cases[] = {
        {2, MAKELONG(0, 4), true, true},
        {4, MAKELONG(0, 4), false, true},  // at the largest
        {0, MAKELONG(0, 4), true, false},  // at the smallest
        {-1, MAKELONG(0, 4), false, false},  // unknown
        {0, 0, false, false},  // no range read
        {3, MAKELONG(2, 3), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MsHtmlCanZoom(c.m_current, c.m_range, true), c.m_bigger) << c.m_current << " " << c.m_range;
        EXPECT_EQ(MsHtmlCanZoom(c.m_current, c.m_range, false), c.m_smaller) << c.m_current << " " << c.m_range;
    }
    EXPECT_EQ(MsHtmlZoomMin(MAKELONG(1, 4)), 1);
    EXPECT_EQ(MsHtmlZoomMax(MAKELONG(1, 4)), 4);
}

std::vector<std::string> Anchors(const std::string& html, HRESULT expected = S_OK)
{
    CStringArray out;
    EXPECT_EQ(MsHtmlSelectionAnchors(html, out), expected) << html;
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        names.emplace_back(out[i].GetString());
    return names;
}

TEST(MsHtmlPageRules, AnchorsOfASelectionInPageOrderAndLowerCase)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(Anchors("text <A NAME=\"One\">1</A> more <p><a name=\"Two\" href=\"#x\">2</a></p>"),
              (Names{"one", "two"}));
    // Only non-empty names; links without a name are no anchors.
    EXPECT_EQ(Anchors("<a href=\"#x\">x</a><a name=\"\">y</a><a name=\"Статья\"></a>"), (Names{"статья"}));
    EXPECT_EQ(Anchors("plain text"), Names{});
    // A fragment cut through an element is repaired, as the engine does.
    EXPECT_EQ(Anchors("<b>half <a name=\"Cut\">c"), (Names{"cut"}));
}

}  // namespace
