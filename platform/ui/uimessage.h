// The message channel of our own: numeric window messages keep their
// numbers and parameters and travel to a window as one wx event type.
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

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

wxDECLARE_EVENT(ORV_EVT_MESSAGE, ClUiMessageEvent);

// Queues the message to window when it is a live window of this process
// (GUI thread); FALSE otherwise.
BOOL UiPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
