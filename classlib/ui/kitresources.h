// The UI kit's own resource module: the library itself, whose folder
// "NAME.res" beside it holds the kit's dialogs, pictures and video. Code
// of the kit switches to it with SFC_MANAGE_RESOURCE around each use.
#pragma once

#include "platform/win/types.h"

HINSTANCE SfcKitResourceModule();
