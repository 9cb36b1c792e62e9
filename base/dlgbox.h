// DlgBox: runs a modal dialog of KitCom's own resources for a dialog
// procedure, and gives the focus back to the window that had it before.
//
// The procedure hears the dialog's messages first (WM_INITDIALOG, then
// WM_COMMAND for its buttons, IDOK for Enter and IDCANCEL for Escape and
// the title bar's close); an answer of TRUE means it handled the message.
// It ends the dialog with the window layer's EndDialog(dialog, result).
// KitCom has no windows: the window layer runs the dialog through the hook
// it installs (SrvSetDlgBoxHook). Without a hook, or when the template
// cannot be read, the answer is -1.
#pragma once

#include "platform/win/types.h"

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog named templateName of the resources of module (a
// library or the program) for procedure, owned by owner; its result.
typedef INT_PTR (*SRV_DLGBOX_HOOK)(HMODULE module, HWND owner, DLGPROC procedure, const char* templateName);
SRV_DLGBOX_HOOK SrvSetDlgBoxHook(SRV_DLGBOX_HOOK hook);

INT_PTR DlgBox(HWND owner, DLGPROC procedure, const char* templateName);
