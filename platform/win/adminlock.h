// The administrator's lock of a document base: the holder of the lock file
// in the base's root folder keeps an exclusive whole-file lock on it for as
// long as it works on the base.
//
// Every open storage of the base watches the file and takes the base as
// locked when the file exists and is locked, or exists and cannot be
// removed; a file that exists unlocked is stale, and the watcher removes it.
// (IsLocked is that test.) So taking the lock is:
//  1. remove a stale file (one nobody holds);
//  2. create the file anew with an exclusive create, so that watchers see a
//     name appear;
//  3. take the exclusive lock;
//  4. check that the path still names the file just locked: between 2 and 3
//     a watcher may have found it unlocked and removed it as stale. If not,
//     start again from 1, a bounded number of times.
// Releasing removes the file (while still locked) and closes it.
//
// All file work goes through the OS seam in force when Acquire is called
// (ClOsEnv::Current()). Not for use by two threads at once.
#pragma once

#include <memory>
#include <string>

#include "platform/win/osenv.h"

class ClAdminLock {
public:
    ClAdminLock() = default;
    // Releases a lock still held (the error of the removal is lost: call Release to see it).
    ~ClAdminLock();
    ClAdminLock(const ClAdminLock&) = delete;
    ClAdminLock& operator=(const ClAdminLock&) = delete;

    // Takes the lock file at path (a host path). 0 or a host errno value:
    // EBUSY when another holder keeps the file, or when the file was taken
    // from under every attempt; the errno of the failing call for anything
    // else (a missing folder, no rights, a full disc). Nothing is held after
    // a failure (a file made but never locked is stale to every watcher).
    // EALREADY when this holder already holds a lock.
    [[nodiscard]] int Acquire(const std::string& path);
    // Removes the file and lets the lock go. A file that is no longer the
    // one this holder locked (someone removed it and another took its name)
    // is left alone. 0 when nothing is held.
    [[nodiscard]] int Release();

    bool Held() const { return m_file != nullptr; }

    // The watchers' test: true when the file at path exists and is held
    // (locked, or it cannot be removed). A file that exists unheld is stale
    // and is removed here.
    static bool IsLocked(const std::string& path);

private:
    ClOsEnv* m_env = nullptr;
    std::string m_path;
    std::unique_ptr<ClOsFile> m_file;  // open and exclusively locked while held
};
