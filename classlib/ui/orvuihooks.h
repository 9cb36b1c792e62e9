// Installs the window layer into the hooks of KitCom and the class library.
//
// The libraries below the windows show their boxes, dialogs, icons, image
// lists, context menus, clipboard text and thread messages through hooks;
// this installer stands above both them and the window layer and fills
// every hook with the layer's functions. Last it opens the debug window
// when "pelvrin.ini" asks for one. Programs call it once at start-up, on
// the main thread; window tests call it before their first window.
#pragma once

#include "classlib/services/sfcwin.h"

// False (nothing installed) when the toolkit cannot start, as without a display.
bool OrvUiInstallHooks();
// Destroys this process's debug window, the windows left and every hook.
void OrvUiRemoveHooks();

// The class library's window functions as the window layer provides them.
SFC_WINDOW_HOOKS UiWindowHooks();
