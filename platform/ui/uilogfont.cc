/*
 * Converts between a LOGFONT description and a toolkit font in both directions. Each function
 * starts from a base value and overwrites only what the other side supplies, so anything left
 * unsaid keeps the base's value.
 */
#include "platform/ui/uilogfont.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/uiapp.h"

wxFont UiFontFromLogFont(const LOGFONT& description, const wxFont& base)
{
    wxFont font = base.IsOk() ? base : *wxNORMAL_FONT;
    // strnlen bounds the read, because a face that fills the whole array has no terminating null.
    const std::string face(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
    // The toolkit empties a font whose face it does not know.
    if (wxFont faced = font; !face.empty() && faced.SetFaceName(UiText(face.c_str())) && faced.IsOk())
        font = faced;
    if (description.lfHeight != 0)
        font.SetPixelSize(wxSize(0, std::abs(description.lfHeight)));
    // A weight outside 1 to 1000, 0 included, keeps the base's weight.
    if (description.lfWeight > 0 && description.lfWeight <= 1000)
        font.SetNumericWeight(description.lfWeight);
    font.SetStyle(description.lfItalic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    font.SetUnderlined(description.lfUnderline != 0);
    font.SetStrikethrough(description.lfStrikeOut != 0);
    return font;
}

LOGFONT UiLogFontFromFont(const wxFont& font, const LOGFONT& base)
{
    LOGFONT description = base;
    if (!font.IsOk())
        return description;
    const int pixels = font.GetPixelSize().GetHeight();
    // The sign does not survive a round trip: a height of 16 becomes 16 pixels and returns as -16.
    if (pixels > 0)
        description.lfHeight = -pixels;
    description.lfWeight = font.GetNumericWeight();
    description.lfItalic = font.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 255;
    description.lfUnderline = font.GetUnderlined() ? 1 : 0;
    description.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    const std::string face = UiAnsiText(font.GetFaceName());
    std::memset(description.lfFaceName, 0, sizeof(description.lfFaceName));
    // The cleared array and the cut to one byte less than its size keep the face null-terminated.
    std::memcpy(description.lfFaceName, face.data(), std::min(face.size(), sizeof(description.lfFaceName) - 1));
    return description;
}
