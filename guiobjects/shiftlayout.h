// The geometry of one shift-tree row: where its marks, state image, icon,
// caption and text stand inside the row rectangle. Drawing, measuring and
// hit testing all use this one layout.
#pragma once

#include "guiobjects/shiftrow.h"
#include "platform/win/types.h"

// Parts present in a layout.
constexpr unsigned kShiftPartState = 1;
constexpr unsigned kShiftPartIcon = 2;
constexpr unsigned kShiftPartCaption = 4;
constexpr unsigned kShiftPartText = 8;
constexpr unsigned kShiftPartMarks = 16;

// Rows step right by this much per level and start this far in and down.
constexpr int kShiftLevelStep = 20;
constexpr int kShiftMargin = 5;

struct CNBRowLayout {
    unsigned m_parts = 0;  // kShiftPart* bits
    RECT m_marks{};
    RECT m_state{};
    RECT m_icon{};
    RECT m_caption{};
    RECT m_text{};
};

// The layout of a row in rc. A zero state or icon size reserves no room for
// that image; a caption needs an icon; an empty caption or text is absent.
CNBRowLayout ShiftRowLayout(const RECT& rc, SIZE stateSize, SIZE iconSize, const CNBShiftRow& row);

inline bool ShiftPtInRect(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
