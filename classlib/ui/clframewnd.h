// ClFrameWnd: the kit's frame window, in three uses:
// - a child frame made inside a view to hold a splitter or panes (with
//   notify-parent on, so that its panes' notifications reach the view);
// - a wrapper attached by a host view over a foreign parent window, so that
//   every search for a parent frame stops there (it is detached and deleted
//   by the host view, never by its window);
// - a frame that a GUI object server attaches to the host window it was
//   given, to hold its own view.
//
// The frame takes its document from the creation context (WM_CREATE) and
// closes it when its window has gone (PostNcDestroy). Its views for the
// initial update are a null-terminated array, empty after construction
// (pointing at the frame's own terminator); a derived frame points
// m_ppViews at its own array. With the active-view layout on, the layout
// gives the frame's room to the active view instead of the first pane.
#pragma once

#include "platform/ui/uiframe.h"

class ClDoc;

class ClFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(ClFrameWnd)

public:
    ClFrameWnd();

    // While the first initial update is pending each view is made active
    // and the frame laid out before the view's OnInitialUpdate; afterwards
    // a view that was active before is activated anew. TRUE.
    virtual BOOL OnInitialUpdate();
    // A GUI object's command: ID_APP_EXIT with code 0 is refused (FALSE);
    // otherwise the active view, then the application object.
    virtual BOOL OnGuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

    // A frame attached over a window it did not create has no window
    // procedure of its own: the window's messages go on past it unchanged.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void PostNcDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    ClDoc* GetDoc() const { return m_pDoc; }
    // The document no longer closes with the frame: for a document that
    // ends its frame and may be gone before the window is (a window
    // destroyed from inside a message handler goes after the handler).
    void ForgetDoc() { m_pDoc = nullptr; }
    // The parent window given at creation.
    HWND GetSafeHwndParent() const { return m_hWndParent; }
    // Answers the previous setting.
    BOOL SetNotifyParent(BOOL notify);
    // The view's index in the views array; -1 when absent.
    int GetViewNumb(CView* view) const;
    int GetViewsCount() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);

    BOOL m_bNotifyParent = FALSE;
    BOOL m_bActiveViewLayout = FALSE;
    ClDoc* m_pDoc = nullptr;
    CView** m_ppViews;
    CView* m_pViewsEnd = nullptr;
    HWND m_hWndParent = nullptr;
    BOOL m_bInitialUpdatePending = TRUE;

    DECLARE_MESSAGE_MAP()

private:
    // Whether the frame made its window. An attached frame is deleted by
    // whoever attached it, never when the window goes.
    BOOL m_bCreated = FALSE;
};
