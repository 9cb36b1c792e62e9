// The main toolbar without its window: the loader on the program's two
// TOOLBAR resources (buttons at least 43×43, 36×36 images for both), the
// picture lists' depth from the normal picture's header, pictures whose
// size does not match the images (narrower than one, an odd width, lower)
// loading what they hold and nothing past it, white as the mask, the
// picture a button shows in each state and after its image changed, the
// buttons' places, and the gradient. The pictures come from a resource
// module of the tests: the program's resources plus pictures 900-905.
#include <gtest/gtest.h>

#include "app/orvmaintoolbar.h"
#include "app/orvpicturedepth.h"
#include "app/tests/apptestkit.h"
#include "platform/win/module.h"

namespace {

class OrvMainToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA("OrvAppTestRes.dll");
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    ClAppPictureReaders m_readers;
    HMODULE m_module = nullptr;
};

constexpr UINT kHighlight = 53250;
constexpr int kPictures = 21;

TEST_F(OrvMainToolBarTest, LoadsBothResourcesWithLargeButtons)
{
    struct Case {
        UINT resource;
        int items;
    };
    for (const Case& c : {Case{343, 26}, Case{342, 10}}) {
        SCOPED_TRACE(c.resource);
        ClOrvMainToolBar bar;
        ASSERT_TRUE(bar.LoadToolBar(c.resource, m_module));
        EXPECT_EQ(bar.GetCount(), c.items);
        EXPECT_EQ(bar.GetButtonSize().cx, 43);
        EXPECT_EQ(bar.GetButtonSize().cy, 43);
        EXPECT_EQ(bar.GetBitmapSize().cx, 36);
        EXPECT_EQ(bar.GetBitmapSize().cy, 36);
        // Bitmap 142 of the module, whichever resource: 756 pixels wide.
        const ClOrvImageStrip* normal = bar.GetImageList(ClOrvMainToolBar::kNormal);
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->GetImageSize().cx, 36);
        EXPECT_EQ(normal->GetInitialCount(), 756 / 37);
        for (auto which : {ClOrvMainToolBar::kNormal, ClOrvMainToolBar::kHot, ClOrvMainToolBar::kDisabled})
            EXPECT_EQ(bar.GetImageList(which)->GetImageCount(), kPictures) << which;
    }
}

TEST_F(OrvMainToolBarTest, AMissingResourceLeavesTheBarAsItWas)
{
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    EXPECT_FALSE(bar.LoadToolBar(999, m_module));
    EXPECT_EQ(bar.GetCount(), 26);
    EXPECT_EQ(bar.GetButtonImage(bar.CommandToIndex(kHighlight)), 13);
}

TEST_F(OrvMainToolBarTest, ListDepthFollowsThePicture)
{
    struct Case {
        UINT bitmap;
        UINT flags;
    };
    const Case cases[] = {
        {900, ILC_COLOR24 | ILC_MASK},  // 24-bit bitmap
        {901, ILC_COLOR | ILC_MASK},    // 1-bit bitmap: the default depth
        {902, ILC_COLOR8 | ILC_MASK},   // 8-bit palette
        {903, ILC_COLOR32 | ILC_MASK},  // RGBA
        {999, ILC_COLOR | ILC_MASK},    // no picture at all
    };
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap);
        ASSERT_TRUE(bar.SetPictures(c.bitmap));
        for (auto which : {ClOrvMainToolBar::kNormal, ClOrvMainToolBar::kHot, ClOrvMainToolBar::kDisabled})
            EXPECT_EQ(bar.GetImageList(which)->GetFlags(), c.flags) << which;
    }
}

TEST_F(OrvMainToolBarTest, PicturesOfAnotherSizeLoadWhatTheyHold)
{
    struct Case {
        UINT bitmap;
        int images;        // whole images in the picture
        int initialCount;  // width / 37
    };
    // 20×36: narrower than one image; 100×30: two images and part of a
    // third, lower than the images; 72×36: two.
    const Case cases[] = {{904, 0, 0}, {905, 2, 2}, {900, 2, 1}};
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap);
        ASSERT_TRUE(bar.SetPictures(c.bitmap));
        const ClOrvImageStrip* normal = bar.GetImageList(ClOrvMainToolBar::kNormal);
        EXPECT_EQ(normal->GetImageCount(), c.images);
        EXPECT_EQ(normal->GetInitialCount(), c.initialCount);
        EXPECT_FALSE(normal->GetImage(c.images).IsOk());
        EXPECT_FALSE(bar.GetButtonPicture(bar.CommandToIndex(53306), false).IsOk());
        // The other lists keep their own pictures.
        EXPECT_EQ(bar.GetImageList(ClOrvMainToolBar::kHot)->GetImageCount(), kPictures);
    }
    // The rows below a lower picture are clear.
    ASSERT_TRUE(bar.SetPictures(905));
    const wxImage& low = bar.GetImageList(ClOrvMainToolBar::kNormal)->GetImage(1);
    ASSERT_TRUE(low.IsOk());
    EXPECT_EQ(low.GetHeight(), 36);
    EXPECT_EQ(low.GetAlpha(0, 29), 255);
    EXPECT_EQ(low.GetAlpha(0, 30), 0);
}

TEST_F(OrvMainToolBarTest, WhiteIsTheMask)
{
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    ASSERT_TRUE(bar.SetPictures(900));
    const wxImage& first = bar.GetImageList(ClOrvMainToolBar::kNormal)->GetImage(0);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.GetAlpha(0, 0), 0);  // white
    EXPECT_EQ(first.GetAlpha(10, 10), 255);
    EXPECT_EQ(first.GetRed(10, 10), 255);
    EXPECT_EQ(first.GetGreen(10, 10), 0);
}

