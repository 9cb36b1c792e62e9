// The current resource module: the module whose resources (dialogs, menus,
// pictures, strings) windows read when they are not told which. Null is
// the program itself. One per process, kept on the GUI thread.
#pragma once

#include "platform/win/types.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
