/*
 * Keeps at most one tab pending. Repeated calls with the same index leave the timer running, so a
 * steady drag cannot postpone its own switch.
 */
#include "classlib/ui/cnbtabswitch.h"

void ClTabSwitchDelay::Delay(int index)
{
    if (index == m_nPending)
        return;
    if (m_nPending >= 0)
        m_pHost->StopSwitchTimer();
    m_nPending = index;
    if (index >= 0)
        m_pHost->StartSwitchTimer();
}

void ClTabSwitchDelay::OnTimer()
{
    m_pHost->StopSwitchTimer();
    const int pending = m_nPending;
    m_nPending = -1;
    if (pending >= 0 && m_pHost->TabUnderCursor() == pending)
        m_pHost->SwitchTab(pending);
}
