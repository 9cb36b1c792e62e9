#include "storage/objects/tavlock.h"

#include <string>

#include "platform/win/adminlock.h"
#include "platform/win/winpath.h"

CString TavLockFilePath(const char* rootDir)
{
    return CString(rootDir ? rootDir : "") + "\\~DbLock.flg";
}

bool IsDbLocked(const char* lockPath)
{
    std::string host;
    // A path that names no place cannot hold a lock file.
    if (!lockPath || WinResolvePath(lockPath, &host) != 0)
        return false;
    return ClAdminLock::IsLocked(host);
}
