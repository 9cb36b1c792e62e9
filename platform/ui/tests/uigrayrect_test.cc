// GrayRect's plan for each style (pens, colours and where the strokes go)
// and CenterWindow's geometry, without a window: the six styles, an unknown
// style drawing nothing, and the one-pixel-larger centred size.
#include <gtest/gtest.h>

#include "platform/ui/uigrayrect.h"

namespace {

// Counts a stroke once whatever its shape or width, so a rectangle weighs the same as a single
// line.
int CountColour(const std::vector<GrayStroke>& plan, uint32_t colour)
{
    int count = 0;
    for (const GrayStroke& stroke : plan)
        count += stroke.m_colour == colour ? 1 : 0;
    return count;
}

}  // namespace

TEST(UiGrayRect, EachStyleHasItsPensAndColours)
{
    const RECT r = {10, 20, 110, 70};
    // The four colour counts of a row add up to m_strokes, as in style 2 with 1 + 2 + 3 = 6, so a
    // stroke in any other colour fails its case. Keep that sum when changing a row.
    const struct {
        int m_style;
        size_t m_strokes;
        bool m_startsWithRectangle;
        int m_white, m_dark, m_light, m_black;
    } cases[] = {
        {0, 1, true, 0, 0, 1, 0}, {1, 3, true, 1, 2, 0, 0}, {2, 6, true, 1, 2, 3, 0},
        {3, 3, true, 1, 2, 0, 0}, {4, 8, false, 2, 2, 2, 2}, {5, 8, false, 4, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_style);
        const std::vector<GrayStroke> plan = GrayRectPlan(r, c.m_style);
        // Must stop the test on a mismatch, because plan[0] is read next and an empty plan has no
        // first stroke.
        ASSERT_EQ(plan.size(), c.m_strokes);
        EXPECT_EQ(plan[0].m_rectangle, c.m_startsWithRectangle);
        EXPECT_EQ(CountColour(plan, kGrayWhite), c.m_white);
        EXPECT_EQ(CountColour(plan, kGrayDark), c.m_dark);
        EXPECT_EQ(CountColour(plan, kGrayLight), c.m_light);
        EXPECT_EQ(CountColour(plan, kGrayBlack), c.m_black);
    }
    // -1 and 6 are the nearest values on either side of the valid range 0 to 5.
    for (int style : {-1, 6, 100})
        EXPECT_TRUE(GrayRectPlan(r, style).empty()) << style;
}

TEST(UiGrayRect, PlacesOfTheFramedStyles)
{
    const RECT r = {0, 0, 40, 30};
    const std::vector<GrayStroke> wide = GrayRectPlan(r, 2);
    EXPECT_EQ(wide[0].m_width, 2);
    EXPECT_EQ(wide[0].m_at.left, 1) << "the 2-pixel rectangle starts one pixel in";
    EXPECT_EQ(wide[0].m_at.top, 1);
    // Strokes are picked by index, so this also fixes their order in the plan.
    const std::vector<GrayStroke> etched = GrayRectPlan(r, 5);
    EXPECT_EQ(etched[0].m_at.left, 0);
    EXPECT_EQ(etched[1].m_at.right, 38) << "black to right - 2";
    EXPECT_EQ(etched[5].m_at.right, 39) << "white to right - 1";
    EXPECT_EQ(etched[5].m_at.bottom, 29);
}

TEST(UiCenterWindow, OnePixelLargerThanTheRectangleSpans)
{
    // Width is 400 - 100 + 1 = 301, and left is 723 / 2 = 361, the half pixel dropped. The
    // rectangle's own position of 100, 100 plays no part.
    const RECT placed = CenteredRect({100, 100, 400, 300}, 1024, 768);
    EXPECT_EQ(placed.right - placed.left, 301);
    EXPECT_EQ(placed.bottom - placed.top, 201);
    EXPECT_EQ(placed.left, (1024 - 301) / 2);
    EXPECT_EQ(placed.top, (768 - 201) / 2);
    // Width 2001 gives (1024 - 2001) / 2 = -488: left is not clamped to the screen's edge.
    const RECT larger = CenteredRect({0, 0, 2000, 10}, 1024, 768);
    EXPECT_LT(larger.left, 0) << "a window wider than the screen overhangs both sides";
}
