/*
 * Binds CWnd objects to toolkit windows, creates and destroys those windows, and routes their
 * messages. Several objects may be attached to one window: g_permanent lists them in the order
 * they were attached, while g_temporary holds short-lived wrappers for windows without an object.
 * A message goes through WindowProc and OnWndMsg to a map entry or to command routing, and falls
 * to DefWindowProc when nobody takes it. Destruction keeps a fixed order: WM_DESTROY to the
 * attached objects, then the children, then the objects let go, and the toolkit window last.
 */
#include "platform/ui/uiwnd.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiscroll.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uitimers.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwinapp.h"
#include "platform/ui/uiputoff.h"
#include "platform/ui/uiwndhook.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The objects attached to each window, the one on top last.
std::unordered_map<wxWindow*, std::vector<CWnd*>> g_permanent;
std::unordered_map<wxWindow*, CWnd*> g_temporary;

// The handle is looked up, not cast, so a handle whose window has gone gives null.
wxWindow* Live(HWND window)
{
    return UiFindWindow(window);
}

// Both window classes carry the full control id beside the toolkit's own, which cannot hold every
// value; UiGetControlId finds it by dynamic_cast.
class ClUiChildWindow : public wxWindow, public ClUiControlId {};
class ClUiFrameWindow : public wxFrame, public ClUiControlId {};

// Frames take the toolkit's default decorations and heed only WS_CLIPCHILDREN; the border and
// scroll bits count for child windows alone.
long ToolkitStyle(DWORD style, bool topLevel)
{
    if (topLevel)
        return wxDEFAULT_FRAME_STYLE | ((style & WS_CLIPCHILDREN) ? wxCLIP_CHILDREN : 0);
    // wxWANTS_CHARS makes keys such as Tab and Enter reach the window instead of being used up by
    // the toolkit's dialog navigation.
    long flags = wxWANTS_CHARS | ((style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE);
    if (style & WS_CLIPCHILDREN)
        flags |= wxCLIP_CHILDREN;
    if (style & WS_VSCROLL)
        flags |= wxVSCROLL;
    if (style & WS_HSCROLL)
        flags |= wxHSCROLL;
    return flags;
}

}  // namespace

int UiToolkitId(UINT controlId)
{
    // Zero and ids from 0x7FFF up let the toolkit pick an id: 0x7FFE stays 32766, 0x7FFF becomes
    // wxID_ANY.
    return controlId > 0 && controlId < 0x7FFF ? static_cast<int>(controlId) : wxID_ANY;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // A temporary object was never hooked and owns nothing, so it only drops the handle; the
    // window is untouched.
    if (m_bTemporary) {
        m_hWnd = nullptr;
        return;
    }
    wxWindow* window = GetWxWindow();
    if (window == nullptr) {
        if (m_pHook != nullptr)
            Unhook();
        return;
    }
    if (!m_bOwnsWindow) {
        Detach();
        return;
    }
    // The window goes with the object; PostNcDestroy must not delete it again.
    m_bInDestructor = TRUE;
    DestroyAttached(window, TRUE);
    window->Destroy();
}

