// Menus of frames: a menu resource and the accelerator table of the same
// id, and the toolkit menus built from them.
//
// Toolkit menu ids stay below 0x7FFF, so every command of a built menu gets
// the id kUiFirstMenuId + its place in the menu's command list, and its
// choice is turned back into the command.
//
// A frame's menu bar (UiBuildMenuBar) sends its commands to the frame as
// WM_COMMAND (code 0), brings a popup's items up to date through the
// frame's command routing as the popup opens (CCmdUI: enabled, checked,
// text; a command nobody handles is disabled), and puts the highlighted
// item's prompt on the frame's message pane (WM_SETMESSAGESTRING, the idle
// message once the menu closes). Items that start checked are check items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/uiaccel.h"
#include "platform/ui/uimenu.h"

class CWnd;
class wxBitmap;
class wxMenu;
class wxMenuBar;

constexpr int kUiFirstMenuId = 100;

// The menu and accelerators of one resource id; either may be missing.
struct ClUiFrameMenu {
    std::vector<UiMenuEntry> m_bar;
    std::vector<ACCEL> m_accel;
};

// The menu/ID.txt and accel/ID.txt of module's resources (null: the
// program); false when neither exists.
bool UiLoadFrameMenu(HINSTANCE module, UINT id, ClUiFrameMenu* menu);
// The text of a resource file of module (null: the program), or false.
bool UiLoadResourceText(HINSTANCE module, const char* kind, UINT id, std::string* text);

// Appends entries to popup; each command is appended to commands and gets
// the toolkit id kUiFirstMenuId + its place there. picture (may be empty)
// gives an item's picture, an empty bitmap for none.
void UiFillMenu(wxMenu* popup, const std::vector<UiMenuEntry>& entries, std::vector<UINT>* commands,
                const std::function<wxBitmap(UINT)>& picture = {});

// Brings the items of menu (and, with popups, of the popups in it) up to
// date through target's command routing (CCmdUI: enabled, checked, text;
// a command nobody handles is disabled); commands as UiFillMenu made them.
void UiUpdateMenuItems(wxMenu* menu, const std::vector<UINT>& commands, CWnd* target, bool popups);

// A menu bar for the frame window; the caller attaches it (the frame owns it then).
wxMenuBar* UiBuildMenuBar(const std::vector<UiMenuEntry>& bar, HWND frame,
                          const std::function<wxBitmap(UINT)>& picture = {});
