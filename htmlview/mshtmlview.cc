// The viewer's windows: CreateGui's frame and view, and the view itself.
#include "htmlview/mshtmlview.h"

#include <wx/window.h>

#include "classlib/ui/clframewnd.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlitem.h"

IMPLEMENT_DYNCREATE(ClMsHtmlView, CView)

BEGIN_MESSAGE_MAP(ClMsHtmlView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kFirstPaneId = 0xE900;

}  // namespace

int ClMsHtmlView::OnCreate(LPCREATESTRUCT cs)
{
    const int result = CView::OnCreate(cs);
    // CreateGui passes the viewer as the context's current document; the base OnCreate takes it
    // up, so GetDocument is asked only afterwards.
    m_pOwner = dynamic_cast<ClMsHtmlDoc*>(GetDocument());
    return result;
}

void ClMsHtmlView::OnDestroy()
{
    // m_pOwner is null when the document is no ClMsHtmlDoc or OwnerGone has run, so each step
    // tests it again.
    if (m_pOwner)
        m_pOwner->ViewGone();
    // The page goes with its view.
    if (m_pOwner && m_pOwner->GetItem())
        m_pOwner->GetItem()->DeactivateUI();
    m_pOwner = nullptr;
    CView::OnDestroy();
}

void ClMsHtmlView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    FitChildren();
}

void ClMsHtmlView::FitChildren()
{
    wxWindow* own = GetWxWindow();
    if (!own)
        return;
    const wxSize size = own->GetClientSize();
    for (wxWindow* child : own->GetChildren())
        child->SetSize(0, 0, size.x, size.y);
}

HWND ClMsHtmlDoc::CreateGui(CREATESTRUCT* cs)
{
    // A set m_pFrame means the viewer already has its windows; a second call gets null and changes
    // nothing.
    if (!cs || m_pFrame)
        return nullptr;
    // Found before the frame goes on top of it.
    CWnd* host = CWnd::FromHandlePermanent(cs->hwndParent);
    auto* frame = new ClFrameWnd;
    if (!frame->Attach(cs->hwndParent)) {
        delete frame;
        return nullptr;
    }
    auto* view = new ClMsHtmlView;
    CCreateContext context;
    context.m_pCurrentDoc = this;
    context.m_pCurrentFrame = frame;
    // The rectangle is empty here; the view gets its real size later, and OnSize then passes it on
    // to the children.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, frame, kFirstPaneId, &context)) {
        delete view;
        frame->Detach();
        delete frame;
        return nullptr;
    }
    // The members are set once both windows exist, so a failed call leaves m_pFrame null and
    // CreateGui can be tried again.
    m_pFrame = frame;
    m_pView = view;
    m_pHostWnd = host;
    m_hHostWnd = cs->hwndParent;
    frame->SetActiveView(view);
    return view->GetSafeHwnd();
}
