#include "platform/ui/uiwndhook.h"

#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/scrolbar.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uikeyoffer.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiputoff.h"
#include "platform/ui/uiwnd.h"

namespace {

// One message being handled: whether it went to the default, which for a
// message translated from a toolkit event means the toolkit's handling.
struct Dispatching {
    MSG m_msg;
    bool m_default;
    Dispatching* m_outer;
    bool m_posted;
};

Dispatching* g_current = nullptr;
// Hook frames on the stack: a retired hook is freed only when none is.
int g_hookFrames = 0;
std::vector<ClUiWndHook*> g_retired;

void FreeRetired()
{
    if (g_hookFrames != 0 || g_retired.empty())
        return;
    std::vector<ClUiWndHook*> retired;
    retired.swap(g_retired);
    for (ClUiWndHook* hook : retired)
        delete hook;
}

UINT ScrollCode(wxEventType type)
{
    const struct {
        wxEventType m_type;
        UINT m_code;
    } codes[] = {
        {wxEVT_SCROLL_TOP, SB_LEFT},          {wxEVT_SCROLL_BOTTOM, SB_RIGHT},
        {wxEVT_SCROLL_LINEUP, SB_LINELEFT},   {wxEVT_SCROLL_LINEDOWN, SB_LINERIGHT},
        {wxEVT_SCROLL_PAGEUP, SB_PAGELEFT},   {wxEVT_SCROLL_PAGEDOWN, SB_PAGERIGHT},
        {wxEVT_SCROLL_THUMBTRACK, SB_THUMBTRACK}, {wxEVT_SCROLL_THUMBRELEASE, SB_THUMBPOSITION},
        {wxEVT_SCROLL_CHANGED, SB_ENDSCROLL}, {wxEVT_SCROLLWIN_TOP, SB_LEFT},
        {wxEVT_SCROLLWIN_BOTTOM, SB_RIGHT},   {wxEVT_SCROLLWIN_LINEUP, SB_LINELEFT},
        {wxEVT_SCROLLWIN_LINEDOWN, SB_LINERIGHT}, {wxEVT_SCROLLWIN_PAGEUP, SB_PAGELEFT},
        {wxEVT_SCROLLWIN_PAGEDOWN, SB_PAGERIGHT}, {wxEVT_SCROLLWIN_THUMBTRACK, SB_THUMBTRACK},
        {wxEVT_SCROLLWIN_THUMBRELEASE, SB_THUMBPOSITION},
    };
    for (const auto& c : codes) {
        if (c.m_type == type)
            return c.m_code;
    }
    return SB_ENDSCROLL;
}

struct MouseMessage {
    wxEventType m_type;
    UINT m_message;
};

constexpr UINT kNoMessage = 0;

UINT MouseMessageOf(wxEventType type)
{
    const MouseMessage messages[] = {
        {wxEVT_LEFT_DOWN, WM_LBUTTONDOWN},     {wxEVT_LEFT_UP, WM_LBUTTONUP},
        {wxEVT_LEFT_DCLICK, WM_LBUTTONDBLCLK}, {wxEVT_RIGHT_DOWN, WM_RBUTTONDOWN},
        {wxEVT_RIGHT_UP, WM_RBUTTONUP},       {wxEVT_RIGHT_DCLICK, WM_RBUTTONDBLCLK},
        {wxEVT_MIDDLE_DOWN, WM_MBUTTONDOWN},   {wxEVT_MIDDLE_UP, WM_MBUTTONUP},
        {wxEVT_MIDDLE_DCLICK, WM_MBUTTONDBLCLK}, {wxEVT_MOTION, WM_MOUSEMOVE},
        {wxEVT_MOUSEWHEEL, WM_MOUSEWHEEL},
    };
    for (const MouseMessage& m : messages) {
        if (m.m_type == type)
            return m.m_message;
    }
    return kNoMessage;
}

}  // namespace

