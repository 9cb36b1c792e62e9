// One debug window per desktop.
//
// The process that shows the debug window holds an exclusive flock on a
// lock file of our own, named after the display ($DISPLAY or
// $WAYLAND_DISPLAY), in the user's private runtime folder
// ("platform/win/runtimefolder.h": one only this user can have made and can
// enter) or a folder of the caller's, checked the same way when the lock is
// wanted. The file is opened without following a link. A second process
// on the same desktop fails to take the lock and then creates no window
// and writes no lines; so does a process whose folder is refused or whose
// lock file is a link. The lock goes with the process (or with Release), so
// a crashed holder never blocks the next one. Nothing here ever reaches
// another process's window.
#pragma once

#include <string>

class ClDebWndLock {
public:
    // folder "" means the runtime folder above.
    explicit ClDebWndLock(const std::string& folder = std::string());
    ~ClDebWndLock();
    ClDebWndLock(const ClDebWndLock&) = delete;
    ClDebWndLock& operator=(const ClDebWndLock&) = delete;

    // True when this object holds the lock now (taken here or before).
    bool Acquire();
    void Release();
    bool Held() const { return m_fd >= 0; }
    // The lock file's path once Acquire found its folder; empty before and
    // when the folder was refused.
    const std::string& FilePath() const { return m_file; }

private:
    std::string m_folder;  // the caller's; empty: the runtime folder
    std::string m_file;
    int m_fd = -1;
};
