// CFrameWnd: a window that holds views and bars and routes commands.
//
// A frame is a top-level window (created without WS_CHILD), a child
// window inside another one (with WS_CHILD), or an object attached to a
// window it did not create (a wrapper over a foreign parent, so that
// searches for a parent frame stop there). It deletes itself when its
// window goes (PostNcDestroy); a wrapper's owner detaches it first.
//
// Views: created by run-time class from a creation context (CreateView,
// and on WM_CREATE when the context names a view class), the first with
// the id AFX_IDW_PANE_FIRST. One view is active; activation tells the old
// view and the new one (OnActivateView).
//
// Commands (OnCmdMsg) go to the active view (which asks its document),
// then to the frame's own map, then to the application object; the first
// handler ends the routing.
//
// Idle: WM_IDLEUPDATECMDUI from the application goes on to the frame's
// child windows, so that bars bring their command states up to date.
//
// Prompts: WM_SETMESSAGESTRING puts a command's prompt status text
// (wParam, "platform/ui/uiprompts.h"; AFX_IDS_IDLEMESSAGE the idle message)
// or the text lParam (wParam 0) on the message pane, pane 0 of the status
// bar AFX_IDW_STATUS_BAR; a frame without one passes it to its parent frame.
//
// Layout: RecalcLayout lets the bars (children with ids up to 0xE8FF and
// the status bar, AFX_IDW_STATUS_BAR) take their room and gives the rest
// to the first pane; it runs on every WM_SIZE.
#pragma once

#include "platform/ui/uiwnd.h"

class CDocument;
class CView;

// A frame's message pane: wParam a command (its prompt's status text) or
// 0 with lParam the text.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
    CView* m_pLastView = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    using CWnd::Create;
    // A top-level frame, or with WS_CHILD a child of parent; menuName is
    // not used (the program's menus are its own).
    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr,
                        LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    BOOL IsFrameWnd() const override { return TRUE; }
    // The frame of a document template (resource id the window kind's),
    // a top-level window unless the class makes it otherwise. FALSE on
    // failure, and the frame object is gone then.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);

    CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    // A new view of context's class as a child with id; null on failure.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Every view among the children gets OnInitialUpdate; with visible the
    // frame is shown. The first pane becomes active when none is; a
    // document's non-empty title becomes the frame's text.
    void InitialUpdateFrame(CDocument* document, BOOL visible);

    virtual void RecalcLayout(BOOL notify = TRUE);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    // The status text of a command's prompt ("" when it has none).
    virtual void GetMessageString(UINT id, CString& text) const;

protected:
    // Creates the view that the context names; FALSE when that fails.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    // WM_IDLEUPDATECMDUI goes on to the frame's child windows (its bars,
    // a child frame's own bars in turn).
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

    // The frame's idle flags, which a layout clears.
    enum { idleMenu = 1, idleLayout = 2, idleNotify = 4 };
    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    UINT m_nIdleFlags = 0;

    DECLARE_MESSAGE_MAP()
};

// The class library's window searches for window objects: the nearest
// ancestor frame object of wnd (a wrapper attached over a foreign window
// included), or null; the top-level window around wnd, or for null the
// application's main window.
CFrameWnd* SfcGetParentFrame(CWnd* wnd);
CWnd* SfcGetTopWindow(CWnd* wnd);
