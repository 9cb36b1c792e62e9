#include "platform/ui/uidroptarget.h"

#include <memory>
#include <unordered_map>

#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uidropbridge.h"
#include "platform/ui/uiforeigndrag.h"

namespace {

// The target registered on each window of this process.
std::unordered_map<HWND, COleDropTarget*> g_targets;

wxDragResult ToolkitEffect(DROPEFFECT effect)
{
    if (effect & DROPEFFECT_MOVE)
        return wxDragMove;
    return (effect & DROPEFFECT_COPY) ? wxDragCopy : wxDragNone;
}

DWORD KeyState()
{
    const wxMouseState state = wxGetMouseState();
    return UiDragKeyState(state.ControlDown(), state.ShiftDown(), state.LeftIsDown());
}

// The toolkit's side of one registered window: its callbacks become the
// target's, with the data of this process's drag when there is one, and
// otherwise the formats another program's drag offers, fetched from it
// as they are read ("platform/ui/uiforeigndrag.h").
class ClUiDropBridge : public wxDropTarget {
public:
    explicit ClUiDropBridge(HWND window) : m_drag(window) { SetDataObject(UiNewFormatsObject()); }
    ~ClUiDropBridge() override
    {
        ForgetForeign();
        if (s_pPendingLeave == this)
            s_pPendingLeave = nullptr;
        auto found = g_targets.find(m_drag.Window());
        if (found != g_targets.end())
            g_targets.erase(found);
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult) override
    {
        // The window left before (this one or another) hears it first.
        if (s_pPendingLeave != nullptr)
            s_pPendingLeave->FinishLeave();
        // Formats registered since the last drag are taken too.
        SetDataObject(UiNewFormatsObject());
        ForgetForeign();
        if (UiCurrentDrag() == nullptr)
            m_pForeign = UiForeignDragData(m_dragContext);
        IDataObject* data = m_pForeign != nullptr ? m_pForeign->GetIDataObject(FALSE) : UiCurrentDrag();
        return m_lastResult = ToolkitEffect(m_drag.Enter(data, KeyState(), CPoint(x, y)));
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override
    {
        // A move reported while a read waits for the other program is
        // answered as the last one was, without the target.
        if (UiForeignDragFetching())
            return m_lastResult;
        return m_lastResult = ToolkitEffect(m_drag.Over(KeyState(), CPoint(x, y)));
    }
    // The toolkit announces a leave just before every drop too, so the
    // leave waits for the next idle time: a drop coming first takes the
    // drag over with its data, and the target hears no leave.
    void OnLeave() override
    {
        if (m_bLeavePending)
            return;
        wxWindow* window = UiFindWindow(m_drag.Window());
        if (window == nullptr) {
            m_drag.Leave();
            return;
        }
        if (s_pPendingLeave != nullptr)
            s_pPendingLeave->FinishLeave();
        m_bLeavePending = true;
        s_pPendingLeave = this;
        // The bridge may go before the window does (Revoke).
        window->CallAfter([this, life = std::weak_ptr<int>(m_life)] {
            if (!life.expired())
                FinishLeave();
        });
    }
    bool OnDrop(wxCoord, wxCoord) override
    {
        CancelLeave();
        return true;
    }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        CancelLeave();
        // From another program: every format it offers that this one
        // knows, read in full while the drag still holds them.
        if (m_pForeign != nullptr)
            m_pForeign->FetchAll();
        const DROPEFFECT allowed = def == wxDragMove ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
        const wxDragResult result = ToolkitEffect(m_drag.Drop(allowed, CPoint(x, y)));
        ForgetForeign();
        return result;
    }

private:
    void ForgetForeign()
    {
        if (m_pForeign != nullptr)
            m_pForeign->InternalRelease();
        m_pForeign = nullptr;
    }
    void CancelLeave()
    {
        m_bLeavePending = false;
        if (s_pPendingLeave == this)
            s_pPendingLeave = nullptr;
    }
    void FinishLeave()
    {
        if (!m_bLeavePending)
            return;
        CancelLeave();
        m_drag.Leave();
        ForgetForeign();
    }

