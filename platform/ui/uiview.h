// CView: a child window that shows a document.
//
// A view is made by run-time class inside a frame (CFrameWnd::CreateView)
// with a creation context: on WM_CREATE it joins the context's document,
// which lists it (IDocumentView) and tells it of changes (OnUpdate, never
// to the view that sent them). It leaves the document's list when it is
// deleted, and forgets a document that goes first. It deletes itself when
// its window goes (PostNcDestroy).
//
// Commands (OnCmdMsg) go to the view's own map, then to its document's.
// OnInitialUpdate runs once the frame is set up (the base calls OnUpdate
// with no sender and hint 0); OnActivateView tells the view it became the
// frame's active view or stopped being it; OnDraw paints it.
#pragma once

#include "platform/framework/document.h"
#include "platform/ui/uiframe.h"

struct HDC__;
typedef HDC__* HDC;

// A device context: while painting, m_hDC is the toolkit's (a wxDC).
class CDC {
public:
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC = nullptr;
};

class CView : public CWnd, public IDocumentView {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    // The base repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The base takes the focus when the view becomes active in the active window.
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnDraw(CDC* dc) = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    // IDocumentView
    CView* GetDocumentView() override { return this; }
    void OnDocumentUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDocumentGone(CDocument* document) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnMouseActivateMsg(WPARAM wParam, LPARAM lParam);

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};
