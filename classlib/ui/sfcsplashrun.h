// The splash's life without a window: when it shows, what closes it, and
// how long its owner waits for it, on the window layer's clock (UiNowMs;
// tests put in a clock they move). ClSfcSplash drives it and is its
// window; tests drive it over a fake window.
//
// 1. Start: a running splash is stopped first; the start time is taken;
//    the window is shown with the cancel switch held off, then the switch
//    is restored; a closing time other than 0 starts timer 1.
// 2. While it runs, timer 1 stops it, and so does a key or a left click
//    while the cancel switch is on.
// 3. Close(minimum, cancel): the switch takes cancel; when nothing runs,
//    nothing else happens. Otherwise, when minimum + start - now is
//    positive, events run until the splash is gone (its timer, a click or
//    a key may end it meanwhile) or that time has passed; then it stops.
// 4. Stop destroys the window once; a stopped splash is never touched.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// What the run asks of its window.
class ISfcSplashWindow {
public:
    virtual ~ISfcSplashWindow() = default;
    // Makes and shows the window (raised, with the mouse); false when it
    // cannot be made.
    virtual bool ShowSplash() = 0;
    virtual void StartCloseTimer(UINT milliseconds) = 0;
    // Lets events run for at most milliseconds, returning early once the
    // splash has stopped.
    virtual void RunEvents(uint64_t milliseconds) = 0;
    virtual void DestroySplash() = 0;
};

class ClSfcSplashRun {
public:
    static constexpr UINT_PTR kCloseTimer = 1;

    explicit ClSfcSplashRun(ISfcSplashWindow* window) : m_window(window) {}

    // Rule 1; false (and not running) when the window cannot be shown.
    bool Start(UINT closeAfter);
    // Rule 3.
    void Close(UINT minimum, BOOL cancel);
    // Rule 4.
    void Stop();
    // Rule 2: a key press or a left click; a timer.
    void OnInput();
    void OnTimer(UINT_PTR id);

    bool IsRunning() const { return m_bRunning; }
    BOOL IsCancelAvailable() const { return m_bCancel; }
    // The previous value.
    BOOL SetCancelAvailable(BOOL cancel);
    uint64_t StartTime() const { return m_nStart; }

private:
    ISfcSplashWindow* m_window;
    bool m_bRunning = false;
    BOOL m_bCancel = FALSE;
    uint64_t m_nStart = 0;
};
