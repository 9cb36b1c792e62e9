// What the initialisation test server file serves, shared by the server and
// the tests that load it: a class that answers ITestValue (see the platform
// test server) and ISrvInitInstance. Its value tells how it was initialised:
//   - kInitValueNone when Init was never called;
//   - from a configuration (data an ISrvIniData*, length 0): the number in
//     the key "Value" of the section it stands on, or kInitValueNoKey; a key
//     "Fail" of "1" makes Init fail;
//   - from a record (length sizeof(LONG)): the LONG the data points to.
#pragma once

#include "platform/com/tests/testserver/testserver.h"

// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C20}
constexpr CLSID kClsidInitTestObject = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x20}};

constexpr LONG kInitValueNone = -1;
constexpr LONG kInitValueNoKey = -2;

// Exported by the server: the number of its objects alive.
extern "C" LONG InitServerLiveObjects();
typedef LONG (*InitServerLiveObjectsFn)();
