/*
 * Places a row's parts from left to right with x as the running edge; only images that are present
 * move it on, so an absent one leaves no gap.
 */
#include "guiobjects/shiftlayout.h"

CNBRowLayout ShiftRowLayout(const RECT& rc, SIZE stateSize, SIZE iconSize, const CNBShiftRow& row)
{
    CNBRowLayout layout;
    const LONG l = rc.left;
    const LONG t = rc.top;
    layout.m_marks = {l + 1, t + 4, l + 9, t + 20};
    layout.m_parts = kShiftPartMarks;
    // With l = 0, a state image 16 wide and an icon 32 wide, the state spans 11 to 27, x becomes
    // 28, the icon spans 29 to 61, x becomes 62 and the text starts at 63.
    LONG x = l + 10;
    if (stateSize.cx != 0 || stateSize.cy != 0) {
        layout.m_state = {l + 11, t + 4, l + 11 + stateSize.cx, t + 4 + stateSize.cy};
        layout.m_parts |= kShiftPartState;
        x = l + stateSize.cx + 12;
    }
    if (iconSize.cx != 0 || iconSize.cy != 0) {
        layout.m_icon = {x + 1, t + 4, x + 1 + iconSize.cx, t + 4 + iconSize.cy};
        layout.m_parts |= kShiftPartIcon;
        if (!row.m_caption.empty()) {
            layout.m_caption = {x + 1, layout.m_icon.bottom + 4, layout.m_icon.right, layout.m_icon.bottom + 24};
            layout.m_parts |= kShiftPartCaption;
        }
        x += iconSize.cx + 2;
    }
    if (!row.m_text.empty()) {
        layout.m_text = {x + 1, t + 4, rc.right - 4, rc.bottom - 4};
        layout.m_parts |= kShiftPartText;
    }
    return layout;
}
