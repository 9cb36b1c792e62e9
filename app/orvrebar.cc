#include "app/orvrebar.h"

#include <wx/window.h>

IMPLEMENT_DYNCREATE(ClOrvRebar, CReBar)

BOOL ClOrvRebar::Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    if (!CReBar::Create(parent, ctrlStyle, style, id))
        return FALSE;
    // The toolkit erases the background in this colour.
    if (wxWindow* window = GetWxWindow())
        window->SetBackgroundColour(wxColour(192, 192, 192));
    return TRUE;
}
