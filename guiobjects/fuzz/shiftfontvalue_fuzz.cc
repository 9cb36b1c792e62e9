// The shared font's value comes from an ini file: any text is read into a
// description or refused for the default; the face always ends within its
// field, and a description read back from its own formatting is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "guiobjects/shiftfontvalue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    LOGFONT font;
    ShiftParseFontValue(value.c_str(), &font);
    if (strnlen(font.lfFaceName, LF_FACESIZE) >= LF_FACESIZE)
        std::abort();
    const std::string formatted = ShiftFormatFontValue(font);
    LOGFONT again;
    if (!ShiftParseFontValue(formatted.c_str(), &again))
        std::abort();
    // The face read back loses only the blanks at its start.
    const char* face = font.lfFaceName;
    while (*face == ' ' || *face == '\t')
        ++face;
    if (again.lfHeight != font.lfHeight || again.lfWeight != font.lfWeight || again.lfItalic != font.lfItalic ||
        again.lfPitchAndFamily != font.lfPitchAndFamily || std::strcmp(again.lfFaceName, face) != 0)
        std::abort();
    return 0;
}
