// The shift tree's selection, keyboard, mouse and focus rules.
#include "guiobjects/shiftinput.h"
#include "guiobjects/shifttreemodel.h"
#include "platform/win/timeapi.h"

namespace {

// When the first move with the left button held came (any shift tree of
// the process), or -1 while no move is being timed.
int64_t g_dragTick = -1;

constexpr DWORD kDragDelay = 200;
constexpr UINT kRenameDelay = 1000;

}  // namespace

// Changes only the bits in mask: flags 6 with value 0 and mask 2 become 4. It does not repaint, so
// callers invalidate the row themselves. Returns 0 when there is no such row.
int CNBShiftTreeModel::SetRowState(int index, uint32_t value, uint32_t mask)
{
    CNBShiftRow* row = GetRow(index, false);
    if (!row)
        return 0;
    row->m_flags = (row->m_flags & ~mask) | (value & mask);
    return 1;
}

void CNBShiftTreeModel::SetRowSelected(int index, bool selected)
{
    SetRowState(index, selected ? kShiftRowSelected : 0, kShiftRowSelected);
}

// A negative from means the whole list. Otherwise the two ends may come in either order and are
// clipped to the list, so 5 and 2 cover rows 2 to 5. Only rows whose selection changes are
// invalidated.
void CNBShiftTreeModel::SelectRange(int mode, int from, int to)
{
    const int count = m_rows.GetCount();
    int first = 0;
    int last = count - 1;
    if (from >= 0) {
        first = std::max(std::min(from, to), 0);
        last = std::min(std::max(from, to), count - 1);
    }
    for (int i = first; i <= last; ++i) {
        const CNBShiftRow* row = GetRow(i, false);
        if (!row)
            continue;
        const bool was = row->IsSelected();
        const bool now = mode == kShiftSelect || (mode == kShiftInvert && !was);
        SetRowSelected(i, now);
        if (was != now)
            InvalidateRow(i);
    }
}

int CNBShiftTreeModel::NextSelected(int index) const
{
    // Passing -1 starts at the first row, and passing each result back in walks the selection
    // until -2 comes.
    for (int i = std::max(index + 1, 0); i < m_rows.GetCount(); ++i) {
        const CNBShiftRow* row = m_rows.GetAt(i);
        if (IsValidRow(row) && row->IsSelected())
            return i;
    }
    return -2;
}

bool CNBShiftTreeModel::OnCommand(UINT id)
{
    if (id != ID_EDIT_SELECT_ALL && id != ID_INVERT_MARKS)
        return false;
    // With the anchor set, the next release of the left button without Shift or Ctrl reduces the
    // selection to the current row.
    m_anchor = m_current;
    SelectRange(id == ID_EDIT_SELECT_ALL ? kShiftSelect : kShiftInvert, -1, -1);
    return true;
}

// Makes row the current one and adjusts the selection by the modifier keys held. An m_anchor of -1
// means a plain single selection; otherwise it is the fixed end of a Shift range. Returns 0 for an
// invalid row or when nothing had to change.
int CNBShiftTreeModel::SelectRow(CNBShiftRow* row)
{
    if (!IsValidRow(row))
        return 0;
    const bool shift = HostKeyHeld(VK_SHIFT);
    const bool ctrl = HostKeyHeld(VK_CONTROL);
    if (shift || ctrl) {
        if (m_anchor == -1)
            m_anchor = m_current;
    } else if (!row->IsSelected()) {
        // Only an unselected row clears the rest. A plain press on a selected row keeps a multiple
        // selection, so that it can be dragged; OnLButtonUp reduces it if no drag came.
        m_anchor = -1;
        SelectRange(kShiftDeselect, -1, -1);
    }

    const int previous = m_current;
    // The index alone is not enough, as another row may now stand at it.
    const bool wasCurrent = previous == row->m_index && m_currentRow == row;
    m_current = row->m_index;
    m_currentRow = row;
    if (HostHasFocus())
        m_focusMark = m_current;

    // With anchor 2 and the current row going from 5 to 3, Shift alone leaves rows 2 to 3
    // selected, while Shift with Ctrl keeps 2 to 5 and whatever was selected elsewhere.
    if (shift) {
        if (ctrl)
            SelectRange(kShiftSelect, m_anchor, previous);
        else
            SelectRange(kShiftDeselect, -1, -1);
        SelectRange(kShiftSelect, m_anchor, m_current);
    } else if (ctrl) {
        // Only a click toggles the row; Ctrl with an arrow key moves the current row and leaves
        // the selection alone.
        if (HostKeyHeld(VK_LBUTTON))
            SetRowSelected(m_current, !row->IsSelected());
    } else if (m_anchor == -1) {
        if (wasCurrent && row->IsSelected())
            return 0;
        SetRowSelected(previous, false);
        SetRowSelected(m_current, true);
    }

    InvalidateRow(previous);
    InvalidateRow(m_current);
    EnsureVisible(m_current);
    HostUpdateWindow();
    return 1;
}

