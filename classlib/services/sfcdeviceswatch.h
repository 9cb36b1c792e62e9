// Watching the host for volumes that come and go.
//
// The host's mount table (/proc/self/mountinfo) reports a change to poll()
// as POLLPRI. A watcher thread waits for that and posts WM_DEVICECHANGE
// with DBT_DEVNODES_CHANGED to the loading thread (SfcPostThreadMessage);
// the window layer hands it to the device monitor there, which finds out
// which drives gained or lost a volume. The thread itself touches nothing
// but its descriptors and the post hook.
//
// The window layer calls SfcStartDeviceWatch on the GUI thread once its
// post hook is installed, and SfcStopDeviceWatch before it removes the hook
// (unloading KitMfc stops the watch too).
#pragma once

#include <thread>

#include "platform/win/types.h"

class ClSfcMountWatcher {
public:
    ClSfcMountWatcher() = default;
    ~ClSfcMountWatcher() { Stop(); }
    ClSfcMountWatcher(const ClSfcMountWatcher&) = delete;
    ClSfcMountWatcher& operator=(const ClSfcMountWatcher&) = delete;

    // Takes changeFd (closed by Stop) and watches it for the poll events;
    // every time they are reported a change is posted. Reported POLLIN is
    // drained by reading, so a pipe can stand in for the mount table. False
    // when already running or the thread cannot start (changeFd is closed).
    bool Start(int changeFd, short events);
    // Ends the thread, waits for it and closes the descriptors.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Run();

    std::thread m_thread;
    int m_changeFd = -1;
    short m_events = 0;
    int m_stopPipe[2] = {-1, -1};
};

// Notes the drives' volumes (the device monitor's snapshot) and starts
// watching the host's mount table: TRUE when watching.
BOOL SfcStartDeviceWatch();
void SfcStopDeviceWatch();
