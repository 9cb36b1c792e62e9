/*
 * Turns a position into a filled amount, that into a pixel edge, and two edges into the area to
 * repaint.
 */
#include "classlib/ui/progressfill.h"

int64_t ProgressFilled(int pos, int lower, int upper)
{
    const int64_t span = static_cast<int64_t>(upper) - lower;
    if (span <= 0)
        return 0;  // no span: ProgressEdge fills such a bar whole
    const int64_t past = static_cast<int64_t>(pos) - lower;
    // Shifting by one before the modulo keeps full bars full: in 0..100, 200 gives 199 % 100 + 1 =
    // 100, and 250 gives 50.
    return past > 0 ? (past - 1) % span + 1 : 0;
}

int ProgressEdge(int left, int width, int pos, int lower, int upper)
{
    const int64_t span = static_cast<int64_t>(upper) - lower;
    if (span <= 0)
        return left + width;
    return static_cast<int>(left + static_cast<int64_t>(width) * ProgressFilled(pos, lower, upper) / span);
}

ProgressRepaint ProgressRepaintFor(int lastEdge, int edge)
{
    if (edge == lastEdge)
        return {ProgressRepaint::kNothing, 0, 0};
    if (lastEdge < 0)
        return {ProgressRepaint::kWhole, 0, 0};
    // Ordered so that m_from is below m_to even when the bar moves back.
    return lastEdge < edge ? ProgressRepaint{ProgressRepaint::kStrip, lastEdge, edge}
                           : ProgressRepaint{ProgressRepaint::kStrip, edge, lastEdge};
}
