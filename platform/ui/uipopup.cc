/*
 * Builds a toolkit menu from command entries, shows it and turns the chosen menu id back into a
 * command. UiTrackPopupMenu goes through UiPresentPopup, which prefers the presenter kept in
 * Presenter() over the window's own popup.
 */
#include "platform/ui/uipopup.h"

#include <wx/menu.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"

namespace {

UI_POPUP_PRESENTER& Presenter()
{
    static UI_POPUP_PRESENTER presenter;
    return presenter;
}

}  // namespace

void UiSetPopupPresenter(UI_POPUP_PRESENTER presenter)
{
    Presenter() = std::move(presenter);
}

int UiPresentPopup(wxWindow* window, wxMenu& menu, const wxPoint& at)
{
    return Presenter() ? Presenter()(window, menu, at) : window->GetPopupMenuSelectionFromUser(menu, at);
}

UINT UiTrackPopupMenu(HWND owner, const std::vector<UiPopupItem>& items, POINT client)
{
    wxWindow* window = UiFindWindow(owner);
    if (window == nullptr || items.empty())
        return 0;
    // The toolkit keeps menu ids below 32767: the entries carry their index.
    constexpr int kFirstId = 100;
    wxMenu menu;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].m_command == 0) {
            menu.AppendSeparator();
            continue;
        }
        const int id = kFirstId + static_cast<int>(i);
        menu.Append(id, UiText(items[i].m_text.c_str()));
        menu.Enable(id, items[i].m_enabled != FALSE);
    }
    const wxPoint at(client.x, client.y);
    const int chosen = UiPresentPopup(window, menu, at);
    // The entry at index 2 has id 102, and 102 - 100 leads back to it. The range test comes before
    // the lookup because a presenter may answer an id no entry has.
    const int index = chosen - kFirstId;
    if (chosen == wxID_NONE || index < 0 || index >= static_cast<int>(items.size()) || !items[index].m_enabled)
        return 0;
    return items[static_cast<size_t>(index)].m_command;
}
