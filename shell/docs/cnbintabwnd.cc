/*
 * Hosts one tab's GUI object: size and focus go down to the first child window, while keys go up
 * to the frame and user commands go to the tab view. The tab view is held as a plain pointer and
 * may be null, in which case a command relayed to it is answered with 0. Size handling also writes
 * trace lines.
 */
#include "shell/docs/cnbintabwnd.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "base/debwin.h"
#include "classlib/ui/cnbtabview.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwndhook.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/app/guiwindows.h"
#include "shell/docs/nbtabrelay.h"

IMPLEMENT_DYNAMIC(CNBInTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CNBInTabWnd, CWnd)
ON_WM_SIZE()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ORV_ON_WM(WM_SFC_USERCOMMAND, return self->OnUserCommand(w, l);)
END_MESSAGE_MAP()

namespace {

constexpr char kWindowName[] = "Tab";

bool MaximisedUp(wxWindow* window)
{
    for (; window != nullptr; window = window->GetParent()) {
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top != nullptr && top->IsMaximized())
            return true;
    }
    return false;
}

wxWindow* FirstChild(wxWindow* window)
{
    return window != nullptr && !window->GetChildren().empty() ? window->GetChildren().front() : nullptr;
}

}  // namespace

CNBInTabWnd::CNBInTabWnd(CNBTabView* tabView) : m_pTabView(tabView) {}

BOOL CNBInTabWnd::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, kWindowName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, parent, id);
}

// The focus window can sit under a different top-level window, so both parent chains are walked;
// the answer only decides a trace line in OnSize.
BOOL CNBInTabWnd::IsZoomedAround() const
{
    return MaximisedUp(GetWxWindow()) || MaximisedUp(wxWindow::FindFocus());
}

void CNBInTabWnd::OnSize(UINT type, int cx, int cy)
{
    if (!m_size.Changed(type, cx, cy))
        return;
    AddDebStr(NBSizeEnterLine(m_hWnd, static_cast<UINT>(cx), static_cast<UINT>(cy)));
    if (IsZoomedAround())
        AddDebStr("  Zoomed");
    CWnd::OnSize(type, cx, cy);
    OnLayout();
    AddDebStr("<<< CNBInTabWnd::OnSize");
}

void CNBInTabWnd::OnWindowPosChanged(WINDOWPOS* pos)
{
    // The trace line and the child's size both read pos, so a null one goes to the base class
    // alone.
    if (pos == nullptr) {
        CWnd::OnWindowPosChanged(pos);
        return;
    }
    AddDebStr(NBPosChangedEnterLine(m_hWnd, *pos));
    CWnd::OnWindowPosChanged(pos);
    if (wxWindow* child = FirstChild(GetWxWindow()))
        child->SetSize(0, 0, pos->cx, pos->cy);
    AddDebStr("<<< CNBInTabWnd::OnWindowPosChanged ");
}

void CNBInTabWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // The object's window may not exist yet, in which case the focus is not passed on.
    if (wxWindow* child = FirstChild(GetWxWindow()))
        child->SetFocus();
}

void CNBInTabWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The original lParam is passed on when there is a current message; otherwise it is rebuilt
    // with the repeat count in the low word and the flags in the high word, so 1 and 0x150 give
    // 0x01500001.
    const MSG* current = UiCurrentMessage();
    // The window's frame, also where the tab view sits in an inner frame
    // of a document window, which has no use for keys.
    auto* storage = dynamic_cast<CNBStorageTabView*>(m_pTabView);
    if (CWnd* frame = storage != nullptr ? storage->GetWindowFrame() : GetParentFrame())
        frame->SendMessage(WM_KEYDOWN, key, current != nullptr ? current->lParam : MAKELPARAM(repeat, flags));
}

LRESULT CNBInTabWnd::OnUserCommand(WPARAM code, LPARAM data)
{
    ClGuiWaitCursor wait;
    const BOOL posted = UiCurrentMessagePosted() ? TRUE : FALSE;
    CNBTabView* view = m_pTabView;
    return NBRelay(code, data, posted, m_hWnd, [view](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return view != nullptr ? view->SendMessage(message, wParam, lParam) : 0;
    });
}
