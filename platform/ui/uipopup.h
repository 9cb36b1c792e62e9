// Context menus built by code: the entries (a command, its Windows-1251
// text, enabled or not; command 0 is a separator) are shown at a client
// point of a window and the chosen command is answered (0 for none).
//
// Every context menu (these, and the menu resources' popups that the
// class library shows) is shown through one seam: UiSetPopupPresenter
// lets a test see the toolkit's menu and choose for the user (or show it
// for a screenshot); null puts the toolkit's own popup back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/types.h"

class wxMenu;
class wxPoint;
class wxWindow;

struct UiPopupItem {
    UINT m_command;      // 0: a separator
    std::string m_text;  // Windows-1251
    BOOL m_enabled;
};

UINT UiTrackPopupMenu(HWND owner, const std::vector<UiPopupItem>& items, POINT client);

// Answers the toolkit's menu id chosen (wxID_NONE for none).
typedef std::function<int(wxWindow* window, wxMenu& menu, const wxPoint& at)> UI_POPUP_PRESENTER;
void UiSetPopupPresenter(UI_POPUP_PRESENTER presenter);
// Shows menu at a client point of window (wxDefaultPosition: the mouse)
// through the presenter; the toolkit's id chosen, wxID_NONE for none.
int UiPresentPopup(wxWindow* window, wxMenu& menu, const wxPoint& at);
