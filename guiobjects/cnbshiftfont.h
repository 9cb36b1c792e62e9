// The one font every shift tree of the process draws with: the toolkit
// font made of the shared description (CNBShiftFontState). Until the
// description is loaded it is the desktop's default font. A face that is
// not installed gives the desktop's nearest one; the character set and
// the precisions are the toolkit's. GUI thread only.
#pragma once

#include <wx/font.h>

#include "platform/ui/uilogfont.h"

struct ISrvIniData;

const wxFont& ShiftTreeFont();
// Loads the description once per process and makes the font of it.
void ShiftTreeLoadFont(ISrvIniData* ini);
// Makes font the shared one; false, keeping the previous one, when the
// toolkit cannot make it. Every live shift tree measures its rows again,
// redoes its scroll bars and repaints.
bool ShiftTreeSetFont(const LOGFONT& font);
// The bigger (or smaller) font command (shiftfontvalue.h); the steps made.
int ShiftTreeStepFont(bool bigger);

// Back to the state of a new process: nothing loaded, the default font.
void TestResetShiftTreeFont();
