/*
 * Picks a text colour by measuring how strongly each candidate contrasts with the fill, using
 * luminance computed from the three colour channels.
 */
#include "guiobjects/shiftcolours.h"

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of a colour (sRGB channels made linear).
double Luminance(uint32_t colour)
{
    const auto linear = [](uint32_t channel) {
        const double c = static_cast<double>(channel & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is the lowest byte, so its weight goes with the unshifted value.
    return 0.2126 * linear(colour) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour >> 16);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Ranges from 1 for equal colours to 21 for white on black: 1.05 / 0.05.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadableContrast = 3.0;

}  // namespace

uint32_t ShiftSelectedTextColour(uint32_t fill, uint32_t preferred, uint32_t fallback)
{
    const double kept = Contrast(fill, preferred);
    if (kept >= kReadableContrast)
        return preferred;
    // On a tie the preferred colour stays.
    return Contrast(fill, fallback) > kept ? fallback : preferred;
}
