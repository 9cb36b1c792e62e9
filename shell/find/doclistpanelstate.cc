/*
 * Holds the panel's count and running flag; flags are reduced to 0 or 1 before comparing, so 5
 * after 1 is no change.
 */
#include "shell/find/doclistpanelstate.h"

BOOL ClDocListPanelState::SetRunning(int flag)
{
    const int running = flag != 0 ? 1 : 0;
    if (running == m_nRunning)
        return FALSE;
    m_nRunning = running;
    return TRUE;
}

CString ClDocListPanelState::CountText() const
{
    if (m_nCount == 0)
        return CString("нет");
    CString text;
    text.Format("%d", m_nCount);
    return text;
}
