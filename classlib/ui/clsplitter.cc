/*
 * Keeps a two-pane split in proportion by remembering, for each axis, a reference size of the
 * first pane and the total it was measured against. Dragging the bar and SetTracker write these
 * references, while RecalcRelLayout, run when the window's position changes, and GetTracker only
 * read them. NotifyVisibility compares the tracker with m_dLastTracker and reports the crossings
 * to the parent. Keys go from PreTranslateMessage through TranslateKey to SetNextPane, and
 * CreateGui fills a pane with a view.
 */
#include "classlib/ui/clsplitter.h"

#include "classlib/ui/sfccomview.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(ClSplitter, CSplitterWnd)

BEGIN_MESSAGE_MAP(ClSplitter, CSplitterWnd)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

namespace {

// One axis of the tracker: 0 for a collapsed first pane, 1 for a
// collapsed second, else the reference's share of the total.
double AxisTracker(int reference, int total, int bar, int secondMin)
{
    // The room test is the one in SplitterFirstSize, so both agree on when the second pane has
    // collapsed. With border 1, bar 6, secondMin 10 and total 1000, a reference of 300 gives 0.3,
    // while 990 gives 1 because 990 + 22 is not below 1000.
    const int border = kUiSystemBorder;
    if (reference < 2 * border)
        return 0.0;
    if (reference + bar + 6 * border + secondMin < total)
        return static_cast<double>(reference) / total;
    return 1.0;
}

}  // namespace

void ClSplitter::OnWindowPosChanged(WINDOWPOS* pos)
{
    // The new sizes are stored first, so that a layout started by the base handler already uses
    // them.
    RecalcRelLayout();
    CSplitterWnd::OnWindowPosChanged(pos);
}

void ClSplitter::RecalcRelLayout()
{
    RECT client;
    GetInsideRect(&client);
    if (!m_bRelLayout || client.right <= client.left || client.bottom <= client.top)
        return;
    if (SplitsRows() && m_pRowInfo[0].nMinSize >= 0) {
        const int size = SplitterFirstSize(m_nTotalHeight, client.bottom - client.top, m_nBarHeight,
                                           m_pRowInfo[1].nMinSize, kUiSystemBorder, m_nFirstRowHeight);
        if (size > 0)
            SetRowInfo(0, size, m_pRowInfo[0].nMinSize);
    }
    // HideColumn leaves a negative minimum, and giving such a column a size here would bring it
    // back. An answer of 0 or less leaves the stored size as it is.
    if (SplitsColumns() && m_pColInfo[0].nMinSize >= 0) {
        const int size = SplitterFirstSize(m_nTotalWidth, client.right - client.left, m_nBarWidth,
                                           m_pColInfo[1].nMinSize, kUiSystemBorder, m_nFirstColWidth);
        if (size > 0)
            SetColumnInfo(0, size, m_pColInfo[0].nMinSize);
    }
}

void ClSplitter::OnInvertTracker(const RECT& rect)
{
    if (m_bRelLayout) {
        RECT client;
        GetInsideRect(&client);
        // Both extents are stored, but only the one across the split is the bar's thickness: the
        // width between columns, the height between rows.
        m_nBarWidth = rect.right - rect.left;
        m_nBarHeight = rect.bottom - rect.top;
        if (SplitsRows()) {
            m_nFirstRowHeight = rect.top - 2;
            m_nTotalHeight = client.bottom - client.top;
        }
        if (SplitsColumns()) {
            m_nFirstColWidth = rect.left - 2;
            m_nTotalWidth = client.right - client.left;
        }
    }
    CSplitterWnd::OnInvertTracker(rect);
}

void ClSplitter::StopTracking(BOOL accept)
{
    // Read before the base call, which ends the tracking.
    const BOOL wasTracking = m_bTracking;
    CSplitterWnd::StopTracking(accept);
    if (wasTracking && accept && m_bRelLayout)
        NotifyVisibility();
}

void ClSplitter::NotifyVisibility()
{
    const double now = GetTracker();
    for (const ClSplitNotice& notice : SplitterVisibilityNotices(m_dLastTracker, now))
        SendNotifyMessageA(notice.m_code, notice.m_pane);
    // Updated after the sends, so a parent that calls GetLastTracker while handling a notice still
    // gets the earlier value.
    m_dLastTracker = now;
}

