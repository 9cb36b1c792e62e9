/*
 * Runs a frame window's life around its active view. Creation carries a CCreateContext through
 * CreateEx to OnCreate, which makes the view it names and lays out the children;
 * InitialUpdateFrame then picks the active view and starts the views. From there m_pViewActive
 * steers the rest: commands and the focus go to it first, and its document supplies the title at
 * idle time. Prompt texts climb from frame to parent frame until one has a status bar.
 */
#include "platform/ui/uiframe.h"

#include <vector>

#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiprompts.h"
#include "platform/ui/uistatusbar.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwinapp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CFrameWnd* CWnd::GetParentFrame() const
{
    wxWindow* window = GetWxWindow();
    // The walk starts above this window, so a frame never finds itself. Ancestors without a window
    // object are passed over, and one that hosts foreign objects ends the search with null even if
    // a frame lies further out.
    for (wxWindow* parent = window != nullptr ? window->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent()) {
        CWnd* wnd = FromHandlePermanent(UiHandle(parent));
        if (wnd != nullptr && wnd->IsFrameWnd())
            return static_cast<CFrameWnd*>(wnd);
        if (wnd != nullptr && wnd->HostsForeignObjects())
            return nullptr;
    }
    return nullptr;
}

CFrameWnd* SfcGetParentFrame(CWnd* wnd)
{
    return wnd != nullptr ? wnd->GetParentFrame() : nullptr;
}

CWnd* SfcGetTopWindow(CWnd* wnd)
{
    return wnd != nullptr ? wnd->GetTopLevelParent() : CWnd::FromHandle(UiMainWindow());
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR,
                       DWORD exStyle, CCreateContext* context)
{
    // The rectangle's edges become a position and a size: LoadFrame's {0, 0, 640, 480} gives a
    // window 640 wide and 480 high at 0, 0. context travels as the creation parameter that
    // OnCreate reads back.
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr, 0, context);
}

BOOL CFrameWnd::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context)
{
    return Create(nullptr, nullptr, style, RECT{0, 0, 640, 480}, parent, nullptr, 0, context);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = m_pViewActive;
    if (view == previous)
        return;
    // No view is active while the old one is told, so a handler that asks GetActiveView gets null
    // and not the view that is leaving.
    m_pViewActive = nullptr;
    if (previous != nullptr && notify)
        previous->OnActivateView(FALSE, view, previous);
    m_pViewActive = view;
    if (view != nullptr && notify)
        view->OnActivateView(TRUE, view, previous);
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr || m_hWnd == nullptr)
        return nullptr;
    CWnd* view = DYNAMIC_DOWNCAST(CWnd, context->m_pNewViewClass->CreateObject());
    if (view == nullptr)
        return nullptr;
    // A view that fails is deleted by its own PostNcDestroy.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id, context))
        return nullptr;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL visible)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    if (document != nullptr && !document->GetTitle().IsEmpty())
        SetWindowText(document->GetTitle());
    // Done before the loop below, so that a view's OnInitialUpdate can already find the active
    // view.
    if (m_pViewActive == nullptr) {
        if (auto* first = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))))
            SetActiveView(first);
    }
    for (wxWindow* child : window->GetChildren()) {
        if (auto* view = dynamic_cast<CView*>(FromHandlePermanent(UiHandle(child))))
            view->OnInitialUpdate();
    }
    if (visible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Placing the bars can resize windows and lead back here; the nested call returns at once
    // instead of starting a second layout within the first.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    // A context without a view class passes as success; only a view that could not be made gives
    // -1, which makes the window's creation fail.
    if (!OnCreateClient(cs, context))
        return -1;
    // The view was made with an empty rectangle and gets its room here.
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return 0;
    // A document renamed after its frame was shown (a tab view names it
    // after the chosen tab) gives the frame its new title at idle time.
    if (const CDocument* document = m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr) {
        const CString title = document->GetTitle();
        // Compared first, since this runs at every idle update and would otherwise set the same
        // text again and again.
        if (!title.IsEmpty() && title != GetWindowText())
            SetWindowText(title);
    }
    // The handles first: a child may go while it updates.
    std::vector<HWND> children;
    for (wxWindow* child : window->GetChildren())
        children.push_back(UiHandle(child));
    for (HWND child : children) {
        // Looked up again just before sending: a child destroyed by an earlier child's update has
        // no window object left and is skipped.
        if (CWnd::FromHandlePermanent(child) != nullptr)
            UiSendMessage(child, WM_IDLEUPDATECMDUI, wParam, lParam);
    }
    return 0;
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::GetMessageString(UINT id, CString& text) const
{
    UiCommandPrompt prompt;
    text = UiLoadCommandPrompt(nullptr, id, &prompt) ? prompt.m_status.c_str() : "";
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)));
    if (bar == nullptr) {
        // Sent, not posted, so the text behind lParam need only live until this call returns.
        CFrameWnd* parent = GetParentFrame();
        return parent != nullptr ? parent->SendMessage(WM_SETMESSAGESTRING, wParam, lParam) : 0;
    }
    // Stays empty when wParam and lParam are both 0, which clears the pane.
    CString text;
    if (wParam == AFX_IDS_IDLEMESSAGE)
        text = kUiIdleMessage;
    else if (wParam != 0)
        GetMessageString(static_cast<UINT>(wParam), text);
    else if (lParam != 0)
        text = reinterpret_cast<LPCSTR>(lParam);
    bar->SetPaneText(0, text);
    return 0;
}
