// KitCom's plain message boxes.
//
// KitCom has no window layer of its own: its plain boxes go through one hook
// that the window layer installs. Tests install a double that records the
// call and answers as told. Without a hook there is nobody to ask: the text
// and caption are written to the standard error stream (as UTF-8) and the
// answer is 0, as for a box that could not be shown.
#pragma once

#include "platform/win/msgboxids.h"
#include "platform/win/types.h"

// Shows a box and returns the answer. owner null means the window that has
// the focus, which only the window layer knows; text and caption are
// Windows-1251; type holds the Windows box style bits.
typedef int (*SRV_MESSAGEBOX_HOOK)(HWND owner, const char* text, const char* caption, UINT type);

// Installs hook (null: none) and returns the previous one.
SRV_MESSAGEBOX_HOOK SrvSetMessageBoxHook(SRV_MESSAGEBOX_HOOK hook);

// The box through the hook; see the top of this file.
int SrvMessageBox(HWND owner, const char* text, const char* caption, UINT type);
