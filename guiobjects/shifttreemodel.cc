/*
 * Keeps the rows, measures them, and works out from the top row what is in view, what lies under a
 * point and where the scroll bars stand. Row positions are not stored: they come from walking down
 * from m_top and adding up heights, which makes on-demand rows as the walk reaches them. Vertical
 * scroll codes end in SetTopIndex, which settles m_top and m_visible together with the bar.
 * UpdateScrollBars has to run after the rows or the client size change, since GetRowRect and
 * paging down rely on m_visible.
 */
#include "guiobjects/shifttreemodel.h"

#include "guiobjects/shiftinput.h"
#include "guiobjects/shifttreelist.h"

namespace {

// Marks an entry whose row is still to be created; it is only compared, never dereferenced. Null
// could not serve, because GetRow returns null for failure.
CNBShiftRow* NotMade() { return reinterpret_cast<CNBShiftRow*>(~uintptr_t{0}); }

// Narrow windows scroll sideways over at least this much content.
constexpr int kMinContentWidth = 150;

}  // namespace

CNBShiftTreeModel::CNBShiftTreeModel() { CNBShiftTreeList::Live().Add(this); }

CNBShiftTreeModel::~CNBShiftTreeModel() { CNBShiftTreeList::Live().Remove(this); }

// --- Rows

int CNBShiftTreeModel::AddRow(CNBShiftRow* row)
{
    const int index = m_rows.Add(row ? row : NotMade());
    // The array owns the row from here on. When it could not grow, the row is deleted at once, so
    // a caller that gets -1 must not touch its pointer again.
    if (index < 0)
        delete row;
    else if (row)
        row->m_index = index;
    return index;
}

CNBShiftRow* CNBShiftTreeModel::GetRow(int index, bool create)
{
    if (index < 0 || index >= m_rows.GetCount())
        return nullptr;
    CNBShiftRow* row = m_rows.GetAt(index);
    if (row != NotMade())
        return row;
    if (!create)
        return nullptr;
    // If CreateRow gives nothing, the entry keeps its mark and the next call with create set tries
    // again.
    row = CreateRow(index);
    if (!row)
        return nullptr;
    row->m_index = index;
    m_rows.SetAt(index, row);
    return row;
}

bool CNBShiftTreeModel::IsValidRow(const CNBShiftRow* row) const
{
    // The row's own m_index leads back to its entry, so no search is needed; the pointer must
    // still be readable, because m_index is read through it.
    return row && row != NotMade() && m_rows.GetAt(row->m_index) == row;
}

void CNBShiftTreeModel::DeleteAllRows()
{
    // m_currentRow points into the array, so it has to be cleared along with the rows. The scroll
    // bars keep their old range until UpdateScrollBars runs.
    m_rows.RemoveAll();
    m_top = 0;
    m_visible = 0;
    m_focusMark = -1;
    m_current = 0;
    m_currentRow = nullptr;
    m_anchor = 0;
    m_levels = 1;
}

void CNBShiftTreeModel::ResetHeights()
{
    for (int i = 0; i < m_rows.GetCount(); ++i) {
        // Passing false keeps this loop from creating on-demand rows just to reset them.
        if (CNBShiftRow* row = GetRow(i, false))
            row->m_height = -1;
    }
}

int CNBShiftTreeModel::MeasureRow(CNBShiftRow& row, int availableWidth)
{
    // A cached height is returned whatever availableWidth is, so a change of width takes effect
    // only after ResetHeights.
    if (row.m_height != -1)
        return row.m_height;
    const CNBRowLayout layout = Layout({0, 0, availableWidth - 4, 0}, row);
    return MeasureShiftRow(HostMeasurer(), row, layout.m_text.right - layout.m_text.left);
}

// --- Geometry

void CNBShiftTreeModel::SetImageSizes(const SIZE* icon, const SIZE* state)
{
    m_iconSize = icon ? *icon : SIZE{32, 32};
    m_stateSize = state ? *state : SIZE{0, 0};
}

CNBRowLayout CNBShiftTreeModel::Layout(const RECT& rc, const CNBShiftRow& row) const
{
    return ShiftRowLayout(rc, m_stateSize, m_iconSize, row);
}

int CNBShiftTreeModel::RowAtPoint(POINT pt, RECT* rect)
{
    const SIZE client = HostClientSize();
    LONG y = kShiftMargin;
    // A null row past the last index ends the walk, so a point below the rows gives -1, as does
    // one above the top margin, for which the loop never starts.
    for (int i = m_top; y <= pt.y; ++i) {
        CNBShiftRow* row = GetRow(i, true);
        if (!row)
            return -1;
        const LONG bottom = y + MeasureRow(*row, AvailableWidth(i));
        if (pt.y >= y && pt.y < bottom) {
            const LONG left = RowLeft(i);
            if (pt.x < left || pt.x > client.cx)
                return -1;
            if (rect)
                *rect = {left, y, client.cx, bottom};
            return i;
        }
        y = bottom;
    }
    return -1;
}

