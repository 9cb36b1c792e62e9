// The selected row's text colour as a table of themes' colours: the
// highlight text colour wherever it can be read on the fill (on the
// focused highlight, on a classic grey inactive caption), the window
// text colour where it cannot (white on a near-white inactive caption,
// black text on a dark fill), and the better of two poor ones.
#include <gtest/gtest.h>

#include <cstdint>

#include "guiobjects/shiftcolours.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

TEST(ShiftColours, TheSelectedTextIsReadableOnItsFill)
{
    const uint32_t white = Rgb(255, 255, 255);
    const uint32_t black = Rgb(0, 0, 0);
    const struct {
        const char* what;
        uint32_t fill;
        uint32_t preferred;
        uint32_t fallback;
        uint32_t expected;
    } cases[] = {
        {"white on a blue highlight", Rgb(53, 132, 228), white, black, white},
        {"white on a classic grey caption", Rgb(128, 128, 128), white, black, white},
        {"white on a near-white caption", Rgb(246, 245, 244), white, Rgb(46, 52, 54), Rgb(46, 52, 54)},
        {"black on a dark fill", Rgb(30, 30, 40), black, white, white},
        {"two poor ones: the better", Rgb(160, 160, 160), white, Rgb(120, 120, 120), white},
        {"a poor fallback is not taken", Rgb(240, 240, 240), white, Rgb(250, 250, 250), white},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftSelectedTextColour(c.fill, c.preferred, c.fallback), c.expected) << c.what;
}

}  // namespace
