#include "classlib/ui/sfcdlgbar.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"

BOOL SfcBarInPlaceOf(CWnd* dialog, int id, CProgressCtrl& bar)
{
    CWnd* placeholder = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
    wxWindow* window = placeholder != nullptr ? placeholder->GetWxWindow() : nullptr;
    if (window == nullptr)
        return FALSE;
    const wxRect at = window->GetRect();
    window->Destroy();
    return bar.Create(WS_VISIBLE, RECT{at.x, at.y, at.x + at.width, at.y + at.height}, dialog,
                      static_cast<UINT>(id));
}
