// The toolkit's native modal dialogs, which run their own loop from GTK
// (printing and page setup): those over a window answer Cancel when the
// window's destruction is put off ("platform/ui/uiputoff.h").
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "platform/ui/uiputoff.h"

namespace {

// Whether window is one of the toolkit's own top-level windows (its
// dialogs end through the toolkit).
bool ToolkitWindow(GtkWindow* window)
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (top->GetHandle() == GTK_WIDGET(window))
            return true;
    }
    return false;
}

}  // namespace

void UiCancelNativeDialogsOver(wxWindow* top)
{
    GtkWidget* owner = top != nullptr ? top->GetHandle() : nullptr;
    if (owner == nullptr)
        return;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (!GTK_IS_DIALOG(window) || !gtk_window_get_modal(window) || ToolkitWindow(window))
            continue;
        for (GtkWindow* over = gtk_window_get_transient_for(window); over != nullptr;
             over = gtk_window_get_transient_for(over)) {
            if (GTK_WIDGET(over) == owner) {
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
                break;
            }
        }
    }
    g_list_free(windows);
}
