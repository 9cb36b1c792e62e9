/*
 * Shows a reminder and, if the user asks for it, records in the ini data that it should stop. Show
 * builds the dialog on the stack and runs it; OnInitDialog fills the controls, and OnOK writes the
 * choice before closing.
 */
#include "common/gui/orvdatecheckdlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/statbmp.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "common/gui/orvcomguiresources.h"
#include "platform/ui/uiapp.h"

ClOrvDateCheckDlg::ClOrvDateCheckDlg(LPCSTR message, BOOL showCheckBox, ISrvIniData* ini)
    : ClSfcDialog(IDD), m_strMessage(message ? message : ""), m_bShowCheckBox(showCheckBox), m_pIni(ini)
{
    if (m_pIni)
        m_pIni->AddRef();
}

ClOrvDateCheckDlg::~ClOrvDateCheckDlg()
{
    if (m_pIni)
        m_pIni->Release();
}

void ClOrvDateCheckDlg::Show(LPCSTR message, BOOL showCheckBox, ISrvIniData* ini)
{
    // Silent mode shows nothing, as with every message box.
    if (g_bSfcSilentMode)
        return;
    ClOrvDateCheckDlg dialog(message, showCheckBox, ini);
    // Must be in force while DoModal runs, as the dialog's template lies in this library's
    // resources.
    SFC_MANAGE_RESOURCE own(OrvComGuiResourceModule());
    dialog.DoModal();
}

BOOL ClOrvDateCheckDlg::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    if (wxTheApp)
        SetWindowText(UiAnsiText(wxTheApp->GetAppDisplayName()).c_str());
    SetDlgItemText(IDC_TEXT, m_strMessage);
    RECT place;
    if (SfcTakePlaceholder(this, IDC_ICON, &place)) {
        const wxSize size(place.right - place.left, place.bottom - place.top);
        // Not leaked: the parent window owns its child controls and deletes them with itself.
        new wxStaticBitmap(GetWxWindow(), UiToolkitId(IDC_ICON),
                           wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX, size),
                           wxPoint(place.left, place.top), size);
    }
    if (!m_bShowCheckBox) {
        // The line goes with the check box; a control that is not in the dialog is skipped.
        for (int id : {IDC_CHECK, IDC_LINE})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
    }
    return result;
}

void ClOrvDateCheckDlg::OnOK()
{
    // Without ini data the tick has nowhere to go, and OK just closes the dialog.
    if (m_pIni && IsDlgButtonChecked(IDC_CHECK))
        m_pIni->SetKeyValue("DateOverdue", "", TRUE, FALSE);
    EndDialog(IDOK);
}
