// CSplitterWnd: the framework's static splitter, for the two shapes the
// system uses: one row of two columns and two rows of one column.
//
// Geometry along the split: the panes sit m_cxBorder (m_cyBorder) inside
// the splitter's edges with a bar of m_cxSplitterGap (m_cySplitterGap)
// between them. The first pane takes its ideal size within the room, or
// nothing when that is below its minimum; when the second would be below
// its own minimum the first takes all the room. A pane whose ideal size
// is negative is hidden and, with its bar, takes no room. Across the
// split every pane takes the whole height (width) inside the edges.
//
// Dragging the bar with the left button moves the tracker (the bar's
// rectangle at the mouse) drawn by OnInvertTracker; release ends it with
// StopTracking(TRUE), which makes the first pane's ideal size the
// tracker's position less the border and lays out again.
//
// Row and column info, the shape and the active pane live in the object,
// so a splitter without a window can be set up and asked (TestSetShape
// gives one a shape and a client size).
#pragma once

#include <vector>

#include "platform/framework/afxids.h"
#include "platform/ui/uiwnd.h"

// The platform's system border width and height (SM_CXBORDER, SM_CYBORDER).
constexpr int kUiSystemBorder = 1;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    CSplitterWnd() = default;

    // rows x cols must be 1 x 2 or 2 x 1; FALSE for other shapes or
    // without a parent window.
    virtual BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                              UINT id = AFX_IDW_PANE_FIRST);
    // A pane made from a run-time class of window, with the creation context.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                            CCreateContext* context);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // Out-of-range indices do nothing and read as 0.
    void SetRowInfo(int row, int ideal, int min);
    void GetRowInfo(int row, int& cur, int& min) const;
    void SetColumnInfo(int col, int ideal, int min);
    void GetColumnInfo(int col, int& cur, int& min) const;
    const CRowColInfo* RowInfo(int row) const;
    const CRowColInfo* ColumnInfo(int col) const;

    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    CWnd* GetPane(int row, int col) const;
    // The pane holding the focus, else the one made active last (null for none).
    virtual CWnd* GetActivePane(int* row = nullptr, int* col = nullptr);
    virtual void SetActivePane(int row, int col, CWnd* wnd = nullptr);
    virtual void RecalcLayout();

    // The client rectangle (the test size for a splitter without a window).
    void GetInsideRect(RECT* rect) const;
    // For splitters without a window: any shape, and the client size.
    void TestSetShape(int rows, int cols);
    void TestSetClientSize(int cx, int cy) { m_testClient = SIZE{cx, cy}; }
    BOOL IsTracking() const { return m_bTracking; }
    const RECT& GetTrackerRect() const { return m_rectTracker; }

protected:
    // Draws or erases the tracker (each call toggles it).
    virtual void OnInvertTracker(const RECT& rect);
    virtual void StopTracking(BOOL accept);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg void OnMouseMove(UINT flags, POINT point);
    afx_msg void OnLButtonUp(UINT flags, POINT point);

    int m_nRows = 0, m_nCols = 0;
    std::vector<CRowColInfo> m_pRowInfo, m_pColInfo;
    int m_cxSplitter = 7, m_cySplitter = 7;
    int m_cxSplitterGap = 7, m_cySplitterGap = 7;
    int m_cxBorder = 2, m_cyBorder = 2;
    BOOL m_bTracking = FALSE;
    RECT m_rectTracker{0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()

private:
    bool SplitsColumns() const { return m_nCols > 1; }
    // The bar between the two panes, in client coordinates; false without one.
    bool BarRect(RECT* rect) const;

    int m_nActiveRow = -1, m_nActiveCol = -1;
    SIZE m_testClient{0, 0};
    int m_nTrackOffset = 0;
    BOOL m_bTrackerShown = FALSE;
};
