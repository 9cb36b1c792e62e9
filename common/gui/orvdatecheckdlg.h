// ClOrvDateCheckDlg: the date reminder's dialog (dialog 29457 of the
// library's resources), which the reminder's rules (ClOrvDateCheckDialog
// of the common model) show through their hook once this library has
// loaded.
//
// The caption is the application's name, the icon the information icon,
// the text the reminder's message. Without the check-box flag the check
// box 8968 "Не показывать больше это сообщение" and the line 8971 are
// hidden. In silent mode nothing is shown. OK with the box ticked and ini data held sets "DateOverdue" to
// an empty value (written, never created), so the reminder stops; the
// dialog ends with IDOK. Main thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcdialog.h"

class ClOrvDateCheckDlg : public ClSfcDialog {
public:
    enum { IDD = 29457, IDC_CHECK = 8968, IDC_TEXT = 8969, IDC_ICON = 8970, IDC_LINE = 8971 };

    // ini (null: none) gains a reference while the dialog lives.
    ClOrvDateCheckDlg(LPCSTR message, BOOL showCheckBox, ISrvIniData* ini);
    ~ClOrvDateCheckDlg() override;

    // The reminder's hook: the dialog, shown modally.
    static void Show(LPCSTR message, BOOL showCheckBox, ISrvIniData* ini);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strMessage;
    BOOL m_bShowCheckBox;
    ISrvIniData* m_pIni;
};
