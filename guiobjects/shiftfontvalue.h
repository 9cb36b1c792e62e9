// The shared font's configuration value and its size steps, without a
// window.
//
// The value is one line: eight integers and the face name,
//   height weight italic charset outprecision clipprecision quality pitchfamily face
// written with "%i %i %i %i %i %i %i %i %s" and read with "%i" (decimal, or
// hexadecimal after "0x", octal after a leading 0). Fields 3-8 are bytes
// and take the low byte of the number read; the face is the rest of the
// line after the blanks that follow the eighth number, cut to 31
// characters so that it ends within its field. Underline, strike-out,
// width, escapement and orientation are not kept (0).
//
// Size steps: bigger is height * 110 / 100 and smaller height * 100 / 110,
// truncated towards zero; a bigger step that leaves the height as it was
// moves it by one away from zero; smaller steps stop at heights -4..4.
// The shared font goes on stepping while the height of "W" in it does not
// change, five steps at most in all.
#pragma once

#include <string>

#include "platform/win/logfont.h"

inline constexpr const char* kShiftFontDefault = "-15 400 255 204 3 2 1 18 Times New Roman";

// The description of value; false, with *font the default's, when the
// eight numbers cannot be read.
bool ShiftParseFontValue(const char* value, LOGFONT* font);
std::string ShiftFormatFontValue(const LOGFONT& font);

LONG ShiftBiggerHeight(LONG height);
// False (nothing to do) for a height from -4 to 4.
bool ShiftSmallerHeight(LONG height, LONG* smaller);

// The shared font as the size commands see it.
class CNBFontSizer {
public:
    virtual ~CNBFontSizer() = default;
    virtual const LOGFONT& CurrentFont() = 0;
    // The height of "W" in the current font.
    virtual int HeightOfW() = 0;
    // Makes font the shared one (SetFont); a font that cannot be made
    // leaves the current one.
    virtual bool ApplyFont(const LOGFONT& font) = 0;
};

constexpr int kShiftFontMaxSteps = 5;

// Runs the bigger or smaller command; the number of steps applied.
int ShiftStepFont(CNBFontSizer& sizer, bool bigger);