LRESULT UiDispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool* wentToDefault, bool posted)
{
    Dispatching frame{MSG{wnd->m_hWnd, message, wParam, lParam, 0, POINT{0, 0}}, false, g_current, posted};
    g_current = &frame;
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    g_current = frame.m_outer;
    UiHandlerReturned();
    if (wentToDefault != nullptr)
        *wentToDefault = frame.m_default;
    return result;
}

const MSG* UiCurrentMessage()
{
    return g_current != nullptr ? &g_current->m_msg : nullptr;
}

bool UiCurrentMessagePosted()
{
    return g_current != nullptr && g_current->m_posted;
}

bool UiInDispatch()
{
    return g_current != nullptr;
}

bool UiHandlerRunsWithin(wxWindow* top)
{
    for (const Dispatching* frame = g_current; frame != nullptr; frame = frame->m_outer) {
        // Up through owners too: a window goes with the windows it owns.
        if (UiWindowWithin(UiFindWindow(frame->m_msg.hwnd), top))
            return true;
    }
    return false;
}

void UiRetireHook(ClUiWndHook* hook)
{
    hook->Release();
    g_retired.push_back(hook);
    FreeRetired();
}

void UiFreeRetiredHooks()
{
    FreeRetired();
}

ClUiWndHook::ClUiWndHook(CWnd* wnd) : m_wnd(wnd)
{
}

bool ClUiWndHook::TryBefore(wxEvent& event)
{
    FreeRetired();
    if (m_wnd == nullptr)
        return wxEvtHandler::TryBefore(event);
    ++g_hookFrames;
    const bool handled = Translate(event);
    --g_hookFrames;
    return handled || wxEvtHandler::TryBefore(event);
}

bool ClUiWndHook::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, bool posted)
{
    bool wentToDefault = false;
    const LRESULT answer = UiDispatch(m_wnd, message, wParam, lParam, &wentToDefault, posted);
    if (result != nullptr)
        *result = answer;
    return wentToDefault;
}

bool ClUiWndHook::DispatchInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{m_wnd->m_hWnd, message, wParam, lParam, 0, POINT{0, 0}};
    if (CWnd::WalkPreTranslateTree(nullptr, &msg))
        return false;  // translated: neither dispatched nor handed to the toolkit
    return Dispatch(message, wParam, lParam);
}

