// What the fake storage server file serves, shared by the server and the
// storage master tests that load it (from the "fakestorage" folder next to
// the test program, under the name of the real server file):
// - kClsidFakeStorage: a storage (TavStorage, ISrvInitInstance, and the
//   ISrvIniData of a clone of the configuration it was given). Keys of its
//   section: "FakeNoIni" not empty: it offers no ISrvIniData. Keys of the
//   base section it is opened on: "FakeOpen" = "fail": Open fails;
//   "FakeOpen" = "exclusive": Open fails while another live storage holds
//   a base of that "DBName" opened exclusively, as a base in edit mode.
// - kClsidFakeFileStorage: a file storage (TavFileStorage, ISrvInitInstance)
//   named by its section's "FakeName" key; without the key it has no name.
// - CLSID_ClTavBaseParam: base parameters whose version holds the date of
//   the base section's "FakeDate" key ("day.month.year"); E_FAIL without it.
// - kClsidFakeAttr: an attribute (TavAttr, ISrvInitInstance) whose text is
//   its section's "FakeText" while it has a current object (none before);
//   "FakeCurObj" = "fail": SetCurObj fails.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

// {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3}
constexpr CLSID kClsidFakeStorage = {0x3C5D2A41, 0x7E0B, 0x4F19, {0xA6, 0xC2, 0x5B, 0x8E, 0x1D, 0x04, 0xF7, 0xA3}};

// {3C5D2A42-7E0B-4F19-A6C2-5B8E1D04F7A3}
constexpr CLSID kClsidFakeFileStorage = {0x3C5D2A42, 0x7E0B, 0x4F19, {0xA6, 0xC2, 0x5B, 0x8E, 0x1D, 0x04, 0xF7, 0xA3}};

// {3C5D2A43-7E0B-4F19-A6C2-5B8E1D04F7A3}
constexpr CLSID kClsidFakeAttr = {0x3C5D2A43, 0x7E0B, 0x4F19, {0xA6, 0xC2, 0x5B, 0x8E, 0x1D, 0x04, 0xF7, 0xA3}};

struct FakeStorageLog {
    LONG liveStorages;
    LONG created;
    LONG opens;
    LONG lastOpenFlags;
    char lastOpenDbName[64];  // "DBName" of the section Open stood on
    LONG enumCalls;
    LONG idleCalls;
    LONG callbackSet;         // storages given a non-null I/O-error callback
};

extern "C" void FakeStorageGetLog(FakeStorageLog* log);
extern "C" void FakeStorageResetLog();
typedef void (*FakeStorageGetLogFn)(FakeStorageLog* log);
typedef void (*FakeStorageResetLogFn)();
