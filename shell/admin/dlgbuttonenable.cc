/*
 * Moves the focus off a button before disabling it, since a disabled window receives no keyboard
 * input.
 */
#include "shell/admin/dlgbuttonenable.h"

#include "platform/ui/uiwnd.h"

void DlgEnableButton(CWnd* dialog, int id, bool enable, CWnd* main)
{
    CWnd* button = dialog->GetDlgItem(id);
    if (!button)
        return;
    if (!enable && CWnd::GetFocus() == button && main->GetSafeHwnd())
        main->SetFocus();
    button->EnableWindow(enable);
}
