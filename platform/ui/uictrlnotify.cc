/*
 * Fills in a notification's header and delivers it before returning, so the record can live on the
 * caller's stack and bring answers back in its fields.
 */
#include "platform/ui/uictrlnotify.h"

LRESULT UiNotifyParent(CWnd* control, NMHDR* header, UINT code)
{
    header->code = code;
    header->hwndFrom = control->m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
    if (CWnd* parent = control->GetParent())
        return parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
    // Stays the answer if the control's own handler sets none.
    LRESULT result = 0;
    control->OnChildNotify(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header), &result);
    return result;
}