wxWindow* CWnd::GetWxWindow() const
{
    return Live(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    wxWindow* live = Live(window);
    if (live == nullptr)
        return nullptr;
    auto found = g_permanent.find(live);
    return found != g_permanent.end() && !found->second.empty() ? found->second.back() : nullptr;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    wxWindow* live = Live(window);
    if (live == nullptr)
        return nullptr;
    // The reference creates an empty slot on first use, so repeated calls for one window return
    // the same object until DeleteTempMap runs. CWinApp::OnIdle calls that at count 1, so a
    // pointer obtained here must not be kept across idle time.
    CWnd*& temporary = g_temporary[live];
    if (temporary == nullptr) {
        temporary = new CWnd;
        temporary->m_bTemporary = TRUE;
        temporary->m_hWnd = window;
    }
    return temporary;
}

void CWnd::DeleteTempMap()
{
    std::unordered_map<wxWindow*, CWnd*> temporary;
    // Emptying the global map first means a FromHandle call during the deletes fills a fresh map
    // and does not disturb the one being walked.
    temporary.swap(g_temporary);
    for (auto& entry : temporary)
        delete entry.second;
}

// The handle is cast without a lookup, so the window must be live: Attach checks that first, and
// CreateEx passes a window it has just made. Pushing the handler and appending to the list
// together keeps the toolkit's event order in step with FromHandlePermanent, which answers the
// last entry.
void CWnd::Hook(HWND window)
{
    wxWindow* live = reinterpret_cast<wxWindow*>(window);
    m_hWnd = window;
    m_pHook = new ClUiWndHook(this);
    live->PushEventHandler(m_pHook);
    g_permanent[live].push_back(this);
}

void CWnd::Unhook()
{
    wxWindow* window = reinterpret_cast<wxWindow*>(m_hWnd);
    auto found = g_permanent.find(window);
    if (found != g_permanent.end()) {
        auto& stack = found->second;
        // The object is removed from wherever it stands, not only from the top, so attached
        // objects may let go in any order.
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
        if (stack.empty())
            g_permanent.erase(found);
    }
    if (m_pHook != nullptr) {
        if (window != nullptr)
            window->RemoveEventHandler(m_pHook);
        // The hook is handed over rather than deleted here, because the event it is delivering may
        // be the very one whose handler detaches the object.
        UiRetireHook(m_pHook);
        m_pHook = nullptr;
    }
    // Timers are found by the window's handle, so this has to come before m_hWnd is cleared.
    UiKillTimers(m_hWnd);
    m_hWnd = nullptr;
}

// With A attached first and B second, B answers TRUE and A answers FALSE; an object that is not in
// the list answers FALSE.
BOOL CWnd::HasObjectBelow() const
{
    auto found = g_permanent.find(reinterpret_cast<wxWindow*>(m_hWnd));
    if (found == g_permanent.end())
        return FALSE;
    const auto& stack = found->second;
    auto self = std::find(stack.begin(), stack.end(), this);
    return self != stack.end() && self != stack.begin();
}

BOOL CWnd::Attach(HWND window)
{
    if (m_hWnd != nullptr || m_bTemporary || Live(window) == nullptr)
        return FALSE;
    Hook(window);
    // The window still belongs to whoever made it: the destructor will detach from it and not
    // destroy it.
    m_bOwnsWindow = FALSE;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window != nullptr && !m_bTemporary)
        Unhook();
    m_hWnd = nullptr;
    // Ownership is given up too, so even a window this object created outlives it, and the caller
    // must see to its destruction.
    m_bOwnsWindow = FALSE;
    return window;
}

// Takes over a window made elsewhere as if CreateEx had made it, except that no WM_CREATE is sent.
void CWnd::AttachOwned(HWND window, DWORD style)
{
    m_dwStyle = style & ~WS_VISIBLE;
    m_bOwnsWindow = TRUE;
    Hook(window);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // The rectangle's edges become an extent: left 10, top 20, right 110, bottom 70 gives a window
    // of 100 by 50. WS_CHILD is always added, so a null parent makes CreateEx fail.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, UINT id, LPVOID param)
{
    if (m_hWnd != nullptr || m_bTemporary)
        return FALSE;
    CREATESTRUCT cs{param, nullptr, id, parent, cy, cx, y, x, static_cast<LONG>(style), windowName, className, exStyle};
    // PreCreateWindow may change the structure, so from here on the values are read from cs and no
    // longer from the parameters.
    if (!PreCreateWindow(cs))
        return FALSE;
    style = static_cast<DWORD>(cs.style);
    wxWindow* parentWindow = Live(cs.hwndParent);
    const bool child = (style & WS_CHILD) != 0;
    if (child && parentWindow == nullptr)
        return FALSE;
    const wxPoint at(cs.x, cs.y);
    // Negative extents become 0, because -1 would ask the toolkit for its default size.
    const wxSize size(cs.cx > 0 ? cs.cx : 0, cs.cy > 0 ? cs.cy : 0);
    wxWindow* window = nullptr;
    const UINT controlId = static_cast<UINT>(cs.hMenu);
    if (child) {
        window = NewChildWindow(parentWindow, UiToolkitId(controlId), at, size, ToolkitStyle(style, false));
        if (window == nullptr)
            return FALSE;
        // The full id is stored here because UiToolkitId may have replaced it: 0x9000 goes to the
        // toolkit as wxID_ANY, yet GetDlgCtrlID still answers 0x9000.
        if (auto* own = dynamic_cast<ClUiControlId*>(window))
            own->m_controlId = controlId;
    } else {
        auto* frame = new ClUiFrameWindow();
        frame->Create(parentWindow, wxID_ANY, UiText(cs.lpszName), at, size, ToolkitStyle(style, true));
        window = frame;
    }
    if (child && cs.lpszName != nullptr)
        window->SetLabel(UiText(cs.lpszName));
    m_dwStyle = style & ~WS_VISIBLE;
    m_bOwnsWindow = TRUE;
    Hook(UiHandle(window));
    // The object is hooked before this, so its own map sees WM_CREATE. An answer of -1 cancels the
    // creation.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The object may have let go of its window during WM_CREATE, so m_hWnd is tested again here
    // and for the result.
    if ((style & WS_VISIBLE) && m_hWnd != nullptr)
        window->Show();
    return m_hWnd != nullptr;
}

wxWindow* CWnd::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                               long toolkitStyle)
{
    auto* created = new ClUiChildWindow();
    created->Hide();  // shown after WM_CREATE when WS_VISIBLE asks
    created->Create(parent, toolkitId, at, size, toolkitStyle);
    return created;
}

