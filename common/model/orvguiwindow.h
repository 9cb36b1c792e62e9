// Makes a window and its children lay out and repaint after a change the
// toolkit does not notice by itself (a navigator view replaced, a style
// switched): the window is moved a pixel and back, which sends it a size
// change, then updated.
#pragma once

#include "platform/win/types.h"

// Nothing for a null window; else its client rectangle (client not 0) or
// its frame rectangle is taken, the window moved one pixel to the right and
// back to that rectangle without painting, then updated.
void OrvUpdateGuiWindow(HWND window, int client);
