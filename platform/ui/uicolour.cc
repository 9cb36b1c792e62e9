/*
 * Translates between the toolkit's theme colours and packed COLORREF values. GetSysColor maps an
 * index to a theme colour and packs it; UiColour unpacks a COLORREF for drawing with the toolkit.
 */
#include "platform/ui/uicolour.h"

#include <wx/settings.h>

COLORREF GetSysColor(int index)
{
    wxColour colour;
    switch (index) {
    case COLOR_WINDOW:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        break;
    case COLOR_BTNSHADOW:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        break;
    case COLOR_BTNHIGHLIGHT:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        break;
    case COLOR_3DDKSHADOW:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
        break;
    case COLOR_BTNFACE:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        break;
    case COLOR_BTNTEXT:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        break;
    case COLOR_INFOTEXT:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
        break;
    case COLOR_INFOBK:
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
        break;
    default:
        // Leaves before the components are read, since colour was never set for this index.
        return RGB(0, 0, 0);
    }
    // Red lands in the lowest byte: red 0x12, green 0x34, blue 0x56 give 0x00563412.
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

wxColour UiColour(COLORREF colour)
{
    // The top byte of the COLORREF is ignored.
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
