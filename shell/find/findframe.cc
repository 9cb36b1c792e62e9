/*
 * Builds the two panes of a search window and passes sizes and messages between them and the
 * window around. OnCreateClient notes the outer frame and arms the first sizing; after that OnSize
 * asks m_sizing what to do and either enlarges the outer frame or moves this one. The panes do not
 * know each other: a focus message from one reaches the other through OnNextPane.
 */
#include "shell/find/findframe.h"

#include "platform/ui/uigrayrect.h"
#include "shell/find/nblistmanagerview.h"
#include "shell/find/nfinqtreeview.h"

IMPLEMENT_DYNCREATE(ClFindFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(ClFindFrame, CFrameWnd)
ON_WM_SIZE()
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
ON_MESSAGE(WM_ORV_NEXTPANE, OnNextPaneMsg)
END_MESSAGE_MAP()

namespace {

constexpr double kTreeShare = 0.4;

}  // namespace

BOOL ClFindFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Cleared after the base class has run, so that a client edge it may have set goes too.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL ClFindFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    m_pOuterFrame = context != nullptr ? context->m_pCurrentFrame : nullptr;
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(ClNfInqTreeView), SIZE{0, 0}, context) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CNBListManagerView), SIZE{0, 0}, context))
        return FALSE;
    m_wndSplitter.SetTracker(kTreeShare);
    m_wndSplitter.SetActivePane(0, 0);
    // Armed only once both panes exist, so a size that arrives during creation does not use up the
    // first sizing.
    m_sizing.StartFirstSizing();
    return TRUE;
}

void ClFindFrame::InitialUpdatePanes()
{
    for (int col = 0; col < 2; ++col) {
        if (auto* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, col)))
            view->OnInitialUpdate();
    }
}

ClNfInqTreeView* ClFindFrame::GetTreeView() const
{
    return dynamic_cast<ClNfInqTreeView*>(m_wndSplitter.GetPane(0, 0));
}

CNBListManagerView* ClFindFrame::GetListManager() const
{
    return dynamic_cast<CNBListManagerView*>(m_wndSplitter.GetPane(0, 1));
}

void ClFindFrame::OnSize(UINT type, int cx, int cy)
{
    CWnd* view = GetParent();
    // Stays empty without a parent, and m_sizing answers an empty view with no action.
    RECT viewClient{0, 0, 0, 0};
    if (view != nullptr)
        view->GetClientRect(&viewClient);
    RECT own;
    GetClientRect(&own);
    const ClFindFrameSizing::Step step =
        m_sizing.OnSize(cx, cy, SIZE{viewClient.right - viewClient.left, viewClient.bottom - viewClient.top},
                        SIZE{own.right - own.left, own.bottom - own.top}, m_pOuterFrame != nullptr);
    if (step.m_action == ClFindFrameSizing::kGrowOuter) {
        // For this action the rectangle is no place: right and bottom carry the growth in width
        // and height.
        GrowOuter(step.m_rect.right, step.m_rect.bottom);
    } else if (step.m_action == ClFindFrameSizing::kMoveSelf) {
        // MoveWindow sends WM_SIZE before it returns, so OnSize is entered again from here. The
        // flag makes that inner call take no action; without it the frame would answer its own
        // move.
        m_sizing.SetInSizing(true);
        MoveWindow(step.m_rect);
        m_sizing.SetInSizing(false);
    }
    CFrameWnd::OnSize(type, cx, cy);
}

void ClFindFrame::GrowOuter(int a, int b)
{
    RECT outer;
    m_pOuterFrame->GetWindowRect(&outer);
    const int width = outer.right - outer.left + a;
    const int height = outer.bottom - outer.top + b;
    CWnd* holder = m_pOuterFrame->GetParent();
    // A top-level outer frame is resized where it stands and then centred; an MDI child is placed
    // in its parent's client coordinates instead.
    if (holder == nullptr || (m_pOuterFrame->GetStyle() & WS_CHILD) == 0) {
        m_pOuterFrame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        CenterWindow(m_pOuterFrame->m_hWnd);
        return;
    }
    RECT area;
    holder->GetClientRect(&area);
    // A width of 600 in an area of 1000 gives x = 200; a width of 1200 would give -100 and is held
    // at 0, which keeps the left edge in sight.
    const int x = std::max(0, (static_cast<int>(area.right - area.left) - width) / 2);
    const int y = std::max(0, (static_cast<int>(area.bottom - area.top) - height) / 2);
    m_pOuterFrame->MoveWindow(x, y, width, height);
}

LRESULT ClFindFrame::OnUserNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != SFC_UCMD_NAVIGATE_PARAM)
        return 0;
    if (CFrameWnd* outer = GetParentFrame())
        outer->SendMessage(WM_SFC_USERNOTIFY, wParam, lParam);
    // Code 2 counts as handled even when there is no outer frame; other codes return 0.
    return 1;
}

LRESULT ClFindFrame::OnNextPane(WPARAM wParam, LPARAM lParam)
{
    const HWND sender = reinterpret_cast<HWND>(lParam);
    CWnd* left = m_wndSplitter.GetPane(0, 0);
    CWnd* right = m_wndSplitter.GetPane(0, 1);
    CWnd* target = nullptr;
    if (left != nullptr && sender == left->m_hWnd)
        target = right;
    else if (right != nullptr && sender == right->m_hWnd)
        target = left;
    // The frame puts its own handle in place of the sending pane's. A sender that is neither pane
    // gets 0, meaning not taken.
    return target != nullptr ? target->SendMessage(WM_ORV_NEXTPANE, wParam, reinterpret_cast<LPARAM>(m_hWnd)) : 0;
}
