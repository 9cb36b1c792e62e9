// The window layer's start-up and the hooks it fills.
//
// OrvUiInstallHooks makes sure a toolkit application exists (a plain one
// when the program has made none), then installs the window layer into
// the libraries below it: KitCom's message boxes, dialog boxes (DlgBox), clipboard,
// notification-area icon and debug window; the class library's message
// box, window functions, icons and thread messages (the idle wake-up). Last it opens the debug window when
// "pelvrin.ini" asks for one. Programs call it once at start-up, on the
// main thread; tests call it before their window tests.
#pragma once

#include <string>

#include "platform/win/types.h"

class wxString;
class wxWindow;

// False (nothing installed) when the toolkit cannot start, as without a display.
bool OrvUiInstallHooks();
// Destroys this process's debug window and removes every hook.
void OrvUiRemoveHooks();

// The program's main loop ends: at once when it is the loop running, else
// once the loops run over it (a dialog's, a wait's) have returned; the
// toolkit's own ending touches only the main loop while it runs.
void UiEndMainLoop();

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
