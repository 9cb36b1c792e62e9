/*
 * Runs the modal find dialog over a find target. Start queries the target and keeps the text
 * before DoModal, because OnInitDialog reads both. The button and edit messages then go to
 * ClFindTextRules, which reads and sets the controls through the host methods at the end.
 */
#include "guiobjects/clfindtextdlg.h"

#include <wx/window.h>

#include "classlib/services/srvinidata.h"
#include "classlib/services/sfcwin.h"
#include "guiobjects/guiobjresources.h"
#include "platform/ui/uidlgctrl.h"

BEGIN_MESSAGE_MAP(ClFindTextDlg, ClSfcDialog)
ON_CONTROL(CBN_EDITCHANGE, IDC_FINDTEXT_TEXT, OnTextChange)
END_MESSAGE_MAP()

ClFindTextDlg::ClFindTextDlg(CWnd* parent, ISrvIniData* ini) : ClSfcDialog(IDD_FINDTEXT, parent), m_pIni(ini)
{
    if (m_pIni != nullptr)
        m_pIni->AddRef();
}

ClFindTextDlg::~ClFindTextDlg()
{
    if (m_pTarget != nullptr)
        m_pTarget->Release();
    if (m_pIni != nullptr)
        m_pIni->Release();
}

int ClFindTextDlg::Start(IUnknown* object, LPCSTR text)
{
    if (object == nullptr)
        return 0;
    // A repeated Start drops the earlier target first. Clearing the pointer keeps the destructor
    // from releasing it twice if the query fails.
    if (m_pTarget != nullptr) {
        m_pTarget->Release();
        m_pTarget = nullptr;
    }
    if (FAILED(object->QueryInterface(IID_OrvIFindTarget, reinterpret_cast<void**>(&m_pTarget))) ||
        m_pTarget == nullptr) {
        m_pTarget = nullptr;
        return 0;
    }
    m_strText = text != nullptr ? text : "";
    SFC_MANAGE_RESOURCE resources(GuiObjResourceModule());
    return static_cast<int>(DoModal());
}

BOOL ClFindTextDlg::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    m_combo.AttachCtrl(IDC_FINDTEXT_TEXT, this, m_pIni, kComboStyle, 0);
    // Without a target there are no capabilities to open the rules with.
    if (m_pTarget == nullptr)
        return result;
    m_combo.SetWindowText(m_strText.c_str());
    ClFindTextRules::Open(*this, m_pTarget->GetCaps());
    return result;
}

void ClFindTextDlg::OnOK()
{
    // The base OnOK is not called, as it would end the dialog after one search.
    ClFindTextRules::FindNext(*this, m_pTarget);
}

void ClFindTextDlg::OnCancel()
{
    // Saved before the base call ends the dialog, while the combo box still has its window.
    m_combo.SaveStrings();
    ClSfcDialog::OnCancel();
}

void ClFindTextDlg::OnTextChange()
{
    ClFindTextRules::OnEditChange(*this);
}

// --- The rules' window

void ClFindTextDlg::EnableControl(int id, bool enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void ClFindTextDlg::CheckControl(int id, bool check)
{
    CheckDlgButton(id, check ? 1 : 0);
}

bool ClFindTextDlg::IsControlChecked(int id)
{
    return IsDlgButtonChecked(id) == 1;
}

std::string ClFindTextDlg::GetSearchText()
{
    return m_combo.GetWindowText().GetString();
}