TEST_F(OrvMainToolBarTest, ButtonsShowThePictureOfTheirState)
{
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    const int highlight = bar.CommandToIndex(kHighlight);
    const auto& lists = bar;
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.IsOk() && b.IsOk() && a.GetData() == b.GetData();
    };
    const ClOrvImageStrip* normal = lists.GetImageList(ClOrvMainToolBar::kNormal);
    const ClOrvImageStrip* hot = lists.GetImageList(ClOrvMainToolBar::kHot);
    const ClOrvImageStrip* disabled = lists.GetImageList(ClOrvMainToolBar::kDisabled);
    EXPECT_TRUE(same(bar.GetButtonPicture(highlight, false), normal->GetImage(13)));
    EXPECT_TRUE(same(bar.GetButtonPicture(highlight, true), hot->GetImage(13)));
    bar.EnableButton(highlight, FALSE);
    EXPECT_TRUE(same(bar.GetButtonPicture(highlight, true), disabled->GetImage(13)));
    bar.EnableButton(highlight, TRUE);

    // The highlight button's image changes; a separator has none to change.
    EXPECT_TRUE(bar.ChangeBitmap(highlight, 20));
    EXPECT_EQ(bar.GetButtonImage(highlight), 20);
    EXPECT_TRUE(same(bar.GetButtonPicture(highlight, false), normal->GetImage(20)));
    EXPECT_FALSE(bar.ChangeBitmap(2, 5));
    EXPECT_EQ(bar.GetButtonImage(2), -1);
    EXPECT_FALSE(bar.ChangeBitmap(26, 5));
    // An image past the list shows nothing.
    EXPECT_TRUE(bar.ChangeBitmap(highlight, 40));
    EXPECT_FALSE(bar.GetButtonPicture(highlight, false).IsOk());
}

TEST_F(OrvMainToolBarTest, ButtonsLieSideBySideWithNarrowSeparators)
{
    ClOrvMainToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(343, m_module));
    // 53248, 53283, separator, 53262, ...
    const RECT first = bar.GetItemRect(0);
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.right, 45);
    EXPECT_EQ(first.bottom - first.top, 43);
    EXPECT_EQ(bar.GetItemRect(2).right - bar.GetItemRect(2).left, 8);
    EXPECT_EQ(bar.GetItemRect(3).left, 2 + 43 + 43 + 8);

    struct Hit {
        POINT at;
        int index;
    };
    const Hit hits[] = {{{2, 2}, 0}, {{44, 44}, 0}, {{45, 10}, 1}, {{90, 10}, -1}, {{1, 10}, -1}, {{10, 46}, -1}};
    for (const Hit& hit : hits)
        EXPECT_EQ(bar.HitTest(hit.at), hit.index) << hit.at.x << "," << hit.at.y;
    const SIZE size = bar.CalcSize();
    EXPECT_EQ(size.cx, 2 + 19 * 43 + 7 * 8 + 2);
    EXPECT_EQ(size.cy, 47);
}

TEST(OrvToolBarGradient, RunsFromLightAtTheTopToDarkAtTheBottom)
{
    EXPECT_EQ(OrvToolBarGradient(0, 47), RGB(0xE9, 0xE4, 0xD9));
    EXPECT_EQ(OrvToolBarGradient(46, 47), RGB(0xC8, 0xC4, 0xBC));
    const COLORREF middle = OrvToolBarGradient(23, 47);
    EXPECT_LT(GetRValue(middle), 0xE9);
    EXPECT_GT(GetRValue(middle), 0xC8);
    // Rows outside the bar and a bar of one row stay within the two colours.
    EXPECT_EQ(OrvToolBarGradient(-5, 47), RGB(0xE9, 0xE4, 0xD9));
    EXPECT_EQ(OrvToolBarGradient(99, 47), RGB(0xC8, 0xC4, 0xBC));
    EXPECT_EQ(OrvToolBarGradient(0, 1), RGB(0xE9, 0xE4, 0xD9));
}

TEST(OrvPictureDepth, HeadersThatCannotBeReadGiveNoDepth)
{
    const uint8_t shortBmp[] = {'B', 'M', 0, 0};
    uint8_t coreBmp[26] = {'B', 'M'};
    coreBmp[14] = 12;  // core header, 8 bits
    coreBmp[24] = 8;
    uint8_t oddBmp[30] = {'B', 'M'};
    oddBmp[14] = 20;  // neither header
    oddBmp[28] = 24;
    const uint8_t shortPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    uint8_t badType[26] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    badType[24] = 8;
    badType[25] = 5;
    EXPECT_EQ(OrvPictureBitsPerPixel(shortBmp, sizeof shortBmp), 0);
    EXPECT_EQ(OrvPictureBitsPerPixel(coreBmp, sizeof coreBmp), 8);
    EXPECT_EQ(OrvPictureBitsPerPixel(oddBmp, sizeof oddBmp), 0);
    EXPECT_EQ(OrvPictureBitsPerPixel(shortPng, sizeof shortPng), 0);
    EXPECT_EQ(OrvPictureBitsPerPixel(badType, sizeof badType), 0);
    EXPECT_EQ(OrvPictureBitsPerPixel(nullptr, 0), 0);
}

}  // namespace
