// ClOrvGuiPilot's windows: a frame in the host window holding the outer
// splitter (tree | list), with an inner splitter (list over comment) in
// the outer column 1 when there is a comment pane; the active pane, Tab
// between the panes, redrawing, and the container's messages.
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/clsplitter.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvpilotrules.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiview.h"

namespace {

constexpr double kOuterShare = 0.33;
constexpr double kInnerShare = 0.66;
constexpr DWORD kOuterStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kInnerStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

}  // namespace

HWND ClOrvGuiPilot::PlacePane(ClSplitter* splitter, int row, int col, ISrvGuiObj* object, UINT id)
{
    CCreateContext context;
    // Passing the pilot as the document ties the view created around the pane to it.
    context.m_pCurrentDoc = this;
    context.m_pCurrentFrame = m_pFrame;
    return splitter->CreateGui(row, col, object, SIZE{100, 100}, &context, id);
}

// On failure, parts already built stay in the members for CreateGui to clear through DestroyGui.
// m_hFrame is set near the end, so a non-null value means the windows were built.
HWND ClOrvGuiPilot::CreateWindows(CREATESTRUCT* cs)
{
    CWnd* host = CWnd::FromHandle(cs->hwndParent);
    if (!host)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = this;
    m_pFrame = new ClFrameWnd;
    if (!m_pFrame->Create(nullptr, nullptr, kFrameStyle, RECT{0, 0, 100, 100}, host, nullptr, 0, &context)) {
        delete m_pFrame;
        m_pFrame = nullptr;
        return nullptr;
    }
    m_pOuter = new ClSplitter;
    // AFX_IDW_PANE_FIRST is the ID by which the frame's layout finds the child that fills its
    // client area.
    if (!m_pOuter->CreateStatic(m_pFrame, 1, 2, kOuterStyle, AFX_IDW_PANE_FIRST) ||
        !(m_hPanes[kTreePane] = PlacePane(m_pOuter, 0, 0, m_pTreeObj, kTreeId)))
        return nullptr;
    if (m_pCommentObj) {
        m_pInner = new ClSplitter;
        // The inner splitter takes the child ID of cell (0,1), so the outer splitter lays it out
        // as its own right-hand pane.
        if (!m_pInner->CreateStatic(m_pOuter, 2, 1, kInnerStyle, m_pOuter->IdFromRowCol(0, 1)))
            return nullptr;
        m_hPanes[kListPane] = PlacePane(m_pInner, 0, 0, m_pListObj, kListId);
        m_hPanes[kCommentPane] = PlacePane(m_pInner, 1, 0, m_pCommentObj, kCommentId);
        m_pInner->SetTracker(kInnerShare);
    } else {
        m_hPanes[kListPane] = PlacePane(m_pOuter, 0, 1, m_pListObj, kListId);
    }
    // The layout comes first so that the outer splitter has its real size, not the initial 100 by
    // 100, when its share is applied.
    m_pFrame->RecalcLayout();
    m_pOuter->SetTracker(kOuterShare);
    m_hFrame = m_pFrame->GetSafeHwnd();
    // For a child window the menu field of CREATESTRUCT carries the child ID.
    m_nHostId = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs->hMenu));
    SetActivePane(kTreePane);
    return m_hFrame;
}

BOOL ClOrvGuiPilot::PlaceNewList()
{
    // Without windows there is nothing to place, which counts as success; CreateWindows will place
    // the list later.
    if (!m_pOuter)
        return TRUE;
    if (m_pCommentObj) {
        // The new style has a comment. If the old one had none, cell (0,1) gets an inner splitter
        // first, and the list then goes into its upper half.
        if (!m_pInner) {
            m_pInner = new ClSplitter;
            if (!m_pInner->CreateStatic(m_pOuter, 2, 1, kInnerStyle, m_pOuter->IdFromRowCol(0, 1))) {
                delete m_pInner;
                m_pInner = nullptr;
                return TRUE;
            }
            m_hPanes[kCommentPane] = PlacePane(m_pInner, 1, 0, m_pCommentObj, 0);
        }
        m_hPanes[kListPane] = PlacePane(m_pInner, 0, 0, m_pListObj, kListId);
        m_pInner->RecalcLayout();
        m_pInner->SetTracker(kInnerShare);
        m_bRefreshComment = true;
    } else {
        // The new style has no comment, so the inner splitter must leave cell (0,1) before the
        // list can take it.
        if (m_pInner) {
            m_pInner->DestroyWindow();
            delete m_pInner;
            m_pInner = nullptr;
            m_hPanes[kCommentPane] = nullptr;
        }
        m_hPanes[kListPane] = PlacePane(m_pOuter, 0, 1, m_pListObj, kListId);
    }
    return m_hPanes[kListPane] != nullptr;
}

