#include "platform/ui/uiwindows.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uimenubar.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uipopup.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwnd.h"
#include "platform/win/codepage.h"

namespace {

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND

bool IsToolWindow(wxWindow* window)
{
    return window->HasFlag(wxFRAME_TOOL_WINDOW);
}

// The popup of a menu resource, or null.
std::unique_ptr<wxMenu> LoadPopup(HINSTANCE module, UINT menuId, LPCSTR subMenu, std::vector<UINT>* commands)
{
    std::string text;
    std::vector<UiMenuEntry> entries;
    if (!UiLoadResourceText(module, "menu", menuId, &text) || !UiReadPopup(text, AnsiToUtf8(subMenu), &entries))
        return nullptr;
    auto popup = std::make_unique<wxMenu>();
    UiFillMenu(popup.get(), entries, commands);
    return popup;
}

}  // namespace

UINT UiContextMenu(HMENU menu, UINT menuId, HINSTANCE resourceModule, LPCSTR subMenu, const POINT* point,
                   HWND owner)
{
    wxWindow* window = UiFindWindow(owner);
    if (window == nullptr)
        return 0;
    std::unique_ptr<wxMenu> loaded;
    std::vector<UINT> commands;
    wxMenu* popup = reinterpret_cast<wxMenu*>(menu);
    if (popup == nullptr) {
        loaded = LoadPopup(resourceModule, menuId, subMenu, &commands);
        popup = loaded.get();
    }
    if (popup == nullptr)
        return 0;
    // A frame brings a popup of its menu resources up to date through its
    // command routing, as it does its menu bar's.
    if (CWnd* target = CWnd::FromHandlePermanent(owner); loaded != nullptr && target != nullptr && target->IsFrameWnd())
        UiUpdateMenuItems(popup, commands, target, true);
    const wxPoint at = point != nullptr ? window->ScreenToClient(wxPoint(point->x, point->y)) : wxDefaultPosition;
    int chosen = UiPresentPopup(window, *popup, at);
    if (chosen == wxID_NONE || chosen <= 0)
        return 0;
    if (loaded != nullptr) {
        const size_t index = static_cast<size_t>(chosen - kUiFirstMenuId);
        if (chosen < kUiFirstMenuId || index >= commands.size())
            return 0;
        chosen = static_cast<int>(commands[index]);
    }
    ClUiMessageEvent command(kCommandMessage, static_cast<WPARAM>(chosen), 0);
    window->GetEventHandler()->ProcessEvent(command);
    return static_cast<UINT>(chosen);
}

HWND UiParentFrame(HWND window)
{
    // A frame object (also one attached over a foreign window) or a
    // toolkit frame, whichever comes first, as CWnd::GetParentFrame ends
    // its search.
    wxWindow* live = UiFindWindow(window);
    for (wxWindow* parent = live != nullptr ? live->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent()) {
        CWnd* wnd = CWnd::FromHandlePermanent(UiHandle(parent));
        if ((wnd != nullptr && wnd->IsFrameWnd()) || dynamic_cast<wxFrame*>(parent) != nullptr)
            return UiHandle(parent);
        if (wnd != nullptr && wnd->HostsForeignObjects())
            return nullptr;
    }
    return nullptr;
}

HWND UiTopWindow(HWND window)
{
    wxWindow* live = UiFindWindow(window);
    if (live == nullptr)
        return nullptr;
    while (live->GetParent() != nullptr)
        live = live->GetParent();
    return UiHandle(live);
}

HWND UiMainWindow()
{
    // The toolkit's top window falls back to the first frame, which may be
    // a tool window (the debug window is one): a tool window is never the
    // main window.
    wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    if (top == nullptr || !IsToolWindow(top))
        return UiHandle(top);
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxFrame*>(window) != nullptr && !IsToolWindow(window))
            return UiHandle(window);
    }
    return nullptr;
}

BOOL UiGetWindowRect(HWND window, BOOL client, RECT* rect)
{
    wxWindow* live = UiFindWindow(window);
    if (live == nullptr)
        return FALSE;
    const wxRect area = client ? wxRect(wxPoint(0, 0), live->GetClientSize()) : live->GetScreenRect();
    *rect = RECT{area.GetLeft(), area.GetTop(), area.GetLeft() + area.GetWidth(), area.GetTop() + area.GetHeight()};
    return TRUE;
}

BOOL UiMoveWindow(HWND window, const RECT* rect, BOOL repaint)
{
    wxWindow* live = UiFindWindow(window);
    if (live == nullptr)
        return FALSE;
    const wxRect before = live->GetRect();
    live->SetSize(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, wxSIZE_ALLOW_MINUS_ONE);
    const wxRect after = live->GetRect();
    // The toolkit announces a child's new size but never its move alone
    // (top-level windows have their move events).
    if (!live->IsTopLevel() && after.GetSize() == before.GetSize() && after.GetPosition() != before.GetPosition()) {
        WINDOWPOS pos{window, nullptr, after.x, after.y, after.width, after.height, SWP_NOSIZE};
        UiSendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    if (repaint)
        live->Refresh();
    return TRUE;
}

void UiUpdateWindow(HWND window)
{
    if (wxWindow* live = UiFindWindow(window)) {
        live->Layout();
        live->Update();
    }
}
