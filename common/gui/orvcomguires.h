// The common GUI library's own resource module: the library itself, whose
// folder "NAME.res" beside it holds its dialogs, pictures and icons. Its
// dialogs switch to it with SFC_MANAGE_RESOURCE around each use.
#pragma once

#include "platform/win/types.h"

HINSTANCE OrvComGuiResourceModule();
