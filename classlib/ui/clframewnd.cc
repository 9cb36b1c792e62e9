/*
 * Ties a frame window to a ClDoc and to a null-terminated array of views. OnCreate takes the
 * document from the creation context, and PostNcDestroy closes it once the window has gone. In
 * between, the frame runs the views' initial update, passes commands to the active view and then
 * the application, lays out its bars, and can hand unanswered notifications to the parent window
 * it was created under.
 */
#include "classlib/ui/clframewnd.h"

#include "classlib/ui/cldoc.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"

IMPLEMENT_DYNCREATE(ClFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(ClFrameWnd, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

ClFrameWnd::ClFrameWnd() : m_ppViews(&m_pViewsEnd)
{
    SetActiveView(nullptr);
}

int ClFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // A document that is not a ClDoc leaves m_pDoc null, and nothing is closed with the frame.
    if (auto* context = static_cast<CCreateContext*>(cs->lpCreateParams); context != nullptr)
        m_pDoc = DYNAMIC_DOWNCAST(ClDoc, context->m_pCurrentDoc);
    m_hWndParent = cs->hwndParent;
    // Set ahead of the base call, so PostNcDestroy treats the window as the frame's own even if
    // creation fails there.
    m_bCreated = TRUE;
    return CFrameWnd::OnCreate(cs) == -1 ? -1 : 0;
}

LRESULT ClFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!OwnsWindow())
        return DefWindowProc(message, wParam, lParam);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL ClFrameWnd::OnInitialUpdate()
{
    // Remembered now because the loop below changes the active view. If there was none, the last
    // view of a pending pass stays active.
    CView* active = GetActiveView();
    for (CView** view = m_ppViews; *view != nullptr; ++view) {
        if (m_bInitialUpdatePending) {
            SetActiveView(*view);
            RecalcLayout();
        }
        (*view)->OnInitialUpdate();
    }
    if (active != nullptr) {
        // Going through null makes the next call a real change of view; activating the view that
        // is already active would do nothing.
        SetActiveView(nullptr);
        SetActiveView(active);
    }
    m_bInitialUpdatePending = FALSE;
    return TRUE;
}

BOOL ClFrameWnd::OnGuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (id == ID_APP_EXIT && code == CN_COMMAND)
        return FALSE;  // the host's own Exit handles that
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(id, code, extra, info))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, extra, info);
}

void ClFrameWnd::RecalcLayout(BOOL notify)
{
    // Resizing the frame below can ask for a layout again; such nested calls are dropped.
    if (m_bInRecalcLayout)
        return;
    if (!m_bActiveViewLayout) {
        CFrameWnd::RecalcLayout(notify);
        return;
    }
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    CView* active = GetActiveView();
    const UINT pane = active != nullptr ? static_cast<UINT>(active->GetDlgCtrlID()) : AFX_IDW_PANE_FIRST;
    RECT border{0, 0, 0, 0};
    if (GetStyle() & FWS_SNAPTOBARS) {
        // The frame fits itself around what the bars need.
        RECT rect{0, 0, 0x7FFF, 0x7FFF};
        // The query pass moves nothing and only measures, cutting the huge rectangle down to what
        // the bars need. The second pass places them in that space.
        RepositionBars(0, 0xFFFF, pane, reposQuery, &rect, &rect, FALSE);
        RepositionBars(0, 0xFFFF, pane, reposExtra, &border, &rect, TRUE);
        // Grows the client rectangle to the window's outer size, which SetWindowPos expects.
        CalcWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    } else {
        RepositionBars(0, 0xFFFF, pane, reposExtra, &border);
    }
    m_bInRecalcLayout = FALSE;
}

void ClFrameWnd::PostNcDestroy()
{
    if (!m_bCreated)
        return;
    if (m_pDoc != nullptr)
        m_pDoc->Close();
    // The base deletes the frame, so the document is closed first and no member may be touched
    // afterwards.
    CFrameWnd::PostNcDestroy();
}

BOOL ClFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CFrameWnd::OnNotify(wParam, lParam, result))
        return TRUE;
    if (!m_bNotifyParent || m_hWndParent == nullptr)
        return FALSE;
    *result = UiSendMessage(m_hWndParent, WM_NOTIFY, wParam, lParam);
    return TRUE;
}

BOOL ClFrameWnd::SetNotifyParent(BOOL notify)
{
    const BOOL previous = m_bNotifyParent;
    m_bNotifyParent = notify;
    return previous;
}

int ClFrameWnd::GetViewNumb(CView* view) const
{
    // The terminator ends the search before it is compared, so a null view gives -1.
    for (int i = 0; m_ppViews[i] != nullptr; ++i) {
        if (m_ppViews[i] == view)
            return i;
    }
    return -1;
}

int ClFrameWnd::GetViewsCount() const
{
    int count = 0;
    while (m_ppViews[count] != nullptr)
        ++count;
    return count;
}
