/*
 * Connects a GTK leave handler to a window's widget and turns a grab's ungrab crossing into a
 * wxEVT_LEAVE_WINDOW event handled by that window.
 */
#include "platform/ui/uiungrableave.h"

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/window.h>

namespace {

gboolean OnToolkitLeave(GtkWidget* widget, GdkEventCrossing* crossing, gpointer data)
{
    // Plain crossings already arrive through wxWidgets, so handling them here too would report one
    // leave twice.
    if (crossing->mode != GDK_CROSSING_UNGRAB || crossing->window != gtk_widget_get_window(widget))
        return FALSE;
    auto* window = static_cast<wxWindow*>(data);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.m_x = static_cast<int>(crossing->x);
    leave.m_y = static_cast<int>(crossing->y);
    leave.SetEventObject(window);
    leave.SetId(window->GetId());
    window->HandleWindowEvent(leave);
    return FALSE;
}

}  // namespace

void UiPassUngrabLeaves(wxWindow* window)
{
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget != nullptr)
        g_signal_connect(widget, "leave-notify-event", G_CALLBACK(OnToolkitLeave), window);
}
