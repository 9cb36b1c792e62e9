// ClSplitter: the system's static splitter. Beyond the framework's it
// keeps the first pane's share when resized (relative layout), reads and
// sets that share as a tracker between 0 and 1, hides and unhides a
// column, tells its parent when a pane becomes visible or hidden, moves
// the focus between panes with Tab and Shift+Tab, and makes panes that
// host GUI objects.
//
// The share survives resizing through reference values (the first pane's
// size and the total it was taken at) that only dragging the bar and
// SetTracker change, so repeated resizing does not drift
// (SplitterFirstSize, "classlib/ui/clsplitrule.h").
//
// Notifications go to the parent as WM_NOTIFY with the splitter's id and
// an NMSPLITPANE record: kSplitPaneShown or kSplitPaneHidden with the pane
// (0 the first, 1 the second), sent when the tracker crosses 0.01 or 0.99
// after SetTracker or a drag.
#pragma once

#include "classlib/ui/clsplitrule.h"
#include "classlib/ui/srvguiobj.h"
#include "platform/ui/uisplitter.h"

class ClSplitter : public CSplitterWnd {
    DECLARE_DYNCREATE(ClSplitter)

public:
    ClSplitter() = default;

    void StopTracking(BOOL accept) override;
    // The first pane's new size for the client size now (see the header).
    virtual void RecalcRelLayout();
    // Sends the pane notification to the parent; its answer (0 without a parent).
    virtual LRESULT SendNotifyMessageA(UINT code, int pane);
    // Tab moves to the next pane, Shift+Tab to the previous one; TRUE when
    // it moved. Ctrl+Tab and other keys: FALSE.
    virtual BOOL TranslateKey(UINT key, UINT flags);
    // A hidden column takes no room: minimum and ideal -(gap + 1);
    // unhiding sets both to 0. Out-of-range indices change nothing. The
    // row forms act on the column with the given index too.
    virtual void HideColumn(int col);
    virtual void UnhideColumn(int col);
    virtual void HideRow(int col);
    virtual void UnhideRow(int col);

    BOOL PreTranslateMessage(MSG* msg) override;

    // Nothing with the relative layout off.
    void SetTracker(double share);
    // 0 for a collapsed first pane, 1 for a collapsed second, -1 with the
    // relative layout off.
    double GetTracker();
    // FALSE without panes; otherwise the pane direction away (wrapping)
    // becomes active.
    BOOL SetNextPane(int direction);
    // A host view for object as pane (row, col), made with the ideal size
    // and id (the pane's id when 0), which ends with the pane's id either
    // way; the object's window handle, null without an object.
    HWND CreateGui(int row, int col, ISrvGuiObj* object, SIZE idealSize, CCreateContext* context, UINT id);

    BOOL IsRelLayout() const { return m_bRelLayout; }
    void SetRelLayout(BOOL relative) { m_bRelLayout = relative; }
    int GetFirstColumnReference() const { return m_nFirstColWidth; }
    int GetFirstRowReference() const { return m_nFirstRowHeight; }
    double GetLastTracker() const { return m_dLastTracker; }

protected:
    void OnInvertTracker(const RECT& rect) override;
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);

    DECLARE_MESSAGE_MAP()

private:
    bool SplitsRows() const { return m_nRows == 2; }
    bool SplitsColumns() const { return m_nCols == 2; }
    void NotifyVisibility();

    BOOL m_bRelLayout = TRUE;
    int m_nFirstRowHeight = 1024;
    int m_nFirstColWidth = 1024;
    int m_nTotalWidth = 1024;
    int m_nTotalHeight = 1024;
    double m_dLastTracker = 0.0;
    int m_nBarWidth = 0;
    int m_nBarHeight = 0;
};