LRESULT ClSplitter::SendNotifyMessageA(UINT code, int pane)
{
    // The record lives on the stack and SendMessage returns only after the parent has handled it,
    // so the parent must copy what it wants to keep.
    NMSPLITPANE record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = code;
    record.iPane = pane;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return 0;
    return parent->SendMessage(WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

void ClSplitter::SetTracker(double share)
{
    if (!m_bRelLayout)
        return;
    RECT client;
    GetInsideRect(&client);
    const int border = kUiSystemBorder;
    if (SplitsRows()) {
        const int height = client.bottom - client.top;
        if (height > 6 * border) {
            m_nTotalHeight = height;
            m_nFirstRowHeight = static_cast<int>(share * m_nTotalHeight);
            SetRowInfo(0, m_nFirstRowHeight, m_pRowInfo[0].nMinSize);
        } else {
            // With too little room to measure, the share is taken of the earlier total, and a
            // later resize scales from that pair. A share of 0.25 with the initial total of 1024
            // stores 256.
            m_nFirstRowHeight = static_cast<int>(share * m_nTotalHeight);
        }
    }
    if (SplitsColumns()) {
        const int width = client.right - client.left;
        if (width > 6 * border) {
            m_nTotalWidth = width;
            m_nFirstColWidth = static_cast<int>(share * m_nTotalWidth);
            SetColumnInfo(0, m_nFirstColWidth, m_pColInfo[0].nMinSize);
        } else {
            m_nFirstColWidth = static_cast<int>(share * m_nTotalWidth);
        }
    }
    NotifyVisibility();
    RecalcLayout();
}

double ClSplitter::GetTracker()
{
    if (!m_bRelLayout)
        return -1.0;
    // With two rows and two columns, the column axis alone gives the tracker.
    if (SplitsColumns())
        return AxisTracker(m_nFirstColWidth, m_nTotalWidth, m_nBarWidth, m_pColInfo[1].nMinSize);
    if (SplitsRows())
        return AxisTracker(m_nFirstRowHeight, m_nTotalHeight, m_nBarHeight, m_pRowInfo[1].nMinSize);
    return 1.0;
}

void ClSplitter::HideColumn(int col)
{
    // Only the stored sizes change: unlike in SetTracker, no RecalcLayout follows here.
    if (col >= 0 && col < m_nCols)
        SetColumnInfo(col, -(m_cxSplitterGap + 1), -(m_cxSplitterGap + 1));
}

void ClSplitter::UnhideColumn(int col)
{
    if (col >= 0 && col < m_nCols)
        SetColumnInfo(col, 0, 0);
}

void ClSplitter::HideRow(int col)
{
    HideColumn(col);
}

void ClSplitter::UnhideRow(int col)
{
    UnhideColumn(col);
}

BOOL ClSplitter::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        // This test has to come before TranslateKey, which answers FALSE for Ctrl+Tab and would
        // let the key go on to the base class.
        if (msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)
            return TRUE;  // Ctrl+Tab belongs to the frames: swallowed here
        if (TranslateKey(static_cast<UINT>(msg->wParam), HIWORD(static_cast<uint32_t>(msg->lParam))))
            return TRUE;
    }
    return CSplitterWnd::PreTranslateMessage(msg);
}

BOOL ClSplitter::TranslateKey(UINT key, UINT)
{
    if (key != VK_TAB || GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    return SetNextPane(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
}

BOOL ClSplitter::SetNextPane(int direction)
{
    if (m_nRows <= 0 || m_nCols <= 0)
        return FALSE;
    int row = -1, col = -1;
    GetActivePane(&row, &col);
    // In a 2 by 2 splitter, row 0 column 1 is pane 1; one step forward is pane 2, which divides
    // back into row 1 column 0.
    const int active = row >= 0 ? row * m_nCols + col : -1;
    const int next = SplitterNextPane(active, direction, m_nRows * m_nCols);
    SetActivePane(next / m_nCols, next % m_nCols);
    return TRUE;
}

HWND ClSplitter::CreateGui(int row, int col, ISrvGuiObj* object, SIZE idealSize, CCreateContext* context, UINT id)
{
    if (object == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    SetColumnInfo(col, idealSize.cx, m_pColInfo[col].nMinSize);
    SetRowInfo(row, idealSize.cy, m_pRowInfo[row].nMinSize);
    const int paneId = IdFromRowCol(row, col);
    auto* view = new ClSfcComView;
    const HWND handle = view->CreateGui(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                        RECT{0, 0, idealSize.cx, idealSize.cy}, this, id != 0 ? id : paneId, object,
                                        context, nullptr);
    // Success is judged by the view's own window, since handle belongs to the hosted object.
    if (view->GetSafeHwnd() == nullptr) {
        delete view;
        return nullptr;
    }
    view->SetDlgCtrlID(paneId);
    return handle;
}
