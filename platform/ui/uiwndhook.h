// The one place where toolkit events become window messages.
//
// A ClUiWndHook is pushed onto the event-handler chain of a window that a
// CWnd is attached to, so it sees the window's events first. It turns
// them into messages with their documented parameters and hands them to
// the CWnd's WindowProc:
//
//   toolkit event                 message(s)
//   our message event             the message itself; its answer is the event's result
//   size                          WM_WINDOWPOSCHANGED (x, y, cx, cy of the window), whose
//                                 default sends WM_SIZE (SIZE_RESTORED, client cx | cy << 16)
//   move                          WM_WINDOWPOSCHANGED with SWP_NOSIZE (no WM_SIZE then)
//   focus gained / lost           WM_SETFOCUS / WM_KILLFOCUS (wParam: the other window)
//   key down / up                 WM_KEYDOWN, WM_SYSKEYDOWN (Alt, F10) / ..UP: virtual key,
//                                 flags (uikeys.h); Shift+F10 and the menu key then give
//                                 WM_CONTEXTMENU at (-1, -1) unless handled
//   mouse buttons, moves, wheel   WM_xBUTTONDOWN/UP/DBLCLK, WM_MOUSEMOVE, WM_MOUSEWHEEL:
//                                 MK_ flags, client point; a button down is preceded by
//                                 WM_MOUSEACTIVATE (the parent's answer by default, else
//                                 MA_ACTIVATE), whose ..ANDEAT answers drop the click
//   context menu                  WM_CONTEXTMENU (wParam: the window, lParam: screen point,
//                                 or -1 from the keyboard); the default goes to the parent
//   scroll (own bar / a control)  WM_HSCROLL, WM_VSCROLL: code | position << 16, the bar
//   menu item, button, text edit  WM_COMMAND: id | code << 16 (BN_CLICKED, EN_CHANGE), control;
//                                 a combo box's text: CBN_EDITCHANGE
//   check box, radio button       WM_COMMAND with BN_CLICKED
//   combo box selection           WM_COMMAND with CBN_SELCHANGE
//   paint                         WM_PAINT
//   close                         WM_CLOSE, whose default destroys the window
//   destroy                       WM_DESTROY; then the object is detached (PostNcDestroy)
//
// Key and mouse messages are first offered to PreTranslateMessage from the
// target window up to its top-level window (a key press once: see
// "platform/ui/uikeyoffer.h"). What a handler leaves to the
// default (DefWindowProc, Default) goes on to the toolkit's own handling
// of the event.
#pragma once

#include <wx/event.h>

#include "platform/framework/winmsg.h"

class wxWindow;

class CWnd;

class ClUiWndHook : public wxEvtHandler {
public:
    explicit ClUiWndHook(CWnd* wnd);

    CWnd* Wnd() const { return m_wnd; }
    // The object has let go of the window: events go past this hook.
    void Release() { m_wnd = nullptr; }

protected:
    // Every handler of a window's chain is asked here first.
    bool TryBefore(wxEvent& event) override;

private:
    bool Translate(wxEvent& event);
    // Runs message through the object; true when the toolkit's own
    // handling is wanted (the message went to the default).
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr, bool posted = false);
    bool DispatchInput(UINT message, WPARAM wParam, LPARAM lParam);

    CWnd* m_wnd;
};

// Runs a message through wnd's WindowProc now, noting whether it went to
// the default (wentToDefault may be null); posted: it came through the
// posted queue.
LRESULT UiDispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool* wentToDefault = nullptr,
                   bool posted = false);
// The default handling of a message for wnd (CWnd::DefWindowProc): the
// object below it when one is attached under it; else the platform's
// defaults, and, for the message being translated from a toolkit event
// now, the toolkit's own handling of that event.
LRESULT UiDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The message being handled now, or null.
const MSG* UiCurrentMessage();
// Whether the message being handled now was posted (false when it was
// sent, translated from a toolkit event, or none is being handled).
bool UiCurrentMessagePosted();
// True while any message is being handled.
bool UiInDispatch();
// True while a message is being handled by a window inside top, or inside
// a window top owns.
bool UiHandlerRunsWithin(wxWindow* top);
// A hook its object has let go of; freed once no hook is handling an event.
void UiRetireHook(ClUiWndHook* hook);
// Frees the hooks retired while events were being handled; at the end of
// the program no event comes after the last one to free them.
void UiFreeRetiredHooks();
