// The OLE application lock count and the module-state marker.
//
// Objects that must keep their library loaded while they live take a lock
// in their constructor (AfxOleLockApp) and give it back in their destructor
// (AfxOleUnlockApp); a server file's DllCanUnloadNow answers S_OK only when
// AfxOleCanExitApp says no lock is held. The count is one for the whole
// process: a server never unloads while any locked object lives, which is
// the safe side. It is atomic, so objects may be released on any thread.
//
// AFX_MANAGE_STATE marks an entry point that switches to its library's
// module state. This platform keeps no per-library state (resources and
// windows live in the window layer), so the marker does nothing.
#pragma once

#include "platform/win/types.h"

void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();
// The current number of locks, for diagnostics and tests.
LONG AfxOleGetLockCount();

struct AFX_MODULE_STATE;
inline AFX_MODULE_STATE* AfxGetStaticModuleState() { return nullptr; }
#define AFX_MANAGE_STATE(state) ((void)(state))
