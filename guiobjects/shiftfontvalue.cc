/*
 * Turns the font's configuration line into a LOGFONT and back, and steps the font height up or
 * down. Parsing takes all eight numbers or falls back to the default line. ShiftStepFont works on
 * a CNBFontSizer, repeating one height step until the measured "W" changes.
 */
#include "guiobjects/shiftfontvalue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void SetFace(LOGFONT* font, const char* face)
{
    std::memset(font->lfFaceName, 0, sizeof(font->lfFaceName));
    // At most 31 bytes go into the cleared field, so a long name is cut and still ends in a zero.
    std::strncpy(font->lfFaceName, face, LF_FACESIZE - 1);
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The eight numbers as "%i" reads them: blanks skipped, then a signed
// decimal, "0x" hexadecimal or leading-0 octal number. A number out of
// range keeps its low 32 bits, as the stored fields do.
bool ParseFields(const char* value, LOGFONT* font)
{
    if (value == nullptr)
        return false;
    long long fields[8] = {};
    const char* at = value;
    for (long long& field : fields) {
        while (IsWhiteSpace(*at))
            ++at;
        char* end = nullptr;
        field = std::strtoll(at, &end, 0);
        // No number could be read here, as in a line that is too short; *font has not been touched
        // yet.
        if (end == at)
            return false;
        at = end;
    }
    const char* end = at;
    *font = LOGFONT{};
    font->lfHeight = static_cast<LONG>(fields[0]);
    font->lfWeight = static_cast<LONG>(fields[1]);
    font->lfItalic = static_cast<BYTE>(fields[2]);
    font->lfCharSet = static_cast<BYTE>(fields[3]);
    font->lfOutPrecision = static_cast<BYTE>(fields[4]);
    font->lfClipPrecision = static_cast<BYTE>(fields[5]);
    font->lfQuality = static_cast<BYTE>(fields[6]);
    font->lfPitchAndFamily = static_cast<BYTE>(fields[7]);
    const char* face = end;
    while (*face == ' ' || *face == '\t')
        ++face;
    SetFace(font, face);
    return true;
}

}  // namespace

bool ShiftParseFontValue(const char* value, LOGFONT* font)
{
    if (ParseFields(value, font))
        return true;
    ParseFields(kShiftFontDefault, font);
    return false;
}

std::string ShiftFormatFontValue(const LOGFONT& font)
{
    // A face that fills its whole field has no terminator, so the field size bounds the length.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    char numbers[128];
    std::snprintf(numbers, sizeof(numbers), "%i %i %i %i %i %i %i %i ", static_cast<int>(font.lfHeight),
                  static_cast<int>(font.lfWeight), font.lfItalic, font.lfCharSet, font.lfOutPrecision,
                  font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily);
    return numbers + face;
}

LONG ShiftBiggerHeight(LONG height)
{
    // In 64 bits: a stored height may be anything.
    const auto bigger = static_cast<LONG>(static_cast<int64_t>(height) * 110 / 100);
    // -15 gives -1650 / 100 = -16. 4 gives 440 / 100 = 4, unchanged, so the line below makes it 5.
    if (bigger != height)
        return bigger;
    return height < 0 ? height - 1 : height + 1;
}

bool ShiftSmallerHeight(LONG height, LONG* smaller)
{
    // Outside this range the division always shrinks the height: 5 gives 500 / 110 = 4 and -15
    // gives -13.
    if (height >= -4 && height <= 4)
        return false;
    *smaller = static_cast<LONG>(static_cast<int64_t>(height) * 100 / 110);
    return true;
}

int ShiftStepFont(CNBFontSizer& sizer, bool bigger)
{
    int steps = 0;
    while (steps < kShiftFontMaxSteps) {
        LOGFONT font = sizer.CurrentFont();
        if (bigger)
            font.lfHeight = ShiftBiggerHeight(font.lfHeight);
        else if (!ShiftSmallerHeight(font.lfHeight, &font.lfHeight))
            break;
        // Taken before ApplyFont so that the two heights can be compared. A font that cannot be
        // made leaves "W" as it was, and the step limit then ends the loop.
        const int before = sizer.HeightOfW();
        sizer.ApplyFont(font);
        ++steps;
        if (sizer.HeightOfW() != before)
            break;
    }
    return steps;
}
