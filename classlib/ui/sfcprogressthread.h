// ClSfcProgressThread: the worker thread of a progress dialog.
//
// The thread initialises COM for itself, calls the worker with its value
// and the link (as the worker's LPARAM), posts the result through the
// link (ClSfcProgressLink::PostResult: only while the dialog is there)
// and uninitialises COM.
//
// The dialog waits for it with a bound (Wait, kWaitMs by default) and then
// forgets it: a finished thread is joined; one still running is detached
// and owns nothing but its share of the link, so a worker that outlives
// the dialog finds its calls doing nothing instead of reaching a dialog
// that is gone.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "classlib/ui/sfcprogresslink.h"

typedef UINT (*SFC_PROGRESS_WORKER)(UINT value, LPARAM dialog);

class ClSfcProgressThread {
public:
    // The bound of each wait for the worker, in milliseconds.
    static DWORD WaitBound();
    // Tests shorten it; 0 puts the default (5000) back.
    static void TestSetWaitBound(DWORD milliseconds);

    ClSfcProgressThread() = default;
    ~ClSfcProgressThread() { Forget(); }
    ClSfcProgressThread(const ClSfcProgressThread&) = delete;
    ClSfcProgressThread& operator=(const ClSfcProgressThread&) = delete;

    // FALSE when a thread is already there or cannot be started.
    BOOL Start(SFC_PROGRESS_WORKER worker, UINT value, std::shared_ptr<ClSfcProgressLink> link);
    // Waits at most milliseconds for the worker to end; TRUE when it has
    // (or there is no thread).
    BOOL Wait(DWORD milliseconds);
    // Joins a finished thread, detaches a running one.
    void Forget();
    BOOL IsStarted() const { return m_thread.joinable(); }

private:
    struct Done {
        std::mutex m_lock;
        std::condition_variable m_ended;
        bool m_bEnded = false;
    };
    std::thread m_thread;
    std::shared_ptr<Done> m_done;
};
