// The switch that a drag over the tabs waits for: a drag resting over a
// tab for a second switches to it. Window-free: the view supplies the
// timer, the tab under the cursor and the switch itself.
//
// Delay(index) does nothing when index is already pending; otherwise a
// running timer stops, index becomes pending and, when it is a tab (0 or
// more), the timer starts. When the timer fires it stops and, when the
// cursor is still over the pending tab, the view switches to it with
// force; the pending index is cleared either way. The switch goes through
// the view's own range check, since tabs may have gone meanwhile.
#pragma once

#include "platform/win/types.h"

constexpr UINT_PTR kTabTimerPos = 2;
constexpr UINT_PTR kTabTimerSwitch = 3;
constexpr UINT kTabSwitchDelayMs = 1000;

class ClTabSwitchDelay {
public:
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual void StartSwitchTimer() = 0;
        virtual void StopSwitchTimer() = 0;
        // The tab under the cursor now, -1 for none.
        virtual int TabUnderCursor() = 0;
        virtual BOOL SwitchTab(int index) = 0;
    };

    explicit ClTabSwitchDelay(IHost* host) : m_pHost(host) {}

    void Delay(int index);
    void OnTimer();
    int GetPending() const { return m_nPending; }

private:
    IHost* m_pHost;
    int m_nPending = -1;
};
