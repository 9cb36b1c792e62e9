// The class library's window functions as the window layer provides them
// (SFC_WINDOW_HOOKS): image lists and icons ("platform/ui/uiimages.h"),
// context menus from menu resources ("platform/ui/uimenu.h"), frame, top
// and main windows. Only windows of this process are ever followed.
#pragma once

#include "classlib/services/sfcwin.h"

SFC_WINDOW_HOOKS UiWindowHooks();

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
