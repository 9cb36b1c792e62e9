// ClOrvDupBaseDlg: the duplicate-base dialog (28709 of the library's
// resources): the base's name, the new name ("Новое название:"), the new
// folder name ("Каталог:") and the progress bar. OK runs the duplication
// ("shell/admin/dupbase.h"), which decides whether the dialog stays open for
// other values or closes. Modal; borrows the base, which must outlive it.
// Main thread only.
#pragma once

#include "platform/ui/uidialog.h"
#include "platform/ui/uiprogress.h"
#include "shell/admin/dupbase.h"

class ClOrvDupBaseDlg : public CDialog {
public:
    enum { IDD = 28709, IDC_BASE = 20547, IDC_NEW_NAME = 20557, IDC_FOLDER = 20558, IDC_BAR = 20536 };

    explicit ClOrvDupBaseDlg(ClNfDataBase* base, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    ClOrvDupBase& Model() { return m_dup; }
    const CProgressCtrl& Bar() const { return m_bar; }

private:
    ClOrvDupBase m_dup;
    CProgressCtrl m_bar;
};
