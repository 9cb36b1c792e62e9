// SfcUrlEncode (the safe set, UTF-8 groups, quotes encoded) and
// SfcGetNotOverlapRect (no overlap, each side, the preference and the order
// tried after it).
#include <gtest/gtest.h>

#include "classlib/services/sfcmisc.h"

// Each byte outside the safe set becomes a percent sign and two upper-case hex digits, so "ж"
// gives the two groups %D0%B6.
TEST(SfcUrlEncode, EncodesOutsideTheSafeSet)
{
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {"a b/ж", "a%20b%2F%D0%B6"},
        {"AZaz09!$()*,-._", "AZaz09!$()*,-._"},
        {"\"'", "%22%27"},
        {"<a&b=c>", "%3Ca%26b%3Dc%3E"},
        {"№", "%E2%84%96"},  // three UTF-8 bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        // The old text proves that the result replaces what the string held, which matters most
        // for the empty input.
        CString out("old");
        // Comparing addresses shows that the returned reference is the caller's own string, not a
        // copy.
        EXPECT_EQ(&SfcUrlEncode(c.text, out), &out);
        EXPECT_STREQ(out, c.want) << c.text;
    }
    CString out("old");
    // Null text counts as empty and still clears the output.
    EXPECT_STREQ(SfcUrlEncode(nullptr, out), "");
}

TEST(SfcGetNotOverlapRect, PlacesBesideTheAvoidedRectangle)
{
    const RECT bounds = {0, 0, 1000, 1000};
    const RECT avoid = {400, 400, 600, 600};
    const RECT r = {450, 450, 550, 500};  // 100 x 50
    struct Case { int v; int h; int result; RECT want; };
    // The moved rectangle keeps its size and a gap of 2. Above, the bottom is 400 - 2 = 398 and
    // the top 398 - 50 = 348; to the left, the right edge is 398 and the left edge 398 - 100 =
    // 298.
    const Case cases[] = {
        {0, 0, 1, {450, 348, 550, 398}},    // above first
        {1, 0, 1, {450, 348, 550, 398}},
        {-1, 0, 1, {450, 602, 550, 652}},   // below
        {0, 1, 1, {298, 450, 398, 500}},    // left
        {0, -1, 1, {602, 450, 702, 500}},   // right
        {0, 2, 0, {}},                      // neither 1 nor -1: nothing
    };
    for (const Case& c : cases) {
        RECT out = {-1, -1, -1, -1};
        EXPECT_EQ(SfcGetNotOverlapRect(&r, &avoid, &bounds, &out, c.v, c.h), c.result) << c.v << "," << c.h;
        // The row with result 0 has no expected rectangle, so only its return value is checked.
        if (c.result) {
            EXPECT_EQ(out.left, c.want.left);
            EXPECT_EQ(out.top, c.want.top);
            EXPECT_EQ(out.right, c.want.right);
            EXPECT_EQ(out.bottom, c.want.bottom);
        }
    }
}

TEST(SfcGetNotOverlapRect, NoRoomAboveTriesBelowLeftRight)
{
    const RECT r = {450, 10, 550, 60};
    const RECT avoid = {400, 0, 600, 100};
    struct Case { RECT bounds; LONG wantLeft; LONG wantTop; };
    // Above would need a top of 0 - 2 - 50 = -52. Below ends at 102 + 50 = 152, past a bound of
    // 120, and left starts at 298, before a bound of 420.
    const Case cases[] = {
        {{0, 0, 1000, 1000}, 450, 102},  // below
        {{0, 0, 1000, 120}, 298, 10},    // no room below: left
        {{420, 0, 1000, 120}, 602, 10},  // nor left: right
    };
    for (const Case& c : cases) {
        RECT out = {};
        EXPECT_EQ(SfcGetNotOverlapRect(&r, &avoid, &c.bounds, &out, 1, 0), 1);
        EXPECT_EQ(out.left, c.wantLeft);
        EXPECT_EQ(out.top, c.wantTop);
    }
    // The right side would end at 602 + 100 = 702, past 620, so no side is left.
    const RECT tight = {420, 0, 620, 120};
    // The sevens are markers that show whether a call returning 0 wrote to the output.
    RECT out = {7, 7, 7, 7};
    EXPECT_EQ(SfcGetNotOverlapRect(&r, &avoid, &tight, &out, 1, 0), 0);

    const RECT apart = {700, 700, 710, 710};
    EXPECT_EQ(SfcGetNotOverlapRect(&apart, &avoid, &tight, &out, 0, 0), 0);
    EXPECT_EQ(out.left, 7);  // not set
}