int CNBShiftTreeModel::HitTest(POINT pt, int* index)
{
    RECT rc;
    const int found = RowAtPoint(pt, &rc);
    if (index)
        *index = found;
    if (found < 0)
        return kShiftHitNothing;
    // RowAtPoint has already made this row, so it is found without create.
    const CNBRowLayout layout = Layout(rc, *GetRow(found, false));
    if ((layout.m_parts & kShiftPartState) && ShiftPtInRect(layout.m_state, pt))
        return kShiftHitState;
    if ((layout.m_parts & kShiftPartIcon) && ShiftPtInRect(layout.m_icon, pt))
        return kShiftHitIcon;
    if ((layout.m_parts & kShiftPartCaption) && ShiftPtInRect(layout.m_caption, pt))
        return kShiftHitCaption;
    if ((layout.m_parts & kShiftPartText) && ShiftPtInRect(layout.m_text, pt))
        return kShiftHitText;
    // The first 8 pixels below the top, both ends included, belong to the upper mark: with top at
    // 100, y 108 is still upper and 109 is lower.
    if (ShiftPtInRect(layout.m_marks, pt))
        return pt.y <= layout.m_marks.top + 8 ? kShiftHitUpperMark : kShiftHitLowerMark;
    return kShiftHitNothing;
}

bool CNBShiftTreeModel::GetRowRect(int index, RECT* rect)
{
    // The index m_top + m_visible is let through on purpose: it is the row cut off by the bottom
    // edge, which still needs repainting.
    if (index < m_top || index > m_top + m_visible)
        return false;
    const SIZE client = HostClientSize();
    LONG y = kShiftMargin;
    for (int i = m_top; i <= index; ++i) {
        CNBShiftRow* row = GetRow(i, true);
        if (!row)
            return false;
        const LONG bottom = y + MeasureRow(*row, AvailableWidth(i));
        if (i == index) {
            *rect = {RowLeft(i), y, client.cx, bottom};
            return true;
        }
        y = bottom;
    }
    return false;
}

std::vector<CNBPaintRow> CNBShiftTreeModel::GetPaintRows()
{
    std::vector<CNBPaintRow> rows;
    const SIZE client = HostClientSize();
    const bool focus = HostHasFocus();
    LONG y = kShiftMargin;
    for (int i = m_top; client.cy > kShiftMargin && y < client.cy; ++i) {
        CNBShiftRow* row = GetRow(i, true);
        if (!row)
            break;
        const LONG left = RowLeft(i);
        const LONG bottom = y + MeasureRow(*row, client.cx - left);
        unsigned state = 0;
        // The focus bit (4) has three independent sources; the current row has it only while the
        // window has the focus, the focus mark and the drop target without it.
        if (i == m_focusMark || (focus && row == m_currentRow) || i == m_dropHighlight)
            state |= 4;
        if (row->IsSelected())
            state |= 2;
        rows.push_back({i, {left, y, client.cx, bottom}, state});
        y = bottom;
    }
    return rows;
}

// --- Visibility

int CNBShiftTreeModel::CountFrom(int first, int step, bool* allFit)
{
    const SIZE client = HostClientSize();
    const int count = m_rows.GetCount();
    bool all = true;
    int counted = 0;
    LONG y = kShiftMargin;
    if (count == 0 || client.cx <= 0 || client.cy <= 0) {
        all = count == 0;
    } else {
        int i = first;
        for (; i >= 0 && i < count && y < client.cy; i += step) {
            CNBShiftRow* row = GetRow(i, true);
            if (!row)
                break;
            y += MeasureRow(*row, AvailableWidth(i));
            ++counted;
        }
        const bool ranOut = i < 0 || i >= count;
        // Everything fits only if the walk passed the end of the list in its direction and the
        // last height stayed inside the client area.
        all = ranOut && y <= client.cy;
        // The row that crosses the bottom edge is not counted, unless it is the only one. With 50
        // pixels below the margin and rows of 20, three rows are walked and 2 counted; a single
        // row of 80 still counts as 1, so paging can move on.
        if (counted > 1 && y > client.cy)
            --counted;
    }
    if (allFit)
        *allFit = all;
    return counted;
}

