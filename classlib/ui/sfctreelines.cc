/*
 * Measures the wrapped text of tree items and does the arithmetic of a horizontal scroll bar.
 * Update decides whether a new pass is needed and starts Measure, which walks down from one item,
 * stores a line count on each item it visits and gathers the widest right edge in m_widest.
 * SetHScroll and OnScroll work only on the SfcScrollBar they are given.
 */
#include "classlib/ui/sfctreelines.h"

#include <algorithm>
#include <memory>

#include "classlib/services/htmlentities.h"
#include "platform/win/codepage.h"

std::u16string ClSfcTreeLines::DisplayText(const char* text, bool htmlEncoded)
{
    if (text == nullptr)
        return std::u16string();
    if (!htmlEncoded)
        return AnsiToUtf16(text);
    // The decoder's array passes to the unique_ptr, which frees it with delete[] after the copy; a
    // null result becomes an empty string.
    std::unique_ptr<WCHAR[]> decoded(SfcHtmlDecodeToWide(text));
    return decoded != nullptr ? std::u16string(decoded.get()) : std::u16string();
}

int ClSfcTreeLines::LineCount(int measuredHeight, int lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    return (measuredHeight - 1) / lineHeight + 1;
}

bool ClSfcTreeLines::Update(ISfcTreeLinesItems& items, ISfcTextMeasurer& measurer, HTREEITEM item, int textLeft,
                            int clientWidth, int lineHeight, int indent, bool force)
{
    RECT rect{textLeft + kTextGap, 0, textLeft + kTextGap + clientWidth, 0x7FFF};
    if (!force) {
        m_widest = 0;
        // Only the left edge and the width are compared, so a caller that changed the texts, the
        // line height or the indent must pass force.
        if (rect.left == m_left && clientWidth == m_width)
            return false;
    }
    Measure(items, measurer, item, &rect, lineHeight, indent);
    // Measure undoes each indent it adds, so rect.left is again the starting item's edge here.
    m_left = rect.left;
    m_width = clientWidth;
    return true;
}

void ClSfcTreeLines::Measure(ISfcTreeLinesItems& items, ISfcTextMeasurer& measurer, HTREEITEM item, RECT* rect,
                             int lineHeight, int indent)
{
    char text[kTextSize] = {};
    items.GetItemText(item, text, kTextSize);
    text[kTextSize - 1] = 0;
    const RECT measured = measurer.Measure(DisplayText(text, m_htmlEncoded), *rect);
    items.SetItemIntegral(item, LineCount(measured.bottom - measured.top, lineHeight));
    // One empty measurement sets m_widest to -1, and the test below keeps it there for the items
    // that follow.
    if (measured.right <= measured.left || measured.bottom <= measured.top)
        m_widest = -1;
    else if (m_widest != -1)
        m_widest = std::max<int>(m_widest, measured.right);

    HTREEITEM child = items.GetChildItem(item);
    // A first child whose data is -1 ends the descent: neither it nor its siblings are measured.
    if (child == nullptr || items.GetItemData(child) == static_cast<DWORD_PTR>(-1))
        return;
    // Only the left edge moves, so deeper items get a narrower box: from a width of 300 with an
    // indent of 20, children have 280 and grandchildren 260.
    rect->left += indent;
    for (; child != nullptr; child = items.GetNextSiblingItem(child))
        Measure(items, measurer, child, rect, lineHeight, indent);
    rect->left -= indent;
}

bool ClSfcTreeLines::SetHScroll(int widest, int width, SfcScrollBar* bar)
{
    if (bar->m_max == widest && bar->m_page == width)
        return false;
    // A width of 0, or the -1 that Measure leaves, changes nothing in the bar.
    if (widest <= 0)
        return false;
    bar->m_min = 0;
    bar->m_max = widest;
    bar->m_page = width;
    // Keeps the position within the new range: with widest 500 and width 200, a position of 400
    // becomes 300. When everything fits, it becomes 0.
    bar->m_pos = std::max(0, std::min(bar->m_pos, widest - width));
    bar->m_shown = width < widest;
    return true;
}

bool ClSfcTreeLines::OnScroll(UINT code, int step, SfcScrollBar* bar, int* moved)
{
    int pos = bar->m_pos;
    switch (code) {
    case SB_LINELEFT:
        pos -= step;
        break;
    case SB_LINERIGHT:
        pos += step;
        break;
    case SB_PAGELEFT:
        pos -= bar->m_page;
        break;
    case SB_PAGERIGHT:
        pos += bar->m_page;
        break;
    case SB_THUMBTRACK:
        pos = bar->m_trackPos;
        break;
    case SB_LEFT:
        pos = bar->m_min;
        break;
    case SB_RIGHT:
        pos = bar->m_max;
        break;
    default:
        if (moved != nullptr)
            *moved = 0;
        return false;
    }
    // The last position is one page before the maximum: with range 0 to 500 and page 200, a page
    // right from 250 aims at 450, stops at 300 and reports a move of 50. When the page exceeds the
    // range, the outer max gives the minimum.
    pos = std::max(bar->m_min, std::min(pos, bar->m_max - bar->m_page));
    if (moved != nullptr)
        *moved = pos - bar->m_pos;
    bar->m_pos = pos;
    return true;
}
