/*
 * Walks a wxWidgets window tree depth first to find where keyboard focus can land. Collect appends
 * to one shared list, FindPaneTabStops hands that list out, and FindPaneTabStop takes its first or
 * last entry and turns it back into a CWnd.
 */
#include "shell/find/findtabstops.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

namespace {

void Collect(wxWindow* window, std::vector<wxWindow*>* stops)
{
    for (wxWindow* child : window->GetChildren()) {
        // Skipping a child skips its whole subtree, so an enabled control inside a hidden panel is
        // not listed.
        if (!child->IsShown() || !child->IsEnabled() || child->IsTopLevel())
            continue;
        // A window holding controls is no stop itself: its controls are.
        const size_t before = stops->size();
        Collect(child, stops);
        if (stops->size() == before && child->AcceptsFocusFromKeyboard())
            stops->push_back(child);
    }
}

}  // namespace

std::vector<wxWindow*> FindPaneTabStops(wxWindow* window)
{
    std::vector<wxWindow*> stops;
    if (window != nullptr)
        Collect(window, &stops);
    return stops;
}

CWnd* FindPaneTabStop(CWnd* window, bool last)
{
    wxWindow* own = window != nullptr ? window->GetWxWindow() : nullptr;
    if (own == nullptr)
        return nullptr;
    const std::vector<wxWindow*> stops = FindPaneTabStops(own);
    // Collect looks only at children, so the window itself has to be tested here.
    if (stops.empty())
        return own->AcceptsFocusFromKeyboard() ? window : nullptr;
    return CWnd::FromHandle(UiHandle(last ? stops.back() : stops.front()));
}
