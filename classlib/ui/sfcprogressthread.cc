/*
 * Runs one worker at a time and lets its owner wait for it with a time limit. A std::thread cannot
 * be joined with a timeout, so a shared Done record holds an ended flag: the thread sets it last,
 * Wait sleeps on it, and Forget reads it to choose between join and detach.
 */
#include "classlib/ui/sfcprogressthread.h"

#include <atomic>
#include <chrono>

#include "platform/com/combase.h"

namespace {
constexpr DWORD kDefaultWaitMs = 5000;
std::atomic<DWORD> g_waitBound{kDefaultWaitMs};
}  // namespace

DWORD ClSfcProgressThread::WaitBound()
{
    return g_waitBound;
}

void ClSfcProgressThread::TestSetWaitBound(DWORD milliseconds)
{
    g_waitBound = milliseconds != 0 ? milliseconds : kDefaultWaitMs;
}

BOOL ClSfcProgressThread::Start(SFC_PROGRESS_WORKER worker, UINT value, std::shared_ptr<ClSfcProgressLink> link)
{
    if (m_thread.joinable() || worker == nullptr || link == nullptr)
        return FALSE;
    auto done = std::make_shared<Done>();
    try {
        // Capturing link and done by value keeps both alive for a thread that outlives this
        // object.
        m_thread = std::thread([worker, value, link, done] {
            CoInitialize(nullptr);
            const UINT result = worker(value, reinterpret_cast<LPARAM>(link.get()));
            link->PostResult(result);
            CoUninitialize();
            std::lock_guard<std::mutex> hold(done->m_lock);
            done->m_bEnded = true;
            done->m_ended.notify_all();
        });
    } catch (const std::system_error&) {
        return FALSE;
    }
    m_done = std::move(done);
    return TRUE;
}

BOOL ClSfcProgressThread::Wait(DWORD milliseconds)
{
    if (!m_thread.joinable())
        return TRUE;
    std::unique_lock<std::mutex> hold(m_done->m_lock);
    // The predicate also covers a worker that ended before the wait began.
    return m_done->m_ended.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return m_done->m_bEnded; });
}

void ClSfcProgressThread::Forget()
{
    if (!m_thread.joinable())
        return;
    bool ended = false;
    {
        std::lock_guard<std::mutex> hold(m_done->m_lock);
        ended = m_done->m_bEnded;
    }
    // Destroying a joinable std::thread terminates the program, so one of the two must happen.
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
    m_done.reset();
}