// TRUE means gone or on its way. When the destruction is put off, m_hWnd is still set after the
// return, and WM_DESTROY and PostNcDestroy follow later; m_bDestroyPending keeps repeated calls
// from queuing it twice.
BOOL CWnd::DestroyWindow()
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr || m_bTemporary)
        return FALSE;
    if (UiInDispatch() || UiModalLoopRuns()) {
        // Never under a handler or a dialog's loop that is still running:
        // hidden now, gone once none runs in it.
        if (!m_bDestroyPending) {
            m_bDestroyPending = TRUE;
            window->Hide();
            UiPutOffDestruction(m_hWnd);
        }
        return TRUE;
    }
    DestroyAttached(window, TRUE);
    // By now the attached objects have removed their hooks, which wxWidgets requires before a
    // window with pushed event handlers is deleted.
    window->Destroy();
    return TRUE;
}

void CWnd::DestroyAttached(wxWindow* window, BOOL children)
{
    // Every object attached to the window hears WM_DESTROY, top first; the
    // children go; only then do the objects let go (PostNcDestroy).
    auto found = g_permanent.find(window);
    // A copy is walked, since handlers and WindowGone change the original list during these loops.
    const std::vector<CWnd*> attached = found != g_permanent.end() ? found->second : std::vector<CWnd*>();
    for (auto it = attached.rbegin(); it != attached.rend(); ++it)
        UiDispatch(*it, WM_DESTROY, 0, 0);
    if (children)
        window->DestroyChildren();
    // A child's handler may have detached (and deleted) an object attached
    // here, as a host view does with its wrapper frame: only those still
    // attached let go.
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        // The lookup is repeated for each object, because WindowGone edits the list and drops the
        // map entry with its last object. The pointer is only compared until it has been found, as
        // the object behind it may already be deleted.
        auto still = g_permanent.find(window);
        if (still != g_permanent.end() && std::find(still->second.begin(), still->second.end(), *it) != still->second.end())
            (*it)->WindowGone();
    }
}

void CWnd::WindowGone()
{
    UiForgetMainWindow(this);
    Unhook();
    m_bOwnsWindow = FALSE;
    m_bDestroyPending = FALSE;
    // This comes last because PostNcDestroy may delete the object, as CView's does. Unhook has
    // already cleared m_hWnd and the hook, so the destructor then finds no window and returns
    // early.
    if (!m_bTemporary && !m_bInDestructor)
        PostNcDestroy();
}

BOOL CWnd::ShowWindow(UINT command)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return FALSE;
    const bool wasVisible = window->IsShown();
    if (auto* frame = dynamic_cast<wxFrame*>(window)) {
        frame->Maximize(command == SW_SHOWMAXIMIZED);
        frame->Iconize(command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE);
    }
    window->Show(command != SW_HIDE);
    // The answer is the earlier visibility, not success: showing a hidden window returns FALSE.
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    wxWindow* window = GetWxWindow();
    // A window that is shown itself still answers FALSE here while one of its parents is hidden.
    return window != nullptr && window->IsShownOnScreen();
}

BOOL CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint)
{
    const RECT rect{x, y, x + cx, y + cy};
    return UiMoveWindow(m_hWnd, &rect, repaint);
}

