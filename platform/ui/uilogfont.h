// The toolkit font a LOGFONT ("platform/win/logfont.h") stands for, and
// the description of a toolkit font.
#pragma once

#include <wx/font.h>

#include "platform/win/logfont.h"

// The font the description stands for, based on base for what it leaves
// at its default (a height of 0); a face that is not installed gives the
// desktop's nearest one.
wxFont UiFontFromLogFont(const LOGFONT& description, const wxFont& base);
// The description of font: the pixel height as a negative height, the
// numeric weight, italic as 255, underline and strike-out as 1 and the face
// cut to 31 characters; the fields a toolkit font does not carry (width,
// angles, character set, precisions, quality, pitch and family) are kept
// from base.
LOGFONT UiLogFontFromFont(const wxFont& font, const LOGFONT& base);
