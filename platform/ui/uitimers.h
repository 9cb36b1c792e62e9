// Window timers: SetTimer(window, id, ms) delivers WM_TIMER with the id
// to the window every ms milliseconds until KillTimer, over one clock.
//
// ClUiTimerQueue is the bookkeeping, without windows: a timer set again
// under the same window and id replaces the old one; a timer whose turn
// came is rescheduled from the time it fired, and fires once however many
// periods have passed (a late timer does not catch up). Due timers fire in
// the order of their due times, ties in the order they were set.
//
// The window layer keeps one queue over one clock (UiSetClock replaces it;
// tests put in a clock they advance) and fires due timers from a toolkit
// timer armed for the next due time, or when UiRunDueTimers is called.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/winmsg.h"

class IUiClock {
public:
    virtual ~IUiClock() = default;
    // Milliseconds on a steady clock.
    virtual uint64_t NowMs() = 0;
};

struct UiTimerShot {
    HWND m_window;
    UINT_PTR m_id;
};

class ClUiTimerQueue {
public:
    void Set(HWND window, UINT_PTR id, UINT elapse, uint64_t now);
    bool Kill(HWND window, UINT_PTR id);
    void KillAll(HWND window);
    bool IsSet(HWND window, UINT_PTR id) const;
    // The timers due at now, in order, each rescheduled for now + its period.
    std::vector<UiTimerShot> TakeDue(uint64_t now);
    // The earliest due time; false without timers.
    bool NextDue(uint64_t* when) const;

private:
    struct Timer {
        HWND m_window;
        UINT_PTR m_id;
        UINT m_elapse;
        uint64_t m_due;
        uint64_t m_order;  // ties on m_due fire in this order
    };
    std::vector<Timer> m_timers;
    uint64_t m_nextOrder = 0;
};

// Replaces the clock (null: the steady clock); returns the previous one.
IUiClock* UiSetClock(IUiClock* clock);
// Milliseconds now on the window layer's clock (the replaced one in tests).
uint64_t UiNowMs();
// SetTimer: the id, or 0 for a handle that is not a live window here.
UINT_PTR UiSetTimer(HWND window, UINT_PTR id, UINT elapse);
BOOL UiKillTimer(HWND window, UINT_PTR id);
// Forgets every timer of a window (it is going).
void UiKillTimers(HWND window);
// Sends WM_TIMER for every timer due by the clock now.
void UiRunDueTimers();
