// ClFindFrameSizing: how the search window's inner frame answers a size,
// without a window. The view hands its own size on to the frame.
//
// 1. While the frame is moving itself, or while the view's client area is
//    empty, nothing happens.
// 2. The first time, the window around the view grows by what the frame
//    needs beyond the view (a = cx - view width + 2, b = cy - view height +
//    2), so that the frame keeps its first size inside the view; without
//    such an outer frame, the frame itself moves to 0,0 with cx + a, cy + b.
// 3. Later, the frame sits at -1,-1 with cx + 2, cy + 2, so that its
//    one-pixel border falls outside the view. The size the frame then
//    reports for itself (already cx + 2, cy + 2) is not taken as the view's
//    again, so the frame never grows by itself.
#pragma once

#include "platform/win/types.h"

class ClFindFrameSizing {
public:
    enum Action { kNothing, kGrowOuter, kMoveSelf };
    struct Step {
        Action m_action = kNothing;
        // kGrowOuter: the growth a, b; kMoveSelf: the frame's new place.
        RECT m_rect{0, 0, 0, 0};
    };

    void StartFirstSizing() { m_bFirstSizing = true; }
    bool IsFirstSizing() const { return m_bFirstSizing; }
    void SetInSizing(bool inSizing) { m_bInSizing = inSizing; }
    bool IsInSizing() const { return m_bInSizing; }

    // cx, cy the size given; view the view's client size; own the frame's
    // own client size; hasOuter whether there is a window around the view.
    Step OnSize(int cx, int cy, SIZE view, SIZE own, bool hasOuter);

private:
    bool m_bInSizing = false;
    bool m_bFirstSizing = false;
};
