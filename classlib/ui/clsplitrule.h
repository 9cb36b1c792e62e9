// The splitter's arithmetic without a window: the first pane's new size
// when the splitter is resized, the visibility notifications between two
// tracker values, and the pane that Tab and Shift+Tab move to.
#pragma once

#include <vector>

#include "platform/framework/winmsg.h"

// The splitter's notifications to its parent (WM_NOTIFY codes).
constexpr UINT kSplitPaneShown = 0x1000;
constexpr UINT kSplitPaneHidden = 0x1001;

// The record of a pane notification: the standard header and the pane
// (0 the first, 1 the second).
struct NMSPLITPANE {
    NMHDR hdr;
    int iPane;
};

// The first pane's size after a resize from oldTotal to newTotal, keeping
// the share it had at its reference size (bar: the bar's size, secondMin:
// the second pane's minimum, border: the system's border size):
// 1. needed = secondMin + bar + 6 * border;
// 2. when reference + needed < oldTotal (the second pane was visible):
//    with 2 * border < reference and newTotal > 0, the reference plus
//    extra = 3 * border + bar / 2 is scaled (rounding half up) and extra
//    taken off again, which is the answer when it leaves the second pane
//    its room; a collapsed first pane or an empty total answers 0;
// 3. otherwise the first pane takes newTotal.
int SplitterFirstSize(int oldTotal, int newTotal, int bar, int secondMin, int border, int reference);

struct ClSplitNotice {
    UINT m_code;
    int m_pane;
    bool operator==(const ClSplitNotice& other) const { return m_code == other.m_code && m_pane == other.m_pane; }
};

// The notifications for a tracker going from before to now, in the order
// they are sent: pane 0 shown, pane 1 shown, pane 0 hidden, pane 1 hidden.
std::vector<ClSplitNotice> SplitterVisibilityNotices(double before, double now);

// The pane after active when moving by direction over count panes
// numbered row by row, wrapping at both ends.
int SplitterNextPane(int active, int direction, int count);