int CNBShiftTreeModel::CountRowsThatFit(CNBFitFrom from, bool* allFit)
{
    int counted = 0;
    switch (from) {
    case CNBFitFrom::kTopForwards:
        // Only this way of counting updates m_visible; the others leave it alone and can be used
        // as plain queries.
        counted = CountFrom(m_top, 1, allFit);
        m_visible = counted;
        break;
    case CNBFitFrom::kLastBackwards:
        counted = CountFrom(m_rows.GetCount() - 1, -1, allFit);
        break;
    case CNBFitFrom::kTopBackwards:
        counted = CountFrom(m_top, -1, allFit);
        break;
    case CNBFitFrom::kFirstForwards:
        counted = CountFrom(0, 1, allFit);
        break;
    }
    return counted;
}

bool CNBShiftTreeModel::SetTopIndex(int index, bool redraw)
{
    if (index < 0 || index >= m_rows.GetCount())
        return false;
    bool allFit = false;
    const int fromEnd = CountRowsThatFit(CNBFitFrom::kLastBackwards, &allFit);
    // The top is held back so that the last page stays full: with 10 rows of which the last 4 fit,
    // asking for 8 gives 6. When all rows fit, the top is 0.
    int top = allFit ? 0 : std::min(index, m_rows.GetCount() - fromEnd);
    m_top = top;
    CountRowsThatFit(CNBFitFrom::kTopForwards, nullptr);
    // The bar's position read back is the top.
    CNBScrollBar bar = m_vBar;
    bar.m_pos = top;
    SetBar(1, bar, redraw);
    // SetBar may have clamped the position, for instance to 0 while the bar has no range;
    // m_visible then has to be counted again for the top really in use.
    m_top = m_vBar.m_pos;
    if (m_top != top)
        CountRowsThatFit(CNBFitFrom::kTopForwards, nullptr);
    return true;
}

void CNBShiftTreeModel::EnsureVisible(int index)
{
    if (index < 0 || index >= m_rows.GetCount() || IsFullyVisible(index))
        return;
    if (index < m_top) {
        SetTopIndex(index, true);
    } else {
        // Counts upwards from the wanted row to make it the last one in view: for index 9 with 4
        // rows fitting, the top becomes 6.
        const int fit = CountFrom(index, -1, nullptr);
        SetTopIndex(std::max(index - fit + 1, 0), true);
    }
    HostInvalidate(nullptr);
}

void CNBShiftTreeModel::InvalidateRow(int index)
{
    RECT rc;
    if (GetRowRect(index, &rc))
        HostInvalidate(&rc);
}

// --- Scroll bars

void CNBShiftTreeModel::SetBar(int bar, const CNBScrollBar& state, bool redraw)
{
    CNBScrollBar& mine = bar == 1 ? m_vBar : m_hBar;
    mine = state;
    // The page is clamped before the position, because Limit depends on it: with a range of 0 to
    // 10 and a page of 5, the largest position is 6.
    mine.m_page = std::clamp(mine.m_page, 0, std::max(mine.m_max - mine.m_min + 1, 0));
    mine.m_pos = std::clamp(mine.m_pos, mine.m_min, mine.Limit());
    HostSetScrollBar(bar, mine, redraw);
}

void CNBShiftTreeModel::UpdateScrollBars(bool redraw)
{
    // A horizontal bar that appears or goes changes the client height, so the vertical bar is
    // worked out once more. There is no third pass, so the two bars cannot keep switching each
    // other.
    if (UpdateScrollBarsOnce(redraw))
        UpdateScrollBarsOnce(redraw);
    CountRowsThatFit(CNBFitFrom::kTopForwards, nullptr);
}

bool CNBShiftTreeModel::ClientSizeChanged()
{
    const SIZE client = HostClientSize();
    return client.cx != m_lastWidth || client.cy != m_lastHeight;
}