void CNBShiftTreeModel::SelectIndex(int index)
{
    if (CNBShiftRow* row = GetRow(index, true))
        SelectRow(row);
}

void CNBShiftTreeModel::OnKeyDown(UINT vk, UINT flags)
{
    // Shift and Ctrl together make the vertical movement keys scroll without changing the current
    // row.
    const bool scrollOnly = HostKeyHeld(VK_SHIFT) && HostKeyHeld(VK_CONTROL);
    const int last = m_rows.GetCount() - 1;
    switch (vk) {
    case VK_RETURN:
    case VK_SPACE:
        OpenItem(0, POINT{0, 0});
        break;
    case VK_UP:
        if (scrollOnly)
            OnVScroll(SB_LINEUP, 0);
        else if (m_current > 0)
            SelectIndex(m_current - 1);
        break;
    case VK_DOWN:
        if (scrollOnly)
            OnVScroll(SB_LINEDOWN, 0);
        else
            SelectIndex(m_current + 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (scrollOnly) {
            OnVScroll(vk == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        } else {
            // Redrawing is held back so that the scroll and the new selection appear in one
            // repaint.
            OnSetRedraw(false, false);
            OnVScroll(vk == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
            // Must follow the scroll, which sets the new m_top. With m_top 10 and 6 visible rows,
            // Page Down selects row 15.
            SelectIndex(vk == VK_PRIOR ? m_top : m_top + std::max(m_visible - 1, 0));
            OnSetRedraw(true, true);
        }
        break;
    case VK_HOME:
    case VK_END:
        if (scrollOnly)
            OnVScroll(vk == VK_HOME ? SB_TOP : SB_BOTTOM, 0);
        else
            SelectIndex(vk == VK_HOME ? 0 : last);
        OnHScroll(vk == VK_HOME ? SB_LEFT : SB_RIGHT, 0);
        break;
    case VK_LEFT:
        OnHScroll(SB_LINELEFT, 0);
        break;
    case VK_RIGHT:
        OnHScroll(SB_LINERIGHT, 0);
        break;
    case VK_F3:
        HostCommand(ID_FIND_TEXT);
        break;
    default:
        if (vk == 'F' && HostKeyHeld(VK_CONTROL))
            HostCommand(ID_FIND_TEXT);
        else
            HostNotifyKeyDown(vk, flags);
        break;
    }
}

bool CNBShiftTreeModel::OnLButtonDown(UINT keyFlags, POINT pt)
{
    // Read before SelectRow changes it, since only a press on the row that was already current may
    // start a rename.
    const int before = m_currentRow ? m_current : -1;
    int index = -1;
    const int hit = HitTest(pt, &index);
    if (index >= 0)
        SelectRow(GetRow(index, true));
    m_mouseState = kShiftMousePressed;
    if (hit == kShiftHitIcon || hit == kShiftHitCaption || hit == kShiftHitState || hit == kShiftHitUpperMark)
        OpenItem(keyFlags, pt);
    // The rename waits for the timer. A drag move, a double click, a right click or a focus change
    // sets m_pendingRename to -1 in the meantime and so cancels it.
    if (index >= 0 && index == before) {
        m_pendingRename = index;
        HostSetTimer(kShiftRenameTimer, kRenameDelay);
        return false;
    }
    m_pendingRename = -1;
    return true;
}

// Starts a drag once the button has been held over moves more than 200 ms apart. The first move
// only notes the time, so a press without movement never drags.
void CNBShiftTreeModel::OnMouseMove(UINT keyFlags, POINT pt)
{
    if (!(keyFlags & MK_LBUTTON)) {
        m_mouseState = kShiftMouseIdle;
        g_dragTick = -1;
        return;
    }
    if (m_mouseState != kShiftMousePressed)
        return;
    m_pendingRename = -1;
    const DWORD now = GetTickCount();
    if (g_dragTick == -1) {
        // A 64-bit variable holds the tick so that -1 cannot be mistaken for a real 32-bit value.
        g_dragTick = now;
    } else if (now - static_cast<DWORD>(g_dragTick) > kDragDelay) {
        g_dragTick = -1;
        BeginDrag();
        m_mouseState = kShiftMouseDragging;
    }
}

void CNBShiftTreeModel::OnLButtonUp(UINT keyFlags, POINT pt)
{
    m_mouseState = kShiftMouseIdle;
    // Without an anchor the selection is already single, and with Shift or Ctrl held it has to
    // stay as built.
    if ((keyFlags & (MK_SHIFT | MK_CONTROL)) || m_anchor == -1)
        return;
    m_anchor = -1;
    SelectRange(kShiftDeselect, -1, -1);
    if (m_currentRow) {
        SetRowSelected(m_current, true);
        InvalidateRow(m_current);
    }
}

void CNBShiftTreeModel::OnRButton(UINT keyFlags, POINT pt)
{
    m_pendingRename = -1;
    const int index = RowAtPoint(pt, nullptr);
    // SelectRow keeps a multiple selection when the row clicked is part of it.
    if (index >= 0)
        SelectRow(GetRow(index, true));
}

void CNBShiftTreeModel::OnLButtonDblClk(UINT keyFlags, POINT pt)
{
    m_pendingRename = -1;
    OpenItem(keyFlags, pt);
}

void CNBShiftTreeModel::OnTimer(UINT id)
{
    if (id != kShiftRenameTimer)
        return;
    if (CNBShiftRow* row = GetRow(m_pendingRename, false)) {
        BeginRename(row);
        m_mouseState = kShiftMouseIdle;
    }
    m_pendingRename = -1;
    // The rename timer is stopped at its first tick, whether or not a rename was still pending.
    HostKillTimer(kShiftRenameTimer);
}

void CNBShiftTreeModel::InvalidateVisibleSelected()
{
    // The bound includes one row past m_visible, which reaches a row cut off at the bottom edge.
    for (int i = m_top; i <= m_top + m_visible && i < m_rows.GetCount(); ++i) {
        const CNBShiftRow* row = GetRow(i, false);
        if (row && row->IsSelected())
            InvalidateRow(i);
    }
}

// Gives the focus mark to the current row and selects it; without a current row the top row is
// selected instead.
void CNBShiftTreeModel::OnSetFocus()
{
    m_dropHighlight = -1;
    m_pendingRename = -1;
    if (m_currentRow) {
        m_focusMark = m_current;
        SetRowSelected(m_current, true);
        InvalidateRow(m_current);
        InvalidateVisibleSelected();
    } else {
        m_focusMark = m_top;
        SelectIndex(m_top);
    }
}

void CNBShiftTreeModel::OnKillFocus()
{
    m_dropHighlight = -1;
    m_pendingRename = -1;
    InvalidateVisibleSelected();
    if (m_focusMark != -1) {
        const int mark = m_focusMark;
        // Cleared before the row is invalidated, so that the repaint no longer finds the mark.
        m_focusMark = -1;
        InvalidateRow(mark);
    }
    HostUpdateWindow();
}

void CNBShiftTreeModel::OnSetRedraw(bool redraw, bool repaintNow)
{
    m_redraw = redraw;
    // Turning redraw on without repaintNow only sets the flag and leaves the repaint to the
    // caller.
    if (redraw && repaintNow) {
        HostInvalidate(nullptr);
        HostUpdateWindow();
    }
}
