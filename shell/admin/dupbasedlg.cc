/*
 * Binds the edit fields directly to the model's strings, so Init must fill them before UpdateData
 * shows them, and OnOK must read them back before Duplicate runs.
 */
#include "shell/admin/dupbasedlg.h"

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/sfcdlgbar.h"

ClOrvDupBaseDlg::ClOrvDupBaseDlg(ClNfDataBase* base, CWnd* parent) : CDialog(IDD, parent), m_dup(base) {}

BOOL ClOrvDupBaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_dup.Init()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SfcBarInPlaceOf(this, IDC_BAR, m_bar);
    // The callbacks capture this, which is sound because m_dup holds them and is itself a member.
    m_dup.SetProgressRange([this](DWORD total) { m_bar.SetRange32(0, static_cast<int>(total)); });
    m_dup.SetProgress([this](DWORD total) { m_bar.SetPos(static_cast<int>(total)); });
    UpdateData(FALSE);
    if (CWnd* edit = GetDlgItem(IDC_NEW_NAME))
        edit->SetFocus();
    // FALSE keeps the focus set above instead of the default one.
    return FALSE;
}

void ClOrvDupBaseDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_BASE, m_dup.m_strBaseName);
    DDX_Text(dx, IDC_NEW_NAME, m_dup.m_strNewName);
    DDX_Text(dx, IDC_FOLDER, m_dup.m_strNewFolder);
}

void ClOrvDupBaseDlg::OnOK()
{
    UpdateData(TRUE);
    if (m_dup.Duplicate() == ClOrvDupBase::EOutcome::kClose)
        EndDialog(IDOK);
}
