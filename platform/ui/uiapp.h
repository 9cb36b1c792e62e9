// The window layer's start-up and end.
//
// UiStartWindowLayer makes sure a toolkit application exists (a plain one
// when the program has made none), loads the image handlers and routes
// thread messages, idle time and keys through the layer. The libraries
// above learn of the layer only through the hooks that their installer
// fills from above (OrvUiInstallHooks, "classlib/ui/orvuihooks.h").
// Programs start it once, on the main thread.
#pragma once

#include <string>

#include "platform/win/types.h"

class wxString;
class wxWindow;

// False when the toolkit cannot start, as without a display.
bool UiStartWindowLayer();
// Deletes the windows left and the messages still posted, and stops
// routing keys; the toolkit application stays.
void UiStopWindowLayer();

// Windows-1251 text as the toolkit's string, and back.
wxString UiText(const char* text);
std::string UiAnsiText(const wxString& text);
// The window behind a handle when it is a live window of this process,
// else null: a handle from elsewhere is never followed.
wxWindow* UiFindWindow(HWND window);
inline HWND UiHandle(wxWindow* window)
{
    return reinterpret_cast<HWND>(window);
}
