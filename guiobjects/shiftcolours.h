// The colour of a selected row's text in the shift tree. Colours are
// 0x00BBGGRR values, as the platform writes them.
//
// A selected row is filled with the highlight colour while the tree has
// the focus and with the inactive caption colour otherwise, and its text
// takes the highlight text colour. Some themes give the inactive caption a
// colour as light as that text (white on near-white): there the text takes
// the window text colour instead, whichever of the two stands out more.
#pragma once

#include <cstdint>

// The text colour on fill: preferred while it stands out from fill by a
// contrast of at least 3 to 1 (light against dark, as the WCAG measure
// it); otherwise whichever of preferred and fallback stands out more.
uint32_t ShiftSelectedTextColour(uint32_t fill, uint32_t preferred, uint32_t fallback);
