// Keys and mouse buttons as the platform's messages carry them: toolkit
// key codes to virtual keys, the key messages' flags, the mouse messages'
// MK_ flags, and GetKeyState answered from the modifiers of the input event
// being translated (so that input delivered at the translation layer, as
// the window tests do, reads as typed). Needs no window.
#pragma once

#include "platform/framework/winmsg.h"

// The virtual key of a toolkit key code (letters and digits keep their
// upper-case codes); 0 for a key without one.
UINT UiVirtualKey(int toolkitKey);
// WM_SYSKEYDOWN/UP while Alt is held and for F10, else WM_KEYDOWN/UP.
UINT UiKeyMessage(UINT virtualKey, bool alt, bool down);
// lParam of a key message: repeat count 1, bit 29 with Alt, bits 30 and 31
// for a release.
LPARAM UiKeyFlags(bool alt, bool down);
// Shift+F10 and the menu key ask for a context menu.
bool UiIsContextMenuKey(UINT virtualKey, bool shift);
// wParam of a mouse message.
WPARAM UiMouseFlags(bool left, bool right, bool middle, bool shift, bool control);

// The modifiers of the input being handled now.
void UiSetModifiers(bool control, bool shift, bool alt);
// For VK_CONTROL, VK_SHIFT and VK_MENU: negative (high bit set) while held.
SHORT GetKeyState(int virtualKey);
// Whether the key is down now (its state's high bit).
inline bool UiKeyHeld(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}
