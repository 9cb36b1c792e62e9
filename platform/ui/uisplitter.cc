/*
 * Divides a window into two panes, side by side or one above the other, with a bar between them
 * that the mouse can drag. CreateStatic fixes the shape, CreateView fills the cells, and
 * RecalcLayout turns the wanted sizes into pane rectangles. PlaceAlong does the arithmetic for
 * both the layout and the bar's hit test, so the two agree. A drag moves only a tracker rectangle;
 * the panes follow when the button is released and StopTracking stores the new ideal size.
 */
#include "platform/ui/uisplitter.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The two panes along the split: positions and sizes, and the bar.
struct SplitPlace {
    int m_pos0 = 0, m_size0 = 0, m_pos1 = 0, m_size1 = 0;
    // Stays false when either pane is hidden, as there is then nothing to drag.
    bool m_bar = false;
    int m_barPos = 0;
};

// Splits total pixels between two panes; a negative ideal size hides a pane. With total 300,
// border 2, gap 4 and a first ideal of 100, room is 292: the first pane is at 2 with size 100, the
// bar at 102, the second pane at 106 with size 192, ending at 298. Apart from its sign, the second
// pane's ideal size plays no part, as it gets what is left.
SplitPlace PlaceAlong(int total, int border, int gap, const CSplitterWnd::CRowColInfo& first,
                      const CSplitterWnd::CRowColInfo& second)
{
    SplitPlace place;
    const int inner = std::max(0, total - 2 * border);
    place.m_pos0 = border;
    if (first.nIdealSize < 0) {  // hidden: neither it nor its bar takes room
        place.m_pos1 = border;
        place.m_size1 = inner;
        return place;
    }
    if (second.nIdealSize < 0) {
        place.m_size0 = inner;
        place.m_pos1 = border + inner;
        return place;
    }
    const int room = std::max(0, inner - gap);
    int size0 = std::min(first.nIdealSize, room);
    // A pane below its minimum collapses to nothing instead of being squeezed.
    if (size0 < first.nMinSize)
        size0 = 0;
    // Checked last, so it overrides the collapse above: with room 40, minimums 30 and 50 and a
    // first ideal of 20, the first size becomes 0 and then 40.
    if (room - size0 < second.nMinSize)
        size0 = room;
    place.m_size0 = size0;
    place.m_bar = true;
    place.m_barPos = border + size0;
    place.m_pos1 = place.m_barPos + gap;
    place.m_size1 = room - size0;
    return place;
}

}  // namespace

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (!((rows == 1 && cols == 2) || (rows == 2 && cols == 1)) || parent == nullptr ||
        parent->GetWxWindow() == nullptr)
        return FALSE;
    m_nRows = rows;
    m_nCols = cols;
    // Filled before the window exists, so a size message during creation finds both entries in
    // place.
    m_pRowInfo.assign(rows, CRowColInfo{});
    m_pColInfo.assign(cols, CRowColInfo{});
    if (!Create(nullptr, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, parent, id)) {
        // With no rows or columns, the range checks of the other methods reject every index.
        m_nRows = m_nCols = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || viewClass == nullptr)
        return FALSE;
    CWnd* view = DYNAMIC_DOWNCAST(CWnd, viewClass->CreateObject());
    if (view == nullptr)
        return FALSE;
    // Only recorded here: the sizes act at the next RecalcLayout, which this method does not call
    // itself.
    m_pColInfo[col].nIdealSize = initialSize.cx;
    m_pRowInfo[row].nIdealSize = initialSize.cy;
    // A view that fails is deleted by its own PostNcDestroy.
    return view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, initialSize.cx, initialSize.cy}, this,
                        IdFromRowCol(row, col), context);
}

// Takes effect at the next RecalcLayout; a row out of range is ignored.
void CSplitterWnd::SetRowInfo(int row, int ideal, int min)
{
    if (row >= 0 && row < m_nRows) {
        m_pRowInfo[row].nIdealSize = ideal;
        m_pRowInfo[row].nMinSize = min;
    }
}

// Gives the size from the last layout, which can differ from the ideal size; a bad row gives
// zeros.
void CSplitterWnd::GetRowInfo(int row, int& cur, int& min) const
{
    const CRowColInfo* info = RowInfo(row);
    cur = info != nullptr ? info->nCurSize : 0;
    min = info != nullptr ? info->nMinSize : 0;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int min)
{
    if (col >= 0 && col < m_nCols) {
        m_pColInfo[col].nIdealSize = ideal;
        m_pColInfo[col].nMinSize = min;
    }
}

void CSplitterWnd::GetColumnInfo(int col, int& cur, int& min) const
{
    const CRowColInfo* info = ColumnInfo(col);
    cur = info != nullptr ? info->nCurSize : 0;
    min = info != nullptr ? info->nMinSize : 0;
}

