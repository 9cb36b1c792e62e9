// The GUI document objects' own resource module: the library that holds
// this code, whose folder "NAME.res" beside it holds the objects' bitmaps.
// Code that loads one switches to it with SFC_MANAGE_RESOURCE around the use.
#pragma once

#include "platform/win/types.h"

HINSTANCE GuiObjResourceModule();

// The shift trees' marks strip: square images side by side in one bitmap;
// image 2 is the cut mark.
constexpr UINT kMarksBitmap = 139;
constexpr int kMarkSide = 8;
constexpr int kCutMark = 2;