BOOL CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    return UiMoveWindow(m_hWnd, &rect, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return FALSE;
    const wxRect now = window->GetRect();
    // MoveWindow needs all four values, so those the flags keep are filled in from the present
    // rectangle. A window at 10, 20 sized 100 by 50, given 30, 40 with SWP_NOSIZE, ends at 30, 40
    // and stays 100 by 50.
    if (flags & SWP_NOMOVE) {
        x = now.x;
        y = now.y;
    }
    if (flags & SWP_NOSIZE) {
        cx = now.width;
        cy = now.height;
    }
    // With both flags set nothing is moved, so a call that only shows or hides the window skips
    // the move and its repaint.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        MoveWindow(x, y, cx, cy, (flags & SWP_NOREDRAW) == 0);
    if (flags & SWP_SHOWWINDOW)
        window->Show();
    if (flags & SWP_HIDEWINDOW)
        window->Hide();
    return TRUE;
}

void CWnd::GetClientRect(RECT* rect) const
{
    // Without a live window the caller gets an empty rectangle rather than unset values.
    if (!UiGetWindowRect(m_hWnd, TRUE, rect))
        *rect = RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(RECT* rect) const
{
    if (!UiGetWindowRect(m_hWnd, FALSE, rect))
        *rect = RECT{0, 0, 0, 0};
}

CWnd* CWnd::SetFocus()
{
    // This is read before the focus moves. It may be a temporary object from FromHandle, so it
    // should be used at once and not stored.
    CWnd* previous = GetFocus();
    if (wxWindow* window = GetWxWindow())
        window->SetFocus();
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(UiHandle(wxWindow::FindFocus()));
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return FALSE;
    const bool wasDisabled = !window->IsEnabled();
    window->Enable(enable != FALSE);
    // The answer is the earlier state: TRUE when the window was disabled before the call,
    // whichever way it is switched now.
    return wasDisabled ? TRUE : FALSE;
}

void CWnd::Invalidate(BOOL erase)
{
    if (wxWindow* window = GetWxWindow())
        window->Refresh(erase != FALSE);
}

void CWnd::UpdateWindow()
{
    UiUpdateWindow(m_hWnd);
}

CWnd* CWnd::GetParent() const
{
    wxWindow* window = GetWxWindow();
    // A top-level window answers null here even when CreateEx gave it a parent. GetTopLevelParent
    // differs: UiTopWindow climbs through such parents to the last one.
    return window != nullptr && !window->IsTopLevel() ? FromHandle(UiHandle(window->GetParent())) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(UiTopWindow(m_hWnd));
}

int UiGetControlId(wxWindow* window)
{
    if (window == nullptr)
        return 0;
    if (auto* own = dynamic_cast<ClUiControlId*>(window))
        return static_cast<int>(own->m_controlId);
    // Ids the toolkit assigns by itself are negative and are reported as 0, meaning no control id.
    return window->GetId() > 0 ? window->GetId() : 0;
}

int CWnd::GetDlgCtrlID() const
{
    return UiGetControlId(GetWxWindow());
}

int CWnd::SetDlgCtrlID(int id)
{
    const int previous = GetDlgCtrlID();
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return 0;
    if (auto* own = dynamic_cast<ClUiControlId*>(window))
        own->m_controlId = static_cast<UINT>(id);
    window->SetId(UiToolkitId(static_cast<UINT>(id)));
    return previous;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return nullptr;
    // Only direct children are searched, and the first match wins when ids repeat. Looking for 0
    // finds the first child without a control id.
    for (wxWindow* child : window->GetChildren()) {
        if (UiGetControlId(child) == id)
            return FromHandle(UiHandle(child));
    }
    return nullptr;
}

DWORD CWnd::GetStyle() const
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return 0;
    // CreateEx, AttachOwned and ModifyStyle keep WS_VISIBLE out of m_dwStyle, so the bit added
    // below reflects the window's present state and cannot go stale.
    DWORD style = m_dwStyle;
    if (!window->IsTopLevel())
        style |= WS_CHILD;
    if (window->IsShown())
        style |= WS_VISIBLE;
    return style;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (GetWxWindow() == nullptr)
        return FALSE;
    const DWORD before = m_dwStyle;
    // A bit named in both remove and add ends up set. WS_VISIBLE is applied to the window and then
    // stripped from the stored style, so changing it alone shows or hides the window but returns
    // FALSE.
    m_dwStyle = (m_dwStyle & ~remove) | add;
    if ((remove | add) & WS_VISIBLE)
        GetWxWindow()->Show((add & WS_VISIBLE) != 0);
    m_dwStyle &= ~WS_VISIBLE;
    return before != m_dwStyle;
}