const CSplitterWnd::CRowColInfo* CSplitterWnd::RowInfo(int row) const
{
    return row >= 0 && row < m_nRows ? &m_pRowInfo[row] : nullptr;
}

const CSplitterWnd::CRowColInfo* CSplitterWnd::ColumnInfo(int col) const
{
    return col >= 0 && col < m_nCols ? &m_pColInfo[col] : nullptr;
}

// Panes are found by child id rather than kept as pointers, so a cell without a window gives null.
CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

// Refreshes the remembered cell from the keyboard focus. When the focus is outside both panes, the
// last remembered cell stands.
CWnd* CSplitterWnd::GetActivePane(int* row, int* col)
{
    // The pane that holds the focus, or holds the window that does.
    if (wxWindow* focus = GetWxWindow() != nullptr ? wxWindow::FindFocus() : nullptr) {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c) {
                CWnd* pane = GetPane(r, c);
                wxWindow* window = pane != nullptr ? pane->GetWxWindow() : nullptr;
                if (window != nullptr && (window == focus || window->IsDescendant(focus))) {
                    m_nActiveRow = r;
                    m_nActiveCol = c;
                }
            }
    }
    if (row != nullptr)
        *row = m_nActiveRow;
    if (col != nullptr)
        *col = m_nActiveCol;
    return m_nActiveRow >= 0 ? GetPane(m_nActiveRow, m_nActiveCol) : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return;
    m_nActiveRow = row;
    m_nActiveCol = col;
    // A given window takes the focus in place of the cell's own pane, for instance a child inside
    // it.
    CWnd* pane = wnd != nullptr ? wnd : GetPane(row, col);
    if (pane != nullptr)
        pane->SetFocus();
}

// Without a window the size comes from m_testClient, so the geometry can be worked out with no
// window at all.
void CSplitterWnd::GetInsideRect(RECT* rect) const
{
    if (GetWxWindow() != nullptr)
        GetClientRect(rect);
    else
        *rect = RECT{0, 0, m_testClient.cx, m_testClient.cy};
}

void CSplitterWnd::TestSetShape(int rows, int cols)
{
    m_nRows = rows;
    m_nCols = cols;
    m_pRowInfo.assign(rows, CRowColInfo{});
    m_pColInfo.assign(cols, CRowColInfo{});
}

// The bar spans the client area's full extent across the split, borders included. The result tells
// whether the bar exists; rect may be filled in even when it is false.
bool CSplitterWnd::BarRect(RECT* rect) const
{
    if (m_nRows * m_nCols != 2)
        return false;
    RECT client;
    GetInsideRect(&client);
    if (SplitsColumns()) {
        const SplitPlace place =
            PlaceAlong(client.right, m_cxBorder, m_cxSplitterGap, m_pColInfo[0], m_pColInfo[1]);
        *rect = RECT{place.m_barPos, client.top, place.m_barPos + m_cxSplitterGap, client.bottom};
        return place.m_bar;
    }
    const SplitPlace place = PlaceAlong(client.bottom, m_cyBorder, m_cySplitterGap, m_pRowInfo[0], m_pRowInfo[1]);
    *rect = RECT{client.left, place.m_barPos, client.right, place.m_barPos + m_cySplitterGap};
    return place.m_bar;
}

void CSplitterWnd::RecalcLayout()
{
    if (m_nRows * m_nCols != 2)
        return;
    RECT client;
    GetInsideRect(&client);
    const bool columns = SplitsColumns();
    // From here on, "along" is the direction the panes share and "across" the one they both fill,
    // so one path serves both shapes.
    std::vector<CRowColInfo>& along = columns ? m_pColInfo : m_pRowInfo;
    std::vector<CRowColInfo>& across = columns ? m_pRowInfo : m_pColInfo;
    const int total = columns ? client.right : client.bottom;
    const int border = columns ? m_cxBorder : m_cyBorder;
    const int width = columns ? client.bottom : client.right;
    const int acrossBorder = columns ? m_cyBorder : m_cxBorder;
    const SplitPlace place =
        PlaceAlong(total, border, columns ? m_cxSplitterGap : m_cySplitterGap, along[0], along[1]);
    // Only nCurSize is written. The ideal size survives a window that is too small, so the first
    // pane can grow back to it later.
    along[0].nCurSize = place.m_size0;
    along[1].nCurSize = place.m_size1;
    across[0].nCurSize = std::max(0, width - 2 * acrossBorder);
    const int pos[2] = {place.m_pos0, place.m_pos1};
    const int size[2] = {place.m_size0, place.m_size1};
    for (int i = 0; i < 2; ++i) {
        CWnd* pane = columns ? GetPane(0, i) : GetPane(i, 0);
        if (pane == nullptr)
            continue;
        // A pane without room is hidden and not moved; it is shown again once a layout gives it a
        // size.
        if (size[i] <= 0) {
            pane->ShowWindow(SW_HIDE);
            continue;
        }
        const RECT rect = columns ? RECT{pos[i], acrossBorder, pos[i] + size[i], width - acrossBorder}
                                  : RECT{acrossBorder, pos[i], width - acrossBorder, pos[i] + size[i]};
        pane->MoveWindow(rect, TRUE);
        // Shows the pane without activating it, so a layout does not pull the activation away.
        pane->ShowWindow(SW_SHOWNA);
    }
    Invalidate(TRUE);
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    wxWindow* window = GetWxWindow();
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(UiColour(GetSysColor(COLOR_BTNFACE))));
    // Fills the whole client area; the bar is simply the part of this background that shows
    // between the panes.
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (m_bTrackerShown) {
        dc.SetBrush(wxBrush(UiColour(GetSysColor(COLOR_BTNSHADOW))));
        dc.DrawRectangle(m_rectTracker.left, m_rectTracker.top, m_rectTracker.right - m_rectTracker.left,
                         m_rectTracker.bottom - m_rectTracker.top);
    }
}

