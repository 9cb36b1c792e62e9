/*
 * Ties a view's life to its document and its frame. WM_CREATE takes the document from the creation
 * context and registers the view; changes then arrive through OnDocumentUpdate and end as repaints
 * in the base OnUpdate. WM_DESTROY gives up the frame's active-view slot, and PostNcDestroy later
 * deletes the object, whose destructor leaves the document's list.
 */
#include "platform/ui/uiview.h"

#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwindows.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMsg)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*)
{
    if (!activate || activateView != this)
        return;
    // The focus moves only inside a top-level window that is already active, so a change of view
    // in a background frame does not pull the focus there.
    auto* top = dynamic_cast<wxTopLevelWindow*>(UiFindWindow(UiTopWindow(m_hWnd)));
    if (top != nullptr && top->IsActive())
        SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::PostNcDestroy()
{
    // A view must therefore be allocated with new, and nothing may touch it after this call.
    delete this;
}

void CView::OnDocumentUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    OnUpdate(sender, hint, hintObject);
}

void CView::OnDocumentGone(CDocument* document)
{
    if (m_pDocument == document)
        m_pDocument = nullptr;
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr) {
        m_pDocument = context->m_pCurrentDoc;
        m_pDocument->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    // The frame would otherwise keep a pointer to a view that is about to be deleted.
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

LRESULT CView::OnMouseActivateMsg(WPARAM, LPARAM)
{
    // A click in a view, or in a window inside it, makes it its frame's
    // active view, so that the frame's commands reach what was clicked.
    const LRESULT answer = Default();
    if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT)
        return answer;
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return answer;
}

void CView::OnPaint()
{
    wxPaintDC dc(GetWxWindow());
    CDC paint;
    paint.m_hDC = reinterpret_cast<HDC>(static_cast<wxDC*>(&dc));
    OnDraw(&paint);
}
