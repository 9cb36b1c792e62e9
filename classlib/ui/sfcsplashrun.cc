/*
 * Keeps the splash's running state, start time and cancel switch, and tells the window when to
 * show, wait and go. Every way of ending a run goes through Stop.
 */
#include "classlib/ui/sfcsplashrun.h"

#include "platform/ui/uitimers.h"

bool ClSfcSplashRun::Start(UINT closeAfter)
{
    Stop();
    m_nStart = UiNowMs();
    m_bRunning = true;
    const BOOL held = SetCancelAvailable(FALSE);
    const bool shown = m_window->ShowSplash();
    SetCancelAvailable(held);
    if (!shown) {
        Stop();
        return false;
    }
    // The run may have been stopped while the window was being shown; no timer is started then.
    if (closeAfter != 0 && m_bRunning)
        m_window->StartCloseTimer(closeAfter);
    return m_bRunning;
}

void ClSfcSplashRun::Close(UINT minimum, BOOL cancel)
{
    SetCancelAvailable(cancel);
    if (!m_bRunning)
        return;
    const uint64_t until = m_nStart + minimum;
    // A run started at 1000 with a minimum of 2000 and closed at 1500 asks for 1500 ms of events.
    // The loop asks again if RunEvents returns early with the splash still running.
    for (uint64_t now = UiNowMs(); m_bRunning && now < until; now = UiNowMs())
        m_window->RunEvents(until - now);
    Stop();
}

void ClSfcSplashRun::Stop()
{
    if (!m_bRunning)
        return;
    // Cleared before the window is destroyed, so that a nested Stop returns at once.
    m_bRunning = false;
    m_window->DestroySplash();
}

void ClSfcSplashRun::OnInput()
{
    if (m_bCancel)
        Stop();
}

void ClSfcSplashRun::OnTimer(UINT_PTR id)
{
    if (id == kCloseTimer)
        Stop();
}

BOOL ClSfcSplashRun::SetCancelAvailable(BOOL cancel)
{
    const BOOL previous = m_bCancel;
    m_bCancel = cancel ? TRUE : FALSE;
    return previous;
}
