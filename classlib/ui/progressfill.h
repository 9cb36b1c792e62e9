// The arithmetic of a progress bar that paints itself, without a window.
//
// Filled amount: ((p - lower - 1) mod span) + 1 for p above lower, else 0,
// with span = upper - lower; so the upper bound fills the bar and positions
// beyond it start over from the left (101 of 0..100 fills 1). The edge is
// left + width * filled / span. Bounds that are equal, or a span of 0 or
// less, fill the whole bar. Everything is computed in 64 bits: bounds near
// the ends of the 32-bit range neither overflow nor divide by zero.
//
// Repainting: a bar remembers the edge it painted last (-1: none, as after
// construction, a background erase or a size change). A new edge equal to
// it needs nothing; otherwise, with a known last edge, only the strip
// between the two edges; with none, the whole bar.
#pragma once

#include <cstdint>

// 0 when the span is 0 or less.
int64_t ProgressFilled(int pos, int lower, int upper);
// The x of the edge of a bar from left, width pixels wide.
int ProgressEdge(int left, int width, int pos, int lower, int upper);

struct ProgressRepaint {
    enum Kind { kNothing, kStrip, kWhole } m_kind;
    int m_from;  // for kStrip: the strip [m_from, m_to)
    int m_to;
};
ProgressRepaint ProgressRepaintFor(int lastEdge, int edge);
