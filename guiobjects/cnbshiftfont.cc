#include "guiobjects/cnbshiftfont.h"

#include <cstring>

#include <wx/settings.h>

namespace {

LOGFONT DefaultLogFont()
{
    LOGFONT font{};
    font.lfHeight = -15;
    font.lfWeight = 400;
    font.lfItalic = 255;
    font.lfCharSet = 204;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 18;
    std::strncpy(font.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
    return font;
}

}  // namespace

const LOGFONT& ShiftTreeLogFont()
{
    static const LOGFONT font = DefaultLogFont();
    return font;
}

const wxFont& ShiftTreeFont()
{
    // Made once and kept to the end: the toolkit may be gone before
    // static objects are destroyed.
    static const wxFont* font =
        new wxFont(UiFontFromLogFont(ShiftTreeLogFont(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)));
    return *font;
}
