// What the GUI-object test server file serves, shared by the server and
// the tests that load it: a class answering the GUI-object interface (and
// ISrvInitInstance, keeping the initialisation data it was given).
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

// {5E2B7C11-8A40-4D2F-B1A3-6C9D0E7F1A24}
constexpr CLSID kClsidTestGuiObj = {0x5E2B7C11, 0x8A40, 0x4D2F, {0xB1, 0xA3, 0x6C, 0x9D, 0x0E, 0x7F, 0x1A, 0x24}};

struct GuiObjServerLog {
    LONG liveObjects;
    const void* lastInitData;  // what the last Init was given
};

extern "C" void GuiObjServerGetLog(GuiObjServerLog* log);
typedef void (*GuiObjServerGetLogFn)(GuiObjServerLog* log);
