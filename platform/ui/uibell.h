// MessageBeep: the simple beep of the window layer, the display's bell.
// Every type sounds the same bell. Tests put a recorder in its place.
#pragma once

#include "platform/win/types.h"

BOOL MessageBeep(UINT type);

// Called instead of the bell while installed (null: the bell again);
// returns the hook installed before.
using UiBellHook = void (*)(UINT type);
UiBellHook TestSetBellHook(UiBellHook hook);
