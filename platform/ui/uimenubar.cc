/*
 * Builds toolkit menus from parsed entries and ties them to a frame's messages. Items get
 * consecutive toolkit ids from kUiFirstMenuId, and a vector filled in the same order maps each id
 * back to its command. Choosing an item sends WM_COMMAND, opening a menu updates its items through
 * CCmdUI, and highlighting sends the command for the message line. The menu and accelerator texts
 * are read from a resource module.
 */
#include "platform/ui/uimenubar.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <wx/menu.h>

#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwnd.h"
#include "platform/win/codepage.h"

namespace {

// A menu item while its state is brought up to date.
class ClUiMenuCmdUI : public CCmdUI {
public:
    explicit ClUiMenuCmdUI(wxMenuItem* item) : m_item(item) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_item->Enable(on != FALSE);
    }
    void SetCheck(int check) override
    {
        // Only an entry marked CHECKED is built as a checkable item, and the toolkit does not
        // accept a check mark on others.
        if (m_item->IsCheckable())
            m_item->Check(check != 0);
    }
    void SetText(LPCSTR text) override
    {
        // Handlers pass text in the ANSI code page, while the menu code works in UTF-8.
        if (text != nullptr)
            m_item->SetItemLabel(wxString::FromUTF8(UiMenuShownText(AnsiToUtf8(text))));
    }

private:
    wxMenuItem* m_item;
};

// The commands of one built menu bar, kept with it.
class ClUiMenuBar : public wxMenuBar {
public:
    // The event handlers reach this vector through a pointer to the bar, so it has to live as long
    // as the bar's menus.
    std::vector<UINT> m_commands;
};

UINT CommandOf(const std::vector<UINT>& commands, int toolkitId)
{
    const long index = static_cast<long>(toolkitId) - kUiFirstMenuId;
    // The id kUiFirstMenuId + 2 gives commands[2]; an id outside the vector gives 0, which callers
    // take as no command.
    return index >= 0 && static_cast<size_t>(index) < commands.size() ? commands[static_cast<size_t>(index)] : 0;
}

void BindMenu(wxMenu* menu, ClUiMenuBar* bar, HWND frame)
{
    menu->Bind(wxEVT_MENU, [bar, frame](wxCommandEvent& event) {
        if (const UINT command = CommandOf(bar->m_commands, event.GetId()))
            UiSendMessage(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    });
    menu->Bind(wxEVT_MENU_OPEN, [menu, bar, frame](wxMenuEvent& event) {
        event.Skip();
        // An event that names another menu is left to that menu's own handler; one that names none
        // counts as this menu's.
        if (event.GetMenu() != nullptr && event.GetMenu() != menu)
            return;
        // Submenus are left out because BindAll gave each its own handler, which updates it when
        // it opens.
        if (CWnd* target = CWnd::FromHandlePermanent(frame))
            UiUpdateMenuItems(menu, bar->m_commands, target, false);
    });
    menu->Bind(wxEVT_MENU_HIGHLIGHT, [bar, frame](wxMenuEvent& event) {
        const UINT command = CommandOf(bar->m_commands, event.GetMenuId());
        // An item without a command, such as a submenu's title, brings back the idle message.
        UiSendMessage(frame, WM_SETMESSAGESTRING, command != 0 ? command : AFX_IDS_IDLEMESSAGE, 0);
    });
    menu->Bind(wxEVT_MENU_CLOSE, [frame](wxMenuEvent& event) {
        event.Skip();
        UiSendMessage(frame, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    });
}

void BindAll(wxMenu* menu, ClUiMenuBar* bar, HWND frame)
{
    BindMenu(menu, bar, frame);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            BindAll(item->GetSubMenu(), bar, frame);
    }
}

}  // namespace

void UiUpdateMenuItems(wxMenu* menu, const std::vector<UINT>& commands, CWnd* target, bool popups)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            if (popups)
                UiUpdateMenuItems(item->GetSubMenu(), commands, target, popups);
            continue;
        }
        const UINT command = item->IsSeparator() ? 0 : CommandOf(commands, item->GetId());
        if (command == 0)
            continue;
        ClUiMenuCmdUI ui(item);
        ui.m_nID = command;
        // TRUE disables an item whose command has no handler.
        ui.DoUpdate(target, TRUE);
    }
}

bool UiLoadResourceText(HINSTANCE module, const char* kind, UINT id, std::string* text)
{
    ClUiResourceModule resources;
    if (!resources.Attach(module))
        return false;
    const std::string file = resources.Find(kind, std::to_string(id));
    std::ifstream in(file, std::ios::binary);
    // On failure the caller's string keeps its old contents.
    if (file.empty() || !in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

bool UiLoadFrameMenu(HINSTANCE module, UINT id, ClUiFrameMenu* menu)
{
    std::string text;
    const bool hasMenu = UiLoadResourceText(module, "menu", id, &text);
    menu->m_bar = hasMenu ? UiReadMenu(text) : std::vector<UiMenuEntry>();
    // The same string is used again, so after a failed read it still holds the menu's text; the
    // flag, not the string, decides whether there are accelerators.
    const bool hasAccel = UiLoadResourceText(module, "accel", id, &text);
    menu->m_accel = hasAccel ? UiReadAccelerators(text) : std::vector<ACCEL>();
    return hasMenu || hasAccel;
}

void UiFillMenu(wxMenu* popup, const std::vector<UiMenuEntry>& entries, std::vector<UINT>* commands,
                const std::function<wxBitmap(UINT)>& picture)
{
    for (const UiMenuEntry& entry : entries) {
        if (entry.m_popup) {
            auto* sub = new wxMenu;
            UiFillMenu(sub, entry.m_entries, commands, picture);
            popup->AppendSubMenu(sub, wxString::FromUTF8(UiMenuLabel(entry.m_text)));
        } else if (entry.m_command == 0) {
            popup->AppendSeparator();
        } else {
            // The id is taken from the vector's size just before the command is pushed, and the
            // two must stay together. With five commands recorded, the next item gets
            // kUiFirstMenuId + 5 and index 5. Submenus share the vector, so ids do not repeat
            // within a bar.
            const int id = kUiFirstMenuId + static_cast<int>(commands->size());
            commands->push_back(entry.m_command);
            auto* item = new wxMenuItem(popup, id, wxString::FromUTF8(UiMenuShownText(entry.m_text)), wxEmptyString,
                                        entry.m_checked ? wxITEM_CHECK : wxITEM_NORMAL);
            // Checkable items get no picture. A bitmap is set before Append and the check mark
            // after it, because the GTK port creates the native item when it is appended.
            if (!entry.m_checked && picture) {
                if (const wxBitmap bitmap = picture(entry.m_command); bitmap.IsOk())
                    item->SetBitmap(bitmap);
            }
            popup->Append(item);
            if (entry.m_checked)
                item->Check(true);
        }
    }
}

wxMenuBar* UiBuildMenuBar(const std::vector<UiMenuEntry>& bar, HWND frame, const std::function<wxBitmap(UINT)>& picture)
{
    auto* menuBar = new ClUiMenuBar;
    for (const UiMenuEntry& popup : bar) {
        auto* menu = new wxMenu;
        UiFillMenu(menu, popup.m_entries, &menuBar->m_commands, picture);
        // Must follow UiFillMenu, since it binds only the submenus that already exist.
        BindAll(menu, menuBar, frame);
        menuBar->Append(menu, wxString::FromUTF8(UiMenuLabel(popup.m_text)));
    }
    // The bar owns the menus appended to it, and the caller takes over the bar.
    return menuBar;
}