void ClOrvGuiPilot::DestroyListWindow()
{
    const HWND list = m_hPanes[kListPane];
    // The handle is cleared before the window is destroyed, so code running during the destruction
    // finds no list pane.
    m_hPanes[kListPane] = nullptr;
    if (!list)
        return;
    // The host view around the list goes with its window; it lets the
    // object go and tells it.
    if (CWnd* window = CWnd::FromHandle(list)) {
        if (CWnd* view = window->GetParent())
            view->DestroyWindow();
    }
}

// Works on a partly built set too, since each member may be null. The child windows go with the
// frame, and the splitter objects are deleted after that.
void ClOrvGuiPilot::DestroyGui()
{
    if (m_pFrame) {
        // Destroyed from a handler, the frame outlives this call and
        // perhaps the pilot: it must not close the pilot when it goes.
        m_pFrame->ForgetDoc();
        m_pFrame->DestroyWindow();  // the frame deletes itself
        m_pFrame = nullptr;
    }
    delete m_pInner;
    m_pInner = nullptr;
    delete m_pOuter;
    m_pOuter = nullptr;
    m_hFrame = nullptr;
    for (HWND& pane : m_hPanes)
        pane = nullptr;
}

HWND ClOrvGuiPilot::PaneHandle(int kind) const
{
    return kind >= 0 && kind <= kCommentPane ? m_hPanes[kind] : nullptr;
}

ISrvGuiObj* ClOrvGuiPilot::PaneObject(int kind) const
{
    switch (kind) {
    case kTreePane:
        return m_pTreeObj;
    case kListPane:
        return m_pListObj;
    case kCommentPane:
        return m_pCommentObj;
    default:
        return nullptr;
    }
}

int ClOrvGuiPilot::GetActivePane()
{
    if (m_pFrame) {
        // A click may have made another pane active.
        CView* active = m_pFrame->GetActiveView();
        // A pane is active when its parent, the view around it, is the frame's active view. If
        // none matches, for example when the frame has no active view, the last remembered pane
        // stands.
        for (int kind = kTreePane; active && kind <= kCommentPane; ++kind) {
            CWnd* pane = m_hPanes[kind] ? CWnd::FromHandle(m_hPanes[kind]) : nullptr;
            if (pane && pane->GetParent() == active)
                m_nActivePane = kind;
        }
    }
    return m_nActivePane;
}

void ClOrvGuiPilot::SetActivePane(int kind)
{
    // A pane without an object is ignored, so asking for the comment when there is none changes
    // nothing.
    if (!PaneObject(kind))
        return;
    // The choice is remembered even without windows. The comment is marked stale as well, because
    // its text depends on the active pane.
    m_nActivePane = kind;
    m_bRefreshComment = m_pCommentObj != nullptr;
    if (!m_pFrame || !m_hPanes[kind])
        return;
    CWnd* pane = CWnd::FromHandle(m_hPanes[kind]);
    if (auto* view = pane ? DYNAMIC_DOWNCAST(CView, pane->GetParent()) : nullptr) {
        m_pFrame->SetActiveView(view);
        pane->SetFocus();
    }
}

void ClOrvGuiPilot::RedrawPane(int kind)
{
    const HWND handle = PaneHandle(kind);
    if (CWnd* window = handle ? CWnd::FromHandle(handle) : nullptr) {
        window->Invalidate(TRUE);
        // This paints at once instead of waiting for the message queue to run empty.
        window->UpdateWindow();
    }
}

BOOL ClOrvGuiPilot::PreTranslate(MSG* msg)
{
    if (!msg)
        return FALSE;
    // Tab moves to the next pane and Shift+Tab to the previous one. Ctrl+Tab isn't taken here and
    // goes on to the handlers below. The bit 0x8000 means the key is down.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        SetActivePane(PilotNextPane(GetActivePane(), (GetKeyState(VK_SHIFT) & 0x8000) != 0));
        return TRUE;
    }
    if (!m_pFrame)
        return FALSE;
    const int kind = GetActivePane();
    // The active pane sees the message first, then the outer splitter, then the frame; the first
    // to take it ends the search.
    if (ISrvGuiObj* pane = PaneObject(kind)) {
        if (pane->PreTranslateMessage(msg, PaneHandle(kind)))
            return TRUE;
    }
    if (m_pOuter && m_pOuter->PreTranslateMessage(msg))
        return TRUE;
    return m_pFrame->PreTranslateMessage(msg);
}

// The call returns after the container has handled the message, so data may point to a local.
// Without a container it returns 0, which OpenListItem reads as not taken.
LRESULT ClOrvGuiPilot::SendToContainer(WPARAM code, LPARAM data)
{
    const HWND container = m_pFrame ? m_pFrame->GetSafeHwndParent() : nullptr;
    return container ? UiSendMessage(container, WM_SFC_USERNOTIFY, code, data) : 0;
}

// The call returns before the message is handled, so data must not point to anything that ends
// with the caller.
BOOL ClOrvGuiPilot::PostToContainer(WPARAM code, LPARAM data)
{
    const HWND container = m_pFrame ? m_pFrame->GetSafeHwndParent() : nullptr;
    return container ? UiPostMessage(container, WM_SFC_USERNOTIFY, code, data) : FALSE;
}
