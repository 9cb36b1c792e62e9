// ClOrvWebPublishDlg: publishing a base to a web server (dialog 28708 of
// the library's resources): the footer, the server's folder (with a folder
// chooser) and the local path; OK publishes ("shell/admin/webpublish.h") and
// closes only when that was done. ClOrvDbPropertiesDlg: a base's name, id
// and root folder, read-only (dialog 28706). Both are modal and borrow the
// base, which must outlive them. Main thread only.
#pragma once

#include "platform/ui/uidialog.h"

class ClNfDataBase;

class ClOrvWebPublishDlg : public CDialog {
public:
    enum { IDD = 28708, IDC_FOOTER = 20552, IDC_SERVER = 20553, IDC_BROWSE = 1001, IDC_LOCAL = 20555 };

    explicit ClOrvWebPublishDlg(ClNfDataBase* base, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CString m_strFooter;
    CString m_strServer;
    CString m_strLocal;

protected:
    afx_msg void OnBrowse();

    DECLARE_MESSAGE_MAP()

private:
    ClNfDataBase* m_pBase;
};

class ClOrvDbPropertiesDlg : public CDialog {
public:
    enum { IDD = 28706, IDC_NAME = 1005, IDC_ID = 20550, IDC_PATH = 20549 };

    explicit ClOrvDbPropertiesDlg(ClNfDataBase* base, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;

    CString m_strName;
    CString m_strId;    // the base id in braces
    CString m_strPath;  // "DbRootPath"
};
