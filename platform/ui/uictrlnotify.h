// What the list and tree controls share with their parent and their
// toolkit control.
#pragma once

#include <cstddef>

#include <wx/event.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

// The control's notification: the record's header gets the control's
// window, id and code, and goes to the parent as WM_NOTIFY (which reflects
// it to the control first); without a parent only the reflection hears
// it. The answer.
LRESULT UiNotifyParent(CWnd* control, NMHDR* header, UINT code);

// Hands each of the events of the toolkit control window to handler of
// the Control attached to it now (looked up at each event, since the
// object may have let go of the window); with none the event goes on.
template <class Control, class Event, size_t N>
void UiBindControlEvents(wxWindow* window, const wxEventTypeTag<Event> (&events)[N], void (Control::*handler)(Event&))
{
    for (const auto& type : events) {
        window->Bind(type, [window, handler](Event& event) {
            if (auto* self = dynamic_cast<Control*>(CWnd::FromHandlePermanent(UiHandle(window))))
                (self->*handler)(event);
            else
                event.Skip();
        });
    }
}
