/*
 * Hosts a search window's inner frame inside a view. Create makes the frame as a child of the
 * view, OnInitialUpdate then lets it update its panes, and size and focus messages are passed on
 * to it. The frame pointer is null before creation and after a failed one, so the handlers test it
 * first.
 */
#include "shell/find/ovifindview.h"

#include "platform/framework/document.h"
#include "shell/find/findframe.h"

IMPLEMENT_DYNCREATE(ClOviFindView, CView)

BEGIN_MESSAGE_MAP(ClOviFindView, CView)
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The frame's title rule: the document's title added to the window's own.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;

}  // namespace

BOOL ClOviFindView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                           UINT id, CCreateContext* context)
{
    if (!CView::Create(className, windowName, style, rect, parent, id, context))
        return FALSE;
    // Working on a copy leaves the caller's context as it was; a null context gives an empty one.
    CCreateContext inner = context != nullptr ? *context : CCreateContext{};
    auto* outer = dynamic_cast<CFrameWnd*>(parent);
    inner.m_pCurrentFrame = outer;
    if (outer != nullptr) {
        outer->ModifyStyle(FWS_ADDTOTITLE, 0);
        if (CDocument* document = GetDocument())
            outer->SetWindowText(document->GetTitle());
    }
    RECT client;
    GetClientRect(&client);
    m_pFindFrame = new ClFindFrame;
    // A frame that fails deletes itself with its window.
    if (!m_pFindFrame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, nullptr, 0, &inner)) {
        m_pFindFrame = nullptr;
        return FALSE;
    }
    return TRUE;
}

void ClOviFindView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_pFindFrame != nullptr)
        m_pFindFrame->InitialUpdatePanes();
}

void ClOviFindView::OnDraw(CDC*)
{
}

void ClOviFindView::OnSize(UINT type, int cx, int cy)
{
    // A size message may arrive while the base class is still creating the view and there is no
    // frame yet.
    if (m_pFindFrame != nullptr)
        m_pFindFrame->SendMessage(WM_SIZE, type, MAKELPARAM(cx, cy));
}

void ClOviFindView::OnSetFocus(CWnd*)
{
    if (m_pFindFrame != nullptr)
        m_pFindFrame->SetFocus();
}
