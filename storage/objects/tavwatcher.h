// ClTavStorageWatcher: the thread of one open storage that notices the
// administrator locking its base. It only raises the storage's lock flag
// and posts WM_USER to the GUI thread (SfcPostThreadMessage) so that an
// idle pass follows; the storage's idle step does the rest.
//
// How it waits:
//  1. inotify on the base's root folder only, for names created, deleted
//     and moved (a queue overflow counts as a change), polled beside an
//     eventfd that stops it; each change runs the lock test.
//  2. A polling loop instead (the lock test every TestPollMillis, 5000 ms
//     by default) when inotify cannot be set up, when the root folder goes
//     away, or when the root lies on a network or FUSE file system, whose
//     other machines' changes never reach inotify.
//
// Ownership: the thread shares ownership of everything it touches (the
// watch state below), so a storage may go while a lock test still hangs on
// a dead network mount: Stop waits a bounded time, then lets the thread
// finish on its own. The lock flag is the only value both threads write:
// an atomic, set with release by the thread, read with acquire by the GUI
// thread. Each thread holds an OLE application lock from its start to its
// end, so the server file stays loaded while a detached one still runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// What the storage and its watcher thread share.
struct ClTavWatchState {
    ClTavWatchState(std::string rootHost, std::string lockPath);
    ~ClTavWatchState();
    ClTavWatchState(const ClTavWatchState&) = delete;
    ClTavWatchState& operator=(const ClTavWatchState&) = delete;

    const std::string m_rootHost;  // the root folder as a host path (may be missing)
    const std::string m_lockPath;  // the lock file as a Windows path
    std::atomic<int> m_nLocked{0};
    int m_stopFd = -1;   // eventfd; readable once Stop signals it
    int m_watchFd = -1;  // inotify, armed before the thread starts; -1: polling

    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;  // the thread has left its loop
};

class ClTavStorageWatcher {
public:
    // How long Stop waits for the thread (the storage's bound at destruction).
    static constexpr uint32_t kStopWaitMillis = 7000;
    static constexpr uint32_t kPollMillis = 5000;

    ClTavStorageWatcher() = default;
    ~ClTavStorageWatcher() { Stop(kStopWaitMillis); }
    ClTavStorageWatcher(const ClTavStorageWatcher&) = delete;
    ClTavStorageWatcher& operator=(const ClTavStorageWatcher&) = delete;

    // Stops a running watcher first (Stop with the bound), then starts one
    // for the root folder and lock file (Windows paths). The root's watch
    // is armed before this returns, so every change after it is seen.
    // False when the stop descriptor or the thread cannot be made.
    bool Start(const char* rootDir, const char* lockPath);
    // Signals the thread and waits up to waitMillis for it to end; a thread
    // still busy then is detached and ends on its own. True when it ended
    // in time (or none was running).
    bool Stop(uint32_t waitMillis);
    bool IsRunning() const { return m_state != nullptr; }

    // The lock flag: raised by the thread, cleared by the idle step.
    bool IsLockSeen() const { return m_state && m_state->m_nLocked.load(std::memory_order_acquire) != 0; }
    void ClearLockSeen()
    {
        if (m_state)
            m_state->m_nLocked.store(0, std::memory_order_release);
    }

    // Tests: the polling interval (0: the default) and a refused inotify.
    static void TestSetPollMillis(uint32_t millis);
    static void TestRefuseNotification(bool refuse);

private:
    std::shared_ptr<ClTavWatchState> m_state;
    std::thread m_thread;
};
