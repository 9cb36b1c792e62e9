// The common GUI library's own resource module: the library itself, whose
// folder "libOrvComGui.res" beside it holds its dialogs and bitmaps. Its
// dialogs run with it selected (SFC_MANAGE_RESOURCE).
#pragma once

#include "classlib/services/sfcwin.h"

HINSTANCE OrvComGuiResourceModule();
// An image list of the library's bitmap id (square images on the mask
// colour RGB(0, 128, 128)); null when it cannot be read. The caller
// releases it (SrvImageList_Release).
HIMAGELIST OrvComGuiImageList(UINT id);
