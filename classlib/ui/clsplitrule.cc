/*
 * Works out splitter sizes, visibility notices and pane order from plain numbers, keeping no state
 * between calls.
 */
#include "classlib/ui/clsplitrule.h"

#include <cstdint>

int SplitterFirstSize(int oldTotal, int newTotal, int bar, int secondMin, int border, int reference)
{
    const int needed = secondMin + bar + 6 * border;
    if (reference + needed >= oldTotal)
        return newTotal;
    if (2 * border < reference && newTotal > 0) {
        if (oldTotal <= 0)  // only a hidden second pane's negative minimum gets here
            return newTotal;
        // extra is added before scaling and taken off again afterwards. With oldTotal 1000,
        // newTotal 500, bar 6, border 1, secondMin 10 and reference 300, extra is 6 and 500 * 306
        // / 1000 is 153, so size is 147; 147 + 22 is below 500, so 147 is the answer.
        const int extra = 3 * border + bar / 2;
        // Scaled in 64 bits: the product of two window sizes fits easily.
        const int64_t product = static_cast<int64_t>(newTotal) * (reference + extra);
        int64_t scaled = product / oldTotal;
        if (2 * (product % oldTotal) > oldTotal)
            ++scaled;
        const int size = static_cast<int>(scaled) - extra;
        if (size + needed < newTotal)
            return size;
        return newTotal;
    }
    return 0;
}

std::vector<ClSplitNotice> SplitterVisibilityNotices(double before, double now)
{
    std::vector<ClSplitNotice> notices;
    if (before < 0.01 && now > 0)
        notices.push_back({kSplitPaneShown, 0});
    // A jump from 1 to 0 passes this test and the next one: pane 1 shown, then pane 0 hidden.
    if (before > 0.99 && now < 0.99)
        notices.push_back({kSplitPaneShown, 1});
    if (before > 0 && now < 0.01)
        notices.push_back({kSplitPaneHidden, 0});
    if (before < 0.99 && now > 0.99)
        notices.push_back({kSplitPaneHidden, 1});
    return notices;
}

int SplitterNextPane(int active, int direction, int count)
{
    if (count <= 0)
        return -1;
    // With no active pane (-1), a step forward gives 0 and a step back gives count - 1.
    const int next = active + direction;
    if (next >= count)
        return 0;
    if (next < 0)
        return count - 1;
    return next;
}
