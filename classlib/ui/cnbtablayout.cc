/*
 * Computes where a tab control's strip, tabs, content, scroll buttons and status bar go, using
 * only numbers passed in. CNBLayoutTabs measures the tabs, then narrows them or picks the visible
 * run, and only then places the rectangles, because these depend on the final strip height and
 * widest tab. CNBTabRect derives a single tab's rectangle from the finished layout, and
 * CNBHitTestTabs searches with it. Both need the same style the layout was made with, since it
 * decides the direction in which tabs are added up.
 */
#include "classlib/ui/cnbtablayout.h"

#include <algorithm>
#include <numeric>

namespace {

bool Vertical(DWORD style)
{
    return (style & kTabStyleVertical) != 0;
}

// Narrows the tabs to share the space: the narrowest first, each to at most
// an equal share of what the ones before it left.
void Narrow(std::vector<CNBTabSize>& tabs, int space)
{
    // Indices are sorted rather than the tabs, which must keep their order on the strip.
    std::vector<size_t> order(tabs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return tabs[a].m_nWidth < tabs[b].m_nWidth; });
    int left = space;
    int remaining = static_cast<int>(tabs.size());
    for (size_t index : order) {
        // What narrow tabs leave over goes to the wider ones. Widths 30, 100 and 200 in a space of
        // 240 get shares of 80, 105 and 110, so only the last is cut, to 110. Rounding remainders
        // move on as well: three tabs of 50 in 100 become 33, 33 and 34.
        const int share = left / remaining;
        CNBTabSize& tab = tabs[index];
        if (tab.m_nWidth > share) {
            tab.m_nWidth = share;
            tab.m_bTruncated = TRUE;
        }
        left -= tab.m_nWidth;
        --remaining;
    }
}

// How many tabs from first fit in room, at least one.
int FitFrom(const std::vector<CNBTabSize>& tabs, int first, int room)
{
    int used = 0, count = 0;
    for (size_t i = static_cast<size_t>(first); i < tabs.size(); ++i) {
        used += tabs[i].m_nWidth;
        // Counting stops at the first tab that does not fit, even if a later one would, because
        // the visible tabs must be one unbroken run.
        if (used > room)
            break;
        ++count;
    }
    return std::max(count, 1);
}

// A client area too small for the frame leaves an empty content rectangle.
void KeepOrdered(RECT& rect)
{
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
}

void PlaceRects(const CNBTabLayoutIn& in, CNBTabLayout& out)
{
    const RECT& client = in.m_rcClient;
    const bool heavy = (in.m_dwStyle & kTabStyle3D) != 0;
    const int inset = heavy ? -2 : 1;
    const int gap = heavy ? 4 : 2;
    // The strip height must be final by now, as both the strip and the content are measured from
    // this edge. For a flat horizontal style, a client of 400 by 300 and a strip height of 25,
    // stripTop is 275 and the content runs from (6, 6) to (394, 269).
    const int stripTop = client.bottom - out.m_nStripHeight;
    if (!Vertical(in.m_dwStyle)) {
        out.m_rcStrip = RECT{client.left, stripTop, client.right - kTabOverflowBox, client.bottom};
        out.m_rcContent = RECT{client.left + gap + 4, client.top + gap + 4, client.right - gap - 4,
                               stripTop - inset - 5};
        return;
    }
    const int stripWidth = out.m_nWidest + 4;
    // Vertical tabs still leave a band of the strip's height along the bottom, and the content
    // ends above it.
    const int contentBottom = client.bottom - inset - out.m_nStripHeight - 4;
    if ((in.m_dwStyle & kTabStyleRight) == 0) {
        out.m_rcStrip = RECT{client.left, client.top, client.left + stripWidth, stripTop};
        out.m_rcContent = RECT{out.m_rcStrip.right + gap, client.top + gap + 4, client.right - gap - 4, contentBottom};
    } else {
        out.m_rcStrip = RECT{client.right - stripWidth, client.top, client.right, stripTop};
        out.m_rcContent = RECT{client.left + gap + 4, client.top + gap + 4, out.m_rcStrip.left - gap, contentBottom};
    }
}

}  // namespace

