// Colours as the platform writes them: a COLORREF is 0x00BBGGRR. The
// system colours the kit paints with come from the toolkit's theme.
#pragma once

#include <cstdint>

#include <wx/colour.h>

#include "platform/win/types.h"

typedef DWORD COLORREF;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GetGValue(COLORREF colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF colour) { return static_cast<int>((colour >> 16) & 0xFF); }

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

// The theme's colour of a COLOR_ index (those above; black for others).
COLORREF GetSysColor(int index);
wxColour UiColour(COLORREF colour);
