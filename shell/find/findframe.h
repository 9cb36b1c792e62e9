// ClFindFrame: the frame inside a search window's view, split 1 x 2: the
// inquiry tree (ClNfInqTreeView) on the left with four tenths of the width,
// the list manager (CNBListManagerView) on the right.
//
// Sizing follows ClFindFrameSizing: the first size makes the window around
// the view (the outer frame: the creation context's current frame, the MDI
// child) grow so the frame keeps its first size, and centres it; later the
// frame sits one pixel beyond the view on every side.
//
// WM_SFC_USERNOTIFY code 2 goes on to the frame around this one (the MDI
// child closes); WM_ORV_NEXTPANE from one pane goes to the other, with this
// frame as the sender. GUI thread only.
#pragma once

#include "classlib/ui/clsplitter.h"
#include "platform/ui/uiframe.h"
#include "shell/find/findframesizing.h"

class ClNfInqTreeView;
class CNBListManagerView;

class ClFindFrame : public CFrameWnd {
    DECLARE_DYNCREATE(ClFindFrame)

public:
    ClFindFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The panes' initial update (they are not the frame's own children).
    void InitialUpdatePanes();

    ClNfInqTreeView* GetTreeView() const;
    CNBListManagerView* GetListManager() const;
    ClSplitter& GetSplitter() { return m_wndSplitter; }
    CFrameWnd* GetOuterFrame() const { return m_pOuterFrame; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    virtual LRESULT OnNextPane(WPARAM wParam, LPARAM lParam);

    afx_msg void OnSize(UINT type, int cx, int cy);
    LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextPaneMsg(WPARAM wParam, LPARAM lParam) { return OnNextPane(wParam, lParam); }

    DECLARE_MESSAGE_MAP()

private:
    void GrowOuter(int a, int b);

    ClSplitter m_wndSplitter;
    CFrameWnd* m_pOuterFrame = nullptr;
    ClFindFrameSizing m_sizing;
};
