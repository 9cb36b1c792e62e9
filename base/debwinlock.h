// One debug window per desktop.
//
// The process that shows the debug window holds an exclusive flock on a
// lock file of our own in the user's runtime folder ($XDG_RUNTIME_DIR, else
// /tmp/orv-UID), named after the display ($DISPLAY or $WAYLAND_DISPLAY). A
// second process on the same desktop fails to take the lock and then
// creates no window and writes no lines. The lock goes with the process
// (or with Release), so a crashed holder never blocks the next one.
// Nothing here ever reaches another process's window.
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
    const std::string& FilePath() const { return m_file; }

private:
    std::string m_file;
    int m_fd = -1;
};
