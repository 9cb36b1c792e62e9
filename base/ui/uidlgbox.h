// The window layer's side of KitCom's DlgBox ("base/dlgbox.h"): a modal
// CDialog from a module's dialog resource whose messages go to a dialog
// procedure first, and EndDialog for such procedures.
#pragma once

#include "base/dlgbox.h"

// The hook: switches to module's resources, runs the dialog modally and
// puts the focus back where it was when that window still lives.
INT_PTR UiDlgBox(HMODULE module, HWND owner, DLGPROC procedure, const char* templateName);
// Ends the dialog of that window with result; FALSE for a window that is
// not a dialog of this process.
BOOL EndDialog(HWND dialog, INT_PTR result);