bool ClUiWndHook::Translate(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // This hook is in the chain of this window only, so the window is
    // there while its events come (even while the toolkit deletes it).
    wxWindow* own = reinterpret_cast<wxWindow*>(m_wnd->m_hWnd);
    const bool fromSelf = event.GetEventObject() == own;

    if (type == ORV_EVT_MESSAGE) {
        auto& message = static_cast<ClUiMessageEvent&>(event);
        LRESULT result = 0;
        const bool toDefault =
            Dispatch(message.Message(), message.WParam(), message.LParam(), &result, message.IsPosted());
        message.SetResult(result);
        return !toDefault;
    }
    if (type == wxEVT_DESTROY) {
        if (fromSelf)
            CWnd::DestroyAttached(own, FALSE);
        return false;
    }
    if (type == wxEVT_SIZE && fromSelf) {
        const wxRect at = own->GetRect();
        WINDOWPOS pos{m_wnd->m_hWnd, nullptr, at.x, at.y, at.width, at.height, 0};
        Dispatch(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        return false;  // the toolkit lays the window out as well
    }
    if (type == wxEVT_MOVE && fromSelf) {
        const wxRect at = own->GetRect();
        WINDOWPOS pos{m_wnd->m_hWnd, nullptr, at.x, at.y, at.width, at.height, SWP_NOSIZE};
        Dispatch(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        return false;
    }
    if ((type == wxEVT_SET_FOCUS || type == wxEVT_KILL_FOCUS) && fromSelf) {
        auto& focus = static_cast<wxFocusEvent&>(event);
        Dispatch(type == wxEVT_SET_FOCUS ? WM_SETFOCUS : WM_KILLFOCUS,
                 reinterpret_cast<WPARAM>(UiHandle(focus.GetWindow())), 0);
        return false;  // the toolkit keeps its own focus handling
    }
    if ((type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) && fromSelf) {
        auto& key = static_cast<wxKeyEvent&>(event);
        const UINT virtualKey = UiVirtualKey(key.GetKeyCode());
        if (virtualKey == 0)
            return false;
        UiSetModifiers(key.ControlDown(), key.ShiftDown(), key.AltDown());
        const bool down = type == wxEVT_KEY_DOWN;
        const UINT message = UiKeyMessage(virtualKey, key.AltDown(), down);
        // A press that an inner window without an object offered already,
        // handed on to its control: dispatched without a second offer.
        if (down && !UiFirstKeyOffer(key))
            return !Dispatch(message, virtualKey, UiKeyFlags(key.AltDown(), down));
        return !DispatchInput(message, virtualKey, UiKeyFlags(key.AltDown(), down));
    }
    if (const UINT mouse = MouseMessageOf(type); mouse != kNoMessage && fromSelf) {
        auto& m = static_cast<wxMouseEvent&>(event);
        UiSetModifiers(m.ControlDown(), m.ShiftDown(), m.AltDown());
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
            // A click first asks the window whether it activates; an answer
            // that eats the click ends it here.
            LRESULT answer = MA_ACTIVATE;
            Dispatch(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(UiHandle(wxGetTopLevelParent(own))),
                     MAKELPARAM(HTCLIENT, static_cast<int>(mouse)), &answer);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                return true;
        }
        WPARAM flags = UiMouseFlags(m.LeftIsDown(), m.RightIsDown(), m.MiddleIsDown(), m.ShiftDown(), m.ControlDown());
        LPARAM point = MAKELPARAM(m.GetX(), m.GetY());
        if (mouse == WM_MOUSEWHEEL) {
            const int delta = m.GetWheelDelta() > 0 ? m.GetWheelRotation() * 120 / m.GetWheelDelta() : 0;
            flags |= static_cast<WPARAM>(MAKEWPARAM(0, delta));
            const wxPoint screen = own->ClientToScreen(m.GetPosition());
            point = MAKELPARAM(screen.x, screen.y);
        }
        return !DispatchInput(mouse, flags, point);
    }
    if (type == wxEVT_CONTEXT_MENU) {
        // From this window, or from a toolkit control inside it that has no
        // object of its own (those with one translated it already).
        auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!fromSelf && (origin == nullptr || CWnd::FromHandlePermanent(UiHandle(origin)) != nullptr))
            return false;
        const wxPoint at = static_cast<wxContextMenuEvent&>(event).GetPosition();
        const LPARAM point = at == wxDefaultPosition ? kContextMenuFromKeyboard : MAKELPARAM(at.x, at.y);
        Dispatch(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(UiHandle(origin != nullptr ? origin : own)), point);
        return true;  // the default passes it to the parent itself
    }
    if (type == wxEVT_PAINT && fromSelf)
        return !Dispatch(WM_PAINT, 0, 0);
    if (type == wxEVT_CLOSE_WINDOW && fromSelf) {
        Dispatch(WM_CLOSE, 0, 0);
        return true;
    }
    if (auto* scroll = dynamic_cast<wxScrollWinEvent*>(&event); scroll != nullptr && fromSelf) {
        const UINT message = scroll->GetOrientation() == wxHORIZONTAL ? WM_HSCROLL : WM_VSCROLL;
        return !Dispatch(message, MAKEWPARAM(static_cast<int>(ScrollCode(type)), scroll->GetPosition()), 0);
    }
    if (auto* scroll = dynamic_cast<wxScrollEvent*>(&event); scroll != nullptr && !fromSelf) {
        const UINT message = scroll->GetOrientation() == wxHORIZONTAL ? WM_HSCROLL : WM_VSCROLL;
        const bool toDefault = Dispatch(message, MAKEWPARAM(static_cast<int>(ScrollCode(type)), scroll->GetPosition()),
                                        reinterpret_cast<LPARAM>(event.GetEventObject()));
        event.StopPropagation();  // a control's parent is its only receiver
        return !toDefault;
    }
    if (type == wxEVT_MENU) {
        // Menu commands are the frame's, which routes them on.
        if (!m_wnd->IsFrameWnd())
            return false;
        return !Dispatch(WM_COMMAND, MAKEWPARAM(event.GetId(), 0), 0);
    }
    if ((type == wxEVT_BUTTON || type == wxEVT_CHECKBOX || type == wxEVT_RADIOBUTTON || type == wxEVT_TEXT ||
         type == wxEVT_COMBOBOX) &&
        !fromSelf) {
        // A combo box's own text reports as a combo box's, not an edit's.
        const bool combo = dynamic_cast<wxComboBox*>(event.GetEventObject()) != nullptr;
        const int code = type == wxEVT_TEXT       ? static_cast<int>(combo ? CBN_EDITCHANGE : EN_CHANGE)
                         : type == wxEVT_COMBOBOX ? static_cast<int>(CBN_SELCHANGE)
                                                  : static_cast<int>(BN_CLICKED);
        auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
        const bool toDefault = Dispatch(WM_COMMAND, MAKEWPARAM(UiGetControlId(control), code),
                                        reinterpret_cast<LPARAM>(event.GetEventObject()));
        event.StopPropagation();
        return !toDefault;
    }
    return false;
}