// Flips the tracker between shown and hidden and asks for a repaint of rect; OnPaint does the
// drawing. Calls must therefore come in pairs over a drag.
void CSplitterWnd::OnInvertTracker(const RECT& rect)
{
    m_bTrackerShown = !m_bTrackerShown;
    if (wxWindow* window = GetWxWindow())
        window->RefreshRect(wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), true);
}

void CSplitterWnd::OnLButtonDown(UINT, POINT point)
{
    RECT bar;
    if (m_bTracking || !BarRect(&bar) || point.x < bar.left || point.x >= bar.right || point.y < bar.top ||
        point.y >= bar.bottom)
        return;
    m_bTracking = TRUE;
    m_rectTracker = bar;
    // Where in the bar it was grabbed: a press at 105 on a bar starting at 102 gives 3, so a move
    // to 155 puts the bar at 152 without a jump.
    m_nTrackOffset = SplitsColumns() ? point.x - bar.left : point.y - bar.top;
    if (wxWindow* window = GetWxWindow())
        window->CaptureMouse();
    OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::OnMouseMove(UINT, POINT point)
{
    if (!m_bTracking)
        return;
    RECT client;
    GetInsideRect(&client);
    RECT moved = m_rectTracker;
    if (SplitsColumns()) {
        // With a client width of 300, border 2 and gap 4, left stays within 2 to 294. The inner
        // max keeps the upper bound from falling below the lower one, which std::clamp requires.
        // Minimum pane sizes are not applied until the drop.
        const int left = std::clamp(static_cast<int>(point.x) - m_nTrackOffset, static_cast<int>(m_cxBorder),
                                    std::max<int>(m_cxBorder, client.right - m_cxBorder - m_cxSplitterGap));
        moved.left = left;
        moved.right = left + m_cxSplitterGap;
    } else {
        const int top = std::clamp(static_cast<int>(point.y) - m_nTrackOffset, static_cast<int>(m_cyBorder),
                                   std::max<int>(m_cyBorder, client.bottom - m_cyBorder - m_cySplitterGap));
        moved.top = top;
        moved.bottom = top + m_cySplitterGap;
    }
    // The first call hides the tracker and repaints its old place, the second shows it at the new
    // one; m_rectTracker must change between them.
    OnInvertTracker(m_rectTracker);
    m_rectTracker = moved;
    OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::OnLButtonUp(UINT, POINT)
{
    if (m_bTracking)
        StopTracking(TRUE);
}

// Ends a drag. Without accept the ideal size is untouched, so the panes stay where they were.
void CSplitterWnd::StopTracking(BOOL accept)
{
    if (!m_bTracking)
        return;
    // Released only if still held, as the toolkit does not allow releasing a capture the window
    // lacks.
    if (wxWindow* window = GetWxWindow(); window != nullptr && window->HasCapture())
        window->ReleaseMouse();
    OnInvertTracker(m_rectTracker);
    m_bTracking = FALSE;
    if (!accept)
        return;
    // The border is taken off because PlaceAlong adds it again: a tracker at 152 with border 2
    // stores 150. RecalcLayout then applies the minimum sizes, so the bar may settle elsewhere.
    if (SplitsColumns())
        m_pColInfo[0].nIdealSize = m_rectTracker.left - m_cxBorder;
    else
        m_pRowInfo[0].nIdealSize = m_rectTracker.top - m_cyBorder;
    RecalcLayout();
}
