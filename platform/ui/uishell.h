// The clipboard and the notification-area icon for KitCom's SrvShellHooks.
//
// Text goes to the clipboard as the toolkit's text (from Windows-1251).
// Icons are keyed by window and id, as the shell keys them; a left-button
// press on one sends its callback message to the window over our message
// channel ("platform/ui/uimessage.h") with the id and WM_LBUTTONDOWN.
// Where the desktop offers no notification area, adding fails (FALSE).
#pragma once

#include "platform/win/types.h"

BOOL UiTextToClipboard(const char* text);
// icon: a resource of KitCom ("#n" or a name), or null for none.
BOOL UiAddTrayIcon(HWND window, UINT id, const char* icon, const char* tip, UINT message);
BOOL UiDeleteTrayIcon(HWND window, UINT id);
