// The one font every shift tree of the process draws with. Until the
// configuration is read, it is made from the default description
// "-15 400 255 204 3 2 1 18 Times New Roman": a 15-pixel italic Times New
// Roman (the character set is left to the toolkit, and a missing face is
// replaced by the system's nearest one). GUI thread only.
#pragma once

#include <wx/font.h>

#include "platform/ui/uilogfont.h"

// The description the shared font is made from.
const LOGFONT& ShiftTreeLogFont();
// The shared font itself, made on first use.
const wxFont& ShiftTreeFont();
