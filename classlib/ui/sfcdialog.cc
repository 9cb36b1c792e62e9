/*
 * Postpones a derived dialog's PostInitialUpdate by posting a message during initialisation, so
 * that it runs from the message loop.
 */
#include "classlib/ui/sfcdialog.h"

IMPLEMENT_DYNAMIC(ClSfcDialog, CDialog)

BEGIN_MESSAGE_MAP(ClSfcDialog, CDialog)
ON_MESSAGE(WM_SFC_POSTINITIALUPDATE, OnPostInitialUpdate)
END_MESSAGE_MAP()

ClSfcDialog::ClSfcDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
}

BOOL ClSfcDialog::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    PostMessage(WM_SFC_POSTINITIALUPDATE, 0, 0);
    return result;
}

LRESULT ClSfcDialog::OnPostInitialUpdate(WPARAM, LPARAM)
{
    // The dialog may have ended while the message was still queued.
    if (!IsEnded())
        PostInitialUpdate();
    return 0;
}