CNBTabLayout CNBLayoutTabs(const CNBTabLayoutIn& in)
{
    CNBTabLayout out;
    const int count = static_cast<int>(in.m_tabs.size());
    const DWORD style = in.m_dwStyle;
    out.m_nSpace = (in.m_rcClient.right - in.m_rcClient.left) - 80;
    out.m_tabs.resize(in.m_tabs.size());
    // The caller's first tab may be out of date after tabs were removed, so it is brought back
    // into range.
    out.m_nFirstVisible = count > 0 ? std::clamp(in.m_nFirstVisible, 0, count - 1) : 0;
    out.m_nVisibleCount = count - out.m_nFirstVisible;
    bool overflow = false;

    if (count > 1 || (count == 1 && (style & kTabStyleOneTab) != 0)) {
        int tallest = 0;
        for (const CNBTabMeasure& tab : in.m_tabs)
            tallest = std::max({tallest, tab.m_nIconHeight, tab.m_nPictureHeight});
        // An icon or picture gets 2 more than its height, but the font sets the minimum: icon 16
        // and font 14 give 18, and a flat strip is then 27 high.
        out.m_nTabHeight = tallest > 0 ? std::max(in.m_nFontHeight, tallest + 2) : in.m_nFontHeight;
        out.m_nStripHeight = out.m_nTabHeight + ((style & kTabStyle3D) != 0 ? 7 : 9);
        // The scroll buttons placed below end 27 under the strip's top, so the strip has to be at
        // least that high.
        if ((style & kTabStyleScroll) != 0)
            out.m_nStripHeight = std::max(out.m_nStripHeight, 27);
        for (int i = 0; i < count; ++i) {
            const CNBTabMeasure& tab = in.m_tabs[i];
            CNBTabSize& size = out.m_tabs[i];
            size.m_nWidth = tab.m_nTextWidth + tab.m_nIconWidth + tab.m_nPictureWidth + 18;
            size.m_nHeight = out.m_nTabHeight + 7;
            out.m_nWidest = std::max(out.m_nWidest, size.m_nWidth);
            // The sum is of the measured widths: Narrow and the widening of vertical tabs change
            // the tabs but not this value, which later steps read.
            out.m_nSum += size.m_nWidth;
        }
        if (Vertical(style)) {
            // Vertical tabs do not scroll: the run covers all of them, and they share the widest
            // width so that their edges line up.
            out.m_nFirstVisible = 0;
            out.m_nVisibleCount = count;
            for (CNBTabSize& size : out.m_tabs)
                size.m_nWidth = out.m_nWidest;
            if ((style & kTabStyleStatusBar) == 0)
                out.m_nStripHeight = 5;
        } else {
            if ((style & kTabStyleNarrow) != 0 && out.m_nSum > out.m_nSpace)
                Narrow(out.m_tabs, out.m_nSpace);
            if ((style & (kTabStyleNarrow | kTabStyleScroll)) == (kTabStyleNarrow | kTabStyleScroll))
                out.m_nFirstVisible = 0;
            if ((style & kTabStyleScroll) != 0) {
                overflow = out.m_nSum > out.m_nSpace;
                if (overflow) {
                    // The 40 taken off equals the two 20-wide buttons. A client 400 wide has a
                    // space of 320; three tabs of 120 sum to 360 and overflow, and in the
                    // remaining 280 two of them fit.
                    out.m_nVisibleCount = FitFrom(out.m_tabs, out.m_nFirstVisible, out.m_nSpace - 40);
                } else {
                    // Once everything fits there are no buttons to scroll back with, so the run
                    // starts again at the first tab.
                    out.m_nFirstVisible = 0;
                    out.m_nVisibleCount = count;
                }
            } else {
                out.m_nVisibleCount = count - out.m_nFirstVisible;
            }
        }
    }
    if (count == 0)
        out.m_nStripHeight = 4;

    PlaceRects(in, out);
    KeepOrdered(out.m_rcContent);
    const RECT& client = in.m_rcClient;
    const int stripTop = client.bottom - out.m_nStripHeight;
    if (overflow) {
        out.m_bButtons = TRUE;
        out.m_rcNext = RECT{client.right - 24, stripTop + 2, client.right - 4, stripTop + 27};
        out.m_rcPrev = RECT{client.right - 44, stripTop + 2, client.right - 24, stripTop + 27};
        out.m_bPrevEnabled = out.m_nFirstVisible > 0;
        out.m_bNextEnabled = out.m_nFirstVisible + out.m_nVisibleCount < count;
    }
    if ((style & kTabStyleStatusBar) != 0) {
        out.m_rcStatusBar = RECT{std::min(out.m_nSum, out.m_nSpace) + 20, stripTop + 2, client.right - 4,
                                 client.bottom - 2};
        // Centres an 18-high band in the strip: a height of 27 gives top 4 and bottom 18. The left
        // edge is 0 because x counts from the status bar's own left edge.
        const int top = (out.m_nStripHeight - 18) / 2;
        out.m_rcProgress = RECT{0, top, out.m_rcStatusBar.right - out.m_rcStatusBar.left, top + 14};
    }
    return out;
}

bool CNBTabRect(const CNBTabLayout& layout, DWORD style, int index, RECT* out)
{
    const int first = layout.m_nFirstVisible;
    // A tab outside the visible run has no rectangle, and out is left untouched.
    if (index < first || index >= first + layout.m_nVisibleCount || index >= static_cast<int>(layout.m_tabs.size()))
        return false;
    const bool vertical = Vertical(style);
    int at = (vertical ? layout.m_rcStrip.top : layout.m_rcStrip.left) + kTabFirstOffset;
    // Only visible tabs before this one take up room. With widths 60, 80 and 70 and first visible
    // 1, tab 2 starts 80 after the first offset.
    for (int i = first; i < index; ++i)
        at += vertical ? layout.m_tabs[i].m_nHeight : layout.m_tabs[i].m_nWidth;
    const CNBTabSize& tab = layout.m_tabs[index];
    if (vertical)
        *out = RECT{layout.m_rcStrip.left, at, layout.m_rcStrip.left + tab.m_nWidth, at + tab.m_nHeight};
    else
        *out = RECT{at, layout.m_rcStrip.top, at + tab.m_nWidth, layout.m_rcStrip.top + tab.m_nHeight};
    return true;
}

int CNBHitTestTabs(const CNBTabLayout& layout, DWORD style, POINT point, RECT* out)
{
    const RECT& strip = layout.m_rcStrip;
    // The strip is tested first because a tab's rectangle can reach past its end, and the part
    // outside must not count as a hit.
    if (point.x < strip.left || point.x >= strip.right || point.y < strip.top || point.y >= strip.bottom)
        return -1;
    for (int i = layout.m_nFirstVisible; i < layout.m_nFirstVisible + layout.m_nVisibleCount; ++i) {
        RECT rect;
        if (!CNBTabRect(layout, style, i, &rect))
            break;
        // Right and bottom edges are excluded, so a point on the border between two tabs belongs
        // to just one of them.
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
            if (out != nullptr)
                *out = rect;
            return i;
        }
    }
    return -1;
}
