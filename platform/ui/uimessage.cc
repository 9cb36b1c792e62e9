#include "platform/ui/uimessage.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"

wxDEFINE_EVENT(ORV_EVT_MESSAGE, ClUiMessageEvent);

ClUiMessageEvent::ClUiMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : wxEvent(0, ORV_EVT_MESSAGE), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

BOOL UiPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wxWindow* target = UiFindWindow(window);
    if (target == nullptr)
        return FALSE;
    target->GetEventHandler()->QueueEvent(new ClUiMessageEvent(message, wParam, lParam));
    return TRUE;
}
