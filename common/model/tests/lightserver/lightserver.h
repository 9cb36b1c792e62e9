// What the highlighter test server file serves, shared by the server and
// the tests that load it: a class answering IPrepLight (and
// ISrvInitInstance, to show whether it was initialised) that accepts
// highlight data of kAcceptedHilightId only.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C30}
constexpr CLSID kClsidTestLight = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x30}};

// The highlight id whose data Prepare accepts; any other gives E_FAIL.
constexpr LONG kAcceptedHilightId = 2;

// What the last Prepare call was given, how often Init ran and the section
// of the configuration the last Init stood on.
struct LightServerLog {
    LONG liveObjects;
    LONG initCalls;
    char initSection[32];
    const void* lastCurrent;
    LONG lastHilightId;
};

extern "C" void LightServerGetLog(LightServerLog* log);
typedef void (*LightServerGetLogFn)(LightServerLog* log);