bool CNBShiftTreeModel::UpdateScrollBarsOnce(bool redraw)
{
    SIZE client = HostClientSize();
    if (client.cx != m_lastWidth) {
        ResetHeights();
        m_lastWidth = client.cx;
    }
    m_lastHeight = client.cy;

    const int count = m_rows.GetCount();
    bool allFit = false;
    const int fromEnd = CountRowsThatFit(CNBFitFrom::kLastBackwards, &allFit);
    if (!allFit && count > 1) {
        const bool wasShown = m_vBar.IsShown();
        // The page is one more than the rows that fit because the maximum is count, not count - 1;
        // that makes the bar's limit count - fromEnd, the same last top SetTopIndex allows. A bar
        // that was hidden starts at 0.
        SetBar(1, {0, count, fromEnd + 1, wasShown ? m_top : 0}, redraw);
        m_top = m_vBar.m_pos;
    } else if (!allFit) {
        if (m_vBar.IsShown()) {
            CNBScrollBar bar = m_vBar;
            bar.m_page = fromEnd + 1;
            SetBar(1, bar, redraw);
        }
    } else {
        if (m_vBar.IsShown())
            SetBar(1, {}, redraw);
        m_top = 0;
    }

    // Showing or hiding the vertical bar can change the client width, so it is read again and
    // heights measured for the old width are dropped.
    client = HostClientSize();
    if (client.cx != m_lastWidth) {
        ResetHeights();
        if (client.cx > m_lastWidth) {
            const RECT exposed = {m_lastWidth - 2, 0, client.cx, client.cy};
            HostInvalidate(&exposed);
        }
        m_lastWidth = client.cx;
    }

    const bool hadHorz = m_hBar.IsShown();
    if (client.cx < kMinContentWidth) {
        // For a client 100 wide the page is 100 and the largest offset 150 - 99 = 51.
        SetBar(0, {0, kMinContentWidth, static_cast<int>(client.cx), 0}, redraw);
        m_hOffset = 0;
    } else {
        if (hadHorz)
            SetBar(0, {}, redraw);
        if (m_hOffset != 0) {
            m_hOffset = 0;
            HostInvalidate(nullptr);
        }
    }
    return hadHorz != m_hBar.IsShown();
}

// --- Scrolling

void CNBShiftTreeModel::ScrollToTop(int top)
{
    if (top == m_top)
        return;
    if (SetTopIndex(top, true)) {
        HostInvalidate(nullptr);
        HostUpdateWindow();
    }
}

void CNBShiftTreeModel::OnVScroll(UINT code, int trackPos)
{
    const int range = m_vBar.m_max;
    int top = m_top;
    switch (code) {
    case SB_LINEUP:
        top = std::max(m_top - 1, 0);
        break;
    case SB_LINEDOWN:
        // While the vertical bar is hidden range is 0, so this asks for -1, which SetTopIndex
        // refuses.
        top = std::min(m_top + 1, range - 1);
        break;
    case SB_PAGEUP: {
        const int fit = CountRowsThatFit(CNBFitFrom::kTopBackwards, nullptr);
        // One row is kept from the old view: from top 10 with 4 rows fitting upwards, the new top
        // is 7 and row 10 is now the last in view. At least one row is always moved.
        top = std::max(m_top - (fit > 1 ? fit - 1 : 1), 0);
        break;
    }
    case SB_PAGEDOWN:
        top = m_top + (m_visible > 1 ? m_visible - 1 : 1);
        break;
    case SB_THUMBTRACK:
        top = trackPos;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        // SetTopIndex pulls this back from the last row to the start of the last full page.
        top = range - 1;
        break;
    default:
        return;
    }
    ScrollToTop(top);
}

void CNBShiftTreeModel::OnHScroll(UINT code, int trackPos)
{
    const int pos = m_hBar.m_pos;
    const int limit = m_hBar.m_max - m_hBar.m_page + 1;
    int next = pos;
    switch (code) {
    case SB_LINELEFT:
        next = pos <= 4 ? 0 : pos - 5;
        break;
    case SB_LINERIGHT:
        next = std::min(pos + 5, limit);
        break;
    case SB_PAGELEFT:
        next = std::max(pos - m_hBar.m_page, 0);
        break;
    case SB_PAGERIGHT:
        next = std::min(pos + m_hBar.m_page, limit);
        break;
    case SB_THUMBTRACK:
        next = trackPos;
        break;
    case SB_LEFT:
        next = 0;
        break;
    case SB_RIGHT:
        next = limit;
        break;
    default:
        return;
    }
    if (next == pos)
        return;
    CNBScrollBar bar = m_hBar;
    bar.m_pos = next;
    SetBar(0, bar, true);
    // The offset is taken from the clamped position, not from next, so the rows and the bar agree.
    m_hOffset = m_hBar.m_pos;
    HostInvalidate(nullptr);
}

void CNBShiftTreeModel::OnMouseWheel(UINT keyFlags, int delta)
{
    if (delta == 0)
        return;
    // Only the sign of delta counts: each message moves one line, or one page with the middle
    // button held, however large the delta.
    const bool page = (keyFlags & MK_MBUTTON) != 0;
    if (delta > 0)
        OnVScroll(page ? SB_PAGEUP : SB_LINEUP, 0);
    else
        OnVScroll(page ? SB_PAGEDOWN : SB_LINEDOWN, 0);
}
