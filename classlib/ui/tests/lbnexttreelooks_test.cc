// The coloured tree's appearance records without a window: a colour alone
// leaves no font (GetItemFont FALSE) and a font alone leaves colour -1;
// the face name decides whether a font is set; the records of items that
// have gone are dropped as the map grows, and live ones stay.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "classlib/ui/lbnexttreelooks.h"

namespace {

HTREEITEM Handle(uintptr_t n)
{
    return reinterpret_cast<HTREEITEM>(n);
}

LOGFONT Font(const char* face, LONG height)
{
    LOGFONT font{};
    font.lfHeight = height;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

TEST(LBNextTreeLooksTest, AColourAloneHasNoFontAndAFontAloneNoColour)
{
    LBNextTreeLooks looks;
    looks.SetColor(Handle(1), RGB(200, 0, 0));
    looks.SetFont(Handle(2), *std::make_unique<LOGFONT>(Font("Serif", -14)));

    LOGFONT font = Font("untouched", 1);
    EXPECT_FALSE(looks.GetFont(Handle(1), &font));
    EXPECT_EQ(font.lfFaceName[0], 0) << "the empty font of the record is copied";
    EXPECT_EQ(looks.GetColor(Handle(1)), RGB(200, 0, 0));

    EXPECT_EQ(looks.GetColor(Handle(2)), kLBNextNoColor);
    ASSERT_TRUE(looks.GetFont(Handle(2), &font));
    EXPECT_STREQ(font.lfFaceName, "Serif");
    EXPECT_EQ(font.lfHeight, -14);

    EXPECT_EQ(looks.GetColor(Handle(3)), kLBNextNoColor) << "no record";
    EXPECT_FALSE(looks.GetFont(Handle(3), &font));

    looks.SetFont(Handle(1), *std::make_unique<LOGFONT>(Font("", -30)));
    EXPECT_FALSE(looks.GetFont(Handle(1), &font)) << "an empty face name is no font";
    looks.SetColor(Handle(2), RGB(0, 0, 255));
    EXPECT_TRUE(looks.GetFont(Handle(2), &font)) << "a colour keeps the font";
}

TEST(LBNextTreeLooksTest, RecordsOfGoneItemsAreDroppedAsTheMapGrows)
{
    LBNextTreeLooks looks;
    std::set<HTREEITEM> alive;
    looks.SetAliveTest([&alive](HTREEITEM item) { return alive.count(item) != 0; });
    // Items 1..1000 come and go; only every tenth stays.
    for (uintptr_t n = 1; n <= 1000; ++n) {
        if (n % 10 == 0)
            alive.insert(Handle(n));
        looks.SetColor(Handle(n), RGB(0, 0, n & 0xFF));
    }
    EXPECT_LT(looks.Size(), 300u) << "dead records do not pile up";
    for (uintptr_t n = 10; n <= 1000; n += 10)
        EXPECT_EQ(looks.GetColor(Handle(n)), RGB(0, 0, n & 0xFF)) << n;
    looks.DropDead();
    EXPECT_EQ(looks.Size(), 100u);
}

}  // namespace