    // The one bridge whose leave waits (a drag is over one window at a time).
    static inline ClUiDropBridge* s_pPendingLeave = nullptr;
    ClUiDrag m_drag;
    ClUiForeignDrag* m_pForeign = nullptr;  // one reference, while another program's drag is here
    wxDragResult m_lastResult = wxDragNone;
    bool m_bLeavePending = false;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // expires with the bridge
};

}  // namespace

DWORD UiDragKeyState(bool control, bool shift, bool leftButton)
{
    return static_cast<DWORD>((control ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0) | (leftButton ? MK_LBUTTON : 0));
}

COleDropTarget* UiDropTargetOf(HWND window)
{
    if (UiFindWindow(window) == nullptr)
        return nullptr;
    auto found = g_targets.find(window);
    return found != g_targets.end() ? found->second : nullptr;
}

ClUiDrag::ClUiDrag(HWND window) : m_hWnd(window)
{
}

DROPEFFECT ClUiDrag::Enter(IDataObject* data, DWORD keyState, CPoint point)
{
    m_data.Attach(data);
    m_lastEffect = DROPEFFECT_NONE;
    COleDropTarget* target = UiDropTargetOf(m_hWnd);
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    if (target == nullptr || wnd == nullptr)
        return DROPEFFECT_NONE;
    m_lastEffect = target->OnDragEnter(wnd, &m_data, keyState, point);
    return m_lastEffect;
}

DROPEFFECT ClUiDrag::Over(DWORD keyState, CPoint point)
{
    COleDropTarget* target = UiDropTargetOf(m_hWnd);
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    if (target == nullptr || wnd == nullptr)
        return m_lastEffect = DROPEFFECT_NONE;
    target->OnDragScroll(wnd, keyState, point);
    m_lastEffect = target->OnDragOver(wnd, &m_data, keyState, point);
    return m_lastEffect;
}

void ClUiDrag::Leave()
{
    COleDropTarget* target = UiDropTargetOf(m_hWnd);
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    if (target != nullptr && wnd != nullptr)
        target->OnDragLeave(wnd);
    m_data.Release();
}

void ClUiDrag::SetData(IDataObject* data)
{
    m_data.Attach(data);
}

DROPEFFECT ClUiDrag::Drop(DROPEFFECT allowed, CPoint point)
{
    COleDropTarget* target = UiDropTargetOf(m_hWnd);
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    DROPEFFECT effect = m_lastEffect & allowed;
    if (target != nullptr && wnd != nullptr && effect != DROPEFFECT_NONE) {
        const DROPEFFECT extended = target->OnDropEx(wnd, &m_data, effect, allowed, point);
        if (extended != kDropUseOnDrop)
            effect = extended & allowed;
        else if (!target->OnDrop(wnd, &m_data, effect, point))
            effect = DROPEFFECT_NONE;
    } else {
        if (target != nullptr && wnd != nullptr)
            target->OnDragLeave(wnd);
        effect = DROPEFFECT_NONE;
    }
    m_data.Release();
    return effect;
}

DROPEFFECT UiDeliverDrop(HWND window, IDataObject* data, DWORD keyState, CPoint point, DROPEFFECT allowed)
{
    ClUiDrag drag(window);
    drag.Enter(data, keyState, point);
    drag.Over(keyState, point);
    return drag.Drop(allowed, point);
}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* wnd)
{
    wxWindow* window = wnd != nullptr ? wnd->GetWxWindow() : nullptr;
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = wnd->m_hWnd;
    window->SetDropTarget(new ClUiDropBridge(m_hWnd));  // the toolkit owns it from here
    g_targets[m_hWnd] = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd == nullptr)
        return;
    if (UiDropTargetOf(m_hWnd) == this) {
        g_targets.erase(m_hWnd);
        UiFindWindow(m_hWnd)->SetDropTarget(nullptr);
    }
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return kDropUseOnDrop;
}

void COleDropTarget::OnDragLeave(CWnd*)
{
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
