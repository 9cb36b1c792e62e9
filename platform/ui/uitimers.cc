/*
 * Holds window timers as due times in one queue and turns those that have come due into WM_TIMER
 * messages. Setting or killing a timer changes g_queue and then calls Arm, which starts a one-shot
 * toolkit timer for the earliest due time. When that fires, UiRunDueTimers sends the messages and
 * arms again, so a change to g_queue must be followed by Arm.
 */
#include "platform/ui/uitimers.h"

#include <algorithm>
#include <chrono>

#include <wx/app.h>
#include <wx/timer.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"

void ClUiTimerQueue::Set(HWND window, UINT_PTR id, UINT elapse, uint64_t now)
{
    // Keeps window and id unique in the queue.
    Kill(window, id);
    m_timers.push_back({window, id, elapse, now + elapse, m_nextOrder++});
}

bool ClUiTimerQueue::Kill(HWND window, UINT_PTR id)
{
    const auto before = m_timers.size();
    std::erase_if(m_timers, [&](const Timer& t) { return t.m_window == window && t.m_id == id; });
    return m_timers.size() != before;
}

void ClUiTimerQueue::KillAll(HWND window)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.m_window == window; });
}

bool ClUiTimerQueue::IsSet(HWND window, UINT_PTR id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.m_window == window && t.m_id == id; });
}

// Each due timer gives one shot and is rescheduled from now: with a period of 100 and due at 1000,
// a call at 1350 gives one shot and the next due time 1450.
std::vector<UiTimerShot> ClUiTimerQueue::TakeDue(uint64_t now)
{
    // Pointers into m_timers stay good because nothing is added or removed before the return.
    std::vector<Timer*> due;
    for (Timer& timer : m_timers) {
        if (timer.m_due <= now)
            due.push_back(&timer);
    }
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        return a->m_due != b->m_due ? a->m_due < b->m_due : a->m_order < b->m_order;
    });
    std::vector<UiTimerShot> shots;
    for (Timer* timer : due) {
        shots.push_back({timer->m_window, timer->m_id});
        // At least 1, or a timer with period 0 would be due again at the same now.
        timer->m_due = now + std::max<UINT>(timer->m_elapse, 1);
        timer->m_order = m_nextOrder++;
    }
    return shots;
}

bool ClUiTimerQueue::NextDue(uint64_t* when) const
{
    if (m_timers.empty())
        return false;
    *when = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
                return a.m_due < b.m_due;
            })->m_due;
    return true;
}

namespace {

class ClSteadyClock : public IUiClock {
public:
    uint64_t NowMs() override
    {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
};

ClSteadyClock g_steady;
IUiClock* g_clock = &g_steady;
ClUiTimerQueue g_queue;

// Wakes the event loop when the next timer is due (the steady clock only:
// a replaced clock moves when its owner says).
class ClTimerWake : public wxTimer {
public:
    void Notify() override { UiRunDueTimers(); }
};

ClTimerWake* g_wake = nullptr;

void Arm()
{
    uint64_t due = 0;
    if (g_clock != &g_steady || wxTheApp == nullptr || !g_queue.NextDue(&due)) {
        if (g_wake != nullptr)
            g_wake->Stop();
        return;
    }
    if (g_wake == nullptr)
        g_wake = new ClTimerWake();
    const uint64_t now = g_clock->NowMs();
    // An overdue timer is woken for after 1 ms. The wait is capped to fit an int; a wake that
    // comes too early finds nothing due and just arms again.
    g_wake->StartOnce(static_cast<int>(due > now ? std::min<uint64_t>(due - now, 0x7FFFFFFF) : 1));
}

}  // namespace

// Null stands for the steady clock both ways, so the result can be passed back to restore the
// earlier clock. The caller keeps ownership.
IUiClock* UiSetClock(IUiClock* clock)
{
    IUiClock* previous = g_clock == &g_steady ? nullptr : g_clock;
    g_clock = clock != nullptr ? clock : &g_steady;
    Arm();
    return previous;
}

uint64_t UiNowMs()
{
    return g_clock->NowMs();
}

UINT_PTR UiSetTimer(HWND window, UINT_PTR id, UINT elapse)
{
    if (UiFindWindow(window) == nullptr)
        return 0;
    g_queue.Set(window, id, elapse, g_clock->NowMs());
    Arm();
    return id;
}

BOOL UiKillTimer(HWND window, UINT_PTR id)
{
    const bool killed = g_queue.Kill(window, id);
    Arm();
    return killed ? TRUE : FALSE;
}

void UiKillTimers(HWND window)
{
    g_queue.KillAll(window);
    Arm();
}

void UiRunDueTimers()
{
    // TakeDue has already rescheduled the timers and returned a copy, so handlers may set and kill
    // timers, or run due timers again, while this loop goes on.
    for (const UiTimerShot& shot : g_queue.TakeDue(g_clock->NowMs())) {
        // A handler of an earlier shot may have killed this one.
        if (g_queue.IsSet(shot.m_window, shot.m_id))
            UiSendMessage(shot.m_window, WM_TIMER, shot.m_id, 0);
    }
    Arm();
}
