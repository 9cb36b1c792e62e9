/*
 * Puts text on the clipboard and keeps the table of notification-area icons. An icon lives as long
 * as its entry in g_trayIcons, and a left press on it is posted to its window as a message.
 */
#include "platform/ui/uishell.h"

#include <map>
#include <memory>
#include <utility>

#include <wx/bmpbndl.h>
#include <wx/clipbrd.h>
#include <wx/taskbar.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uimessage.h"

namespace {

constexpr LPARAM kLeftButtonDown = 0x0201;  // WM_LBUTTONDOWN

class ClUiTrayIcon : public wxTaskBarIcon {
public:
    ClUiTrayIcon(HWND window, UINT id, UINT message)
    {
        // Captured by value, so the handler does not depend on the constructor's arguments.
        Bind(wxEVT_TASKBAR_LEFT_DOWN, [window, id, message](wxTaskBarIconEvent&) {
            UiPostMessage(window, message, id, kLeftButtonDown);
        });
    }
};

std::map<std::pair<HWND, UINT>, std::unique_ptr<ClUiTrayIcon>> g_trayIcons;

}  // namespace

BOOL UiTextToClipboard(const char* text)
{
    if (text == nullptr || !wxTheClipboard->Open())
        return FALSE;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    const bool done = wxTheClipboard->SetData(new wxTextDataObject(UiText(text)));
    wxTheClipboard->Close();
    return done ? TRUE : FALSE;
}

BOOL UiAddTrayIcon(HWND window, UINT id, const char* icon, const char* tip, UINT message)
{
    if (UiFindWindow(window) == nullptr || !wxTaskBarIcon::IsAvailable())
        return FALSE;
    auto tray = std::make_unique<ClUiTrayIcon>(window, id, message);
    HICON picture = UiKitIcon(icon);
    const bool shown = tray->SetIcon(wxBitmapBundle(UiIconOf(picture)), UiText(tip));
    UiIconDestroy(picture);
    // An icon that could not be shown is destroyed here and never enters the table.
    if (!shown)
        return FALSE;
    // A second icon under the same window and id replaces the first, which is destroyed.
    g_trayIcons[{window, id}] = std::move(tray);
    return TRUE;
}

BOOL UiDeleteTrayIcon(HWND window, UINT id)
{
    auto found = g_trayIcons.find({window, id});
    if (found == g_trayIcons.end())
        return FALSE;
    found->second->RemoveIcon();
    g_trayIcons.erase(found);
    return TRUE;
}