void CWnd::SetWindowText(LPCSTR text)
{
    const LPARAM value = reinterpret_cast<LPARAM>(text != nullptr ? text : "");
    // A window no object handles (a dialog's plain control) has no handler
    // for the message: the platform's own handling sets its text.
    if (FromHandlePermanent(m_hWnd) == nullptr)
        DefWindowProc(WM_SETTEXT, 0, value);
    else
        SendMessage(WM_SETTEXT, 0, value);
}

CString CWnd::GetWindowText() const
{
    wxWindow* window = GetWxWindow();
    if (auto* entry = dynamic_cast<wxTextEntry*>(window))
        return CString(UiAnsiText(entry->GetValue()).c_str());  // an edit's or combo box's text
    return window != nullptr ? CString(UiAnsiText(window->GetLabel()).c_str()) : CString();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return UiSendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return UiPostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*)
{
    return UiSetTimer(m_hWnd, id, elapse);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return UiKillTimer(m_hWnd, id);
}

BOOL CWnd::WalkPreTranslateTree(HWND top, MSG* msg)
{
    for (wxWindow* window = Live(msg->hwnd); window != nullptr; window = window->GetParent()) {
        if (CWnd* wnd = FromHandlePermanent(UiHandle(window)); wnd != nullptr && wnd->PreTranslateMessage(msg))
            return TRUE;
        // The test comes after the call, so top itself is still asked before the climb ends. A
        // top-level window ends it too, which keeps the message from reaching the window that owns
        // a dialog or frame.
        if (UiHandle(window) == top || window->IsTopLevel())
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (message == WM_COMMAND) {
        // A command somebody took answers 1, so that its sender can tell.
        const BOOL handled = OnCommand(wParam, lParam);
        *result = handled ? 1 : 0;
        return handled;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        return header != nullptr && OnNotify(wParam, lParam, result);
    }
    // Once an entry is found the message counts as handled, whatever its handler answered. A
    // handler that also wants the platform's handling has to call Default.
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message);
    if (entry == nullptr)
        return FALSE;
    AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr};
    *result = entry->pfn(this, &call);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return UiDefWindowProc(this, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // The message being dispatched is replayed with its original parameters, so changes a handler
    // made to its arguments have no effect. A handler called directly, outside a message for this
    // window, gets 0 and nothing else happens.
    const MSG* current = UiCurrentMessage();
    if (current == nullptr || current->hwnd != m_hWnd)
        return 0;
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low 16 bits carry the id and the high 16 the notification code: 0x00010064 is id 100
    // with code 1.
    const UINT id = LOWORD(static_cast<uint32_t>(wParam));
    const UINT code = HIWORD(static_cast<uint32_t>(wParam));
    if (id == 0)
        return FALSE;  // no command has id 0
    // A control's notification goes to the control first (its
    // ON_CONTROL_REFLECT entries), which may take it.
    LRESULT reflected = 0;
    // lParam holds the control's handle; a menu command, such as the one UiContextMenu sends, has
    // 0 there and skips the reflection.
    if (lParam != 0 && ReflectLastMsg(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &reflected))
        return TRUE;
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(header->hwndFrom, WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    // The notify record carries the result pointer, so the answer of a handler deeper in the
    // routing travels back to the sender.
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(static_cast<UINT>(header->idFrom), AfxNotifyCode(WM_NOTIFY, header->code), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Only a permanent object can take its own notification; a temporary one is a plain CWnd,
    // whose map is empty.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd != nullptr && wnd->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const UINT code = HIWORD(static_cast<uint32_t>(wParam));
        // Reflected entries are looked up under id 0, which OnCommand refuses for ordinary
        // commands, so the two do not mix.
        return OnCmdMsg(0, AfxNotifyCode(WM_REFLECT_BASE + WM_COMMAND, code), nullptr, nullptr);
    }
    if (message != WM_NOTIFY)
        return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(0, AfxNotifyCode(WM_REFLECT_BASE + WM_NOTIFY, header->code), &notify, nullptr);
}

// CWnd's own map is empty, so this and the handlers below run only through a derived class's map
// entry or a direct call. Each passes on to Default, which uses the current message's parameters
// and not the arguments given here.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, POINT)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}
