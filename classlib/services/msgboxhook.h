// SfcMessageBox and silent mode.
//
// The class library shows its message boxes through one hook, a function
// that the window layer installs (SfcSetMessageBoxHook); tests install a
// double that records the call and answers as told. While silent mode is
// on (g_bSfcSilentMode not 0) no box is shown and SfcMessageBox answers 0.
//
// With no hook installed there is nobody to ask: SfcMessageBox answers as a
// user pressing the box's default button would (the first button, or the
// second or third one with MB_DEFBUTTON2 or MB_DEFBUTTON3), without showing
// anything.
//
// The hook receives the caption as given; a null caption means the
// application's name, which the window layer knows.
#pragma once

#include "platform/win/msgboxids.h"
#include "platform/win/types.h"

// Shows a box and returns the answer. owner may be null; text and caption
// are Windows-1251 text; caption null means the application's name.
typedef int (*SFC_MESSAGEBOX_HOOK)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Installs hook (null: none) and returns the previous one.
SFC_MESSAGEBOX_HOOK SfcSetMessageBoxHook(SFC_MESSAGEBOX_HOOK hook);

// 0 at load. Not 0: the class library's boxes and the configuration error boxes show nothing.
extern BOOL g_bSfcSilentMode;

// Sets silent mode; returns the previous value.
BOOL SfcSetSilentMode(BOOL mode);

// The box through the hook; 0 in silent mode. See the top of this file.
int SfcMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The answer of the default button of a box of that type.
int SfcDefaultBoxAnswer(UINT type);
