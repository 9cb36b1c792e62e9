/*
 * Decides from sizes alone what the frame should do; the caller carries out the step.
 */
#include "shell/find/findframesizing.h"

ClFindFrameSizing::Step ClFindFrameSizing::OnSize(int cx, int cy, SIZE view, SIZE own, bool hasOuter)
{
    Step step;
    if (m_bInSizing || view.cx <= 0 || view.cy <= 0)
        return step;
    if (m_bFirstSizing) {
        m_bFirstSizing = false;
        // A frame of 400 in a view of 300 gives a = 102: the missing 100 and one pixel of border
        // on each side.
        const LONG a = cx - view.cx + 2;
        const LONG b = cy - view.cy + 2;
        if (hasOuter) {
            step.m_action = kGrowOuter;
            step.m_rect = RECT{0, 0, a, b};
        } else {
            step.m_action = kMoveSelf;
            step.m_rect = RECT{0, 0, cx + a, cy + b};
        }
        return step;
    }
    if (cx == own.cx && cy == own.cy)
        return step;
    step.m_action = kMoveSelf;
    step.m_rect = RECT{-1, -1, -1 + cx + 2, -1 + cy + 2};
    return step;
}
