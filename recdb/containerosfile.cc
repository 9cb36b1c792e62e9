/*
 * Turns Windows paths into host paths and opens files there, handing a file over only once its
 * lock is held.
 */
#include "recdb/containerosfile.h"

#include "platform/win/winpath.h"

bool DbHostPath(const std::string& path, std::string* hostPath)
{
    return WinResolvePath(path.c_str(), hostPath) == 0;
}

bool DbOpenLockedFile(const std::string& path, unsigned osFlags, ClOsLockKind lock, std::unique_ptr<ClOsFile>* file)
{
    file->reset();
    std::string host;
    if (!DbHostPath(path, &host))
        return false;
    std::unique_ptr<ClOsFile> opened;
    if (ClOsEnv::Current().OpenFile(host, osFlags, &opened) != 0)
        return false;
    // On failure the local owner destroys the opened file, and *file stays null.
    if (opened->Lock(lock) != 0)
        return false;
    *file = std::move(opened);
    return true;
}
