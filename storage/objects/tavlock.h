// The storage's test of the administrator lock of its base: the lock file
// "~DbLock.flg" in the base's root folder exists and is held. The holder's
// side and the test itself are the platform's (platform/win/adminlock.h):
// a file that exists unheld is stale and is removed here; one that cannot
// be removed (a read-only medium) counts as held; a link at its name is
// never followed. Safe on any thread.
#pragma once

#include "platform/framework/cstring.h"

// The lock file of a base whose root folder is rootDir (a Windows path).
CString TavLockFilePath(const char* rootDir);

// True when the lock file at lockPath (a Windows path, found ignoring case
// through the path layer) is held.
bool IsDbLocked(const char* lockPath);
