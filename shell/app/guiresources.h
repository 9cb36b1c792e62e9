// The GUI shell library's own resources: the library's folder beside it
// ("OrvGui.res") holds its dialogs and bitmaps. Its dialogs run with it
// selected (SFC_MANAGE_RESOURCE).
#pragma once

#include "classlib/services/sfcwin.h"

HINSTANCE GuiResourceModule();
// An image list of the library's bitmap id cut into images width pixels
// wide; null when it cannot be read. The caller releases it
// (SrvImageList_Release).
HIMAGELIST GuiImageList(UINT id, int width);
