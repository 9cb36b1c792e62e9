/*
 * Swaps a placeholder control of a dialog for a real one, which takes over its rectangle and id.
 */
#include "classlib/ui/sfcdlgbar.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"

BOOL SfcTakePlaceholder(CWnd* dialog, int id, RECT* place)
{
    CWnd* placeholder = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
    wxWindow* window = placeholder != nullptr ? placeholder->GetWxWindow() : nullptr;
    if (window == nullptr)
        return FALSE;
    // Read before Destroy. A placeholder at x 10 with width 100 gives right = 110, one past its
    // last column.
    const wxRect at = window->GetRect();
    *place = RECT{at.x, at.y, at.x + at.width, at.y + at.height};
    window->Destroy();
    return TRUE;
}

BOOL SfcBarInPlaceOf(CWnd* dialog, int id, CProgressCtrl& bar)
{
    RECT place;
    return SfcTakePlaceholder(dialog, id, &place) &&
           bar.Create(WS_VISIBLE, place, dialog, static_cast<UINT>(id));
}