LRESULT UiDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = wnd->m_hWnd;
    const bool current = g_current != nullptr && g_current->m_msg.hwnd == window && g_current->m_msg.message == message;
    // An object attached over another one passes its default on to that
    // one, as the toolkit's chain does with the event being handled.
    if (wnd->HasObjectBelow()) {
        if (current)
            g_current->m_default = true;
        return 0;
    }
    // The defaults below are the platform's own; for everything else the
    // default is the toolkit's handling of the event being translated.
    bool platformDefault = true;
    LRESULT result = 0;
    wxWindow* live = UiFindWindow(window);
    switch (message) {
    case WM_WINDOWPOSCHANGED:
        if (live != nullptr && (lParam == 0 || !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOSIZE))) {
            const wxSize client = live->GetClientSize();
            UiSendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.x, client.y));
        }
        break;
    case WM_SETTEXT:
        if (auto* entry = dynamic_cast<wxTextEntry*>(live)) {
            // An edit's or combo box's text, set without a change notification.
            entry->ChangeValue(UiText(reinterpret_cast<LPCSTR>(lParam)));
            result = TRUE;
        } else if (live != nullptr) {
            live->SetLabel(UiText(reinterpret_cast<LPCSTR>(lParam)));
            result = TRUE;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (UiIsContextMenuKey(static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0))
            UiSendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), kContextMenuFromKeyboard);
        else
            platformDefault = false;
        break;
    case WM_CONTEXTMENU:
        if (live != nullptr && !live->IsTopLevel() && live->GetParent() != nullptr)
            result = UiSendMessage(UiHandle(live->GetParent()), WM_CONTEXTMENU, wParam, lParam);
        break;
    case WM_MOUSEACTIVATE:
        // The parent answers first; without an answer the window activates.
        if (live != nullptr && !live->IsTopLevel() && live->GetParent() != nullptr)
            result = UiSendMessage(UiHandle(live->GetParent()), WM_MOUSEACTIVATE, wParam, lParam);
        if (result == 0)
            result = MA_ACTIVATE;
        break;
    case WM_CLOSE:
        if (CWnd* wnd = CWnd::FromHandlePermanent(window))
            wnd->DestroyWindow();
        else if (live != nullptr)
            live->Destroy();
        break;
    default:
        platformDefault = false;
        break;
    }
    if (!platformDefault && current)
        g_current->m_default = true;
    return result;
}
