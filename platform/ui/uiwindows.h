// The window functions the class library's window hooks are filled with:
// context menus from menu resources ("platform/ui/uimenu.h"), frame, top
// and main windows (image lists and icons are in "platform/ui/uiimages.h").
// Only windows of this process are ever followed.
#pragma once

#include "platform/win/types.h"

UINT UiContextMenu(HMENU menu, UINT menuId, HINSTANCE resourceModule, LPCSTR subMenu, const POINT* point,
                   HWND owner);
HWND UiParentFrame(HWND window);
HWND UiTopWindow(HWND window);
// The application's main window: its top window unless that is the debug
// window, then its first other frame; null without one.
HWND UiMainWindow();
BOOL UiGetWindowRect(HWND window, BOOL client, RECT* rect);
BOOL UiMoveWindow(HWND window, const RECT* rect, BOOL repaint);
void UiUpdateWindow(HWND window);
