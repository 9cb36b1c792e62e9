// The message channel of our own: numeric window messages keep their
// numbers and parameters and travel to a window as one wx event type.
//
// Sending runs the receiver's handlers now and answers what they left in
// the event (0 when nobody answered). Posting queues the message in one
// first-in, first-out queue of the process and returns at once; it is
// delivered from the event loop after everything posted before it. A
// window is checked at both ends: a handle that is not a live window of
// this process is never followed ("platform/ui/uiapp.h", UiFindWindow),
// and a message whose window is gone by delivery is dropped.
//
// Threads: every window lives on the main thread. A post from another
// thread is queued to it (its window is checked at delivery); a send from
// another thread is refused (answer 0, traced): there is no cross-thread
// send.
//
// Sent or posted: a window's handler can tell a posted message from a sent
// one (UiCurrentMessagePosted, "platform/ui/uiwndhook.h"), so that a
// receiver that frees a posted parameter leaves a sent one to its sender.
//
// Owned parameters: a post whose lParam points at something the receiver
// owns and frees names a drop function. When the message cannot be
// delivered after a successful post (its window is gone, or the channel
// shuts down), the channel calls drop(lParam) instead; when the post itself
// fails (FALSE) nothing was taken and the sender frees it. Either way the
// parameter is freed exactly once.
#pragma once

#include <wx/event.h>

#include "platform/win/types.h"

class ClUiMessageEvent : public wxEvent {
public:
    ClUiMessageEvent(UINT message = 0, WPARAM wParam = 0, LPARAM lParam = 0);
    wxEvent* Clone() const override { return new ClUiMessageEvent(*this); }

    UINT Message() const { return m_message; }
    WPARAM WParam() const { return m_wParam; }
    LPARAM LParam() const { return m_lParam; }
    // The answer of a sent message.
    LRESULT Result() const { return m_result; }
    void SetResult(LRESULT result) { m_result = result; }
    // Whether it came through the posted queue.
    bool IsPosted() const { return m_posted; }
    void SetPosted() { m_posted = true; }

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_result = 0;
    bool m_posted = false;
};

wxDECLARE_EVENT(ORV_EVT_MESSAGE, ClUiMessageEvent);

typedef void (*UI_DROP_PARAM)(LPARAM lParam);

// Queues the message to window; FALSE (nothing queued) when window is not a
// live window of this process or there is no toolkit application.
BOOL UiPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UI_DROP_PARAM drop = nullptr);
// Runs the window's handlers now and answers their result; 0 for a handle
// that is not a live window of this process, and from another thread.
LRESULT UiSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers what is queued now (the event loop does this by itself).
void UiDeliverPosted();
// Drops everything queued, calling the drop functions (shut-down).
void UiDropPosted();
