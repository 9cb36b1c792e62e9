// ClOrvCopyDbDlg: the copy and export dialog of a base (dialog 28705 of the
// library's resources): the base's name, the destination folder (with a
// folder chooser), the CD's title and version, and the bar of the bytes
// copied. The export mode has its own caption and no title or version.
// Initialisation reads the last settings and closes the dialog when they
// cannot be read; OK with no destination asks for one and stays open;
// otherwise OK copies ("shell/admin/dbcopy.h") and closes, whether the copy
// succeeded or not (a failure has shown its messages). Modal; the base
// must outlive the dialog. Main thread only.
#pragma once

#include "platform/ui/uidialog.h"
#include "platform/ui/uiprogress.h"

class ClNfDataBase;

class ClOrvCopyDbDlg : public CDialog {
public:
    enum {
        IDD = 28705,
        IDC_NAME = 20547,
        IDC_PATH = 1002,
        IDC_BROWSE = 1003,
        IDC_VERSION = 1004,
        IDC_TITLE = 1005,
        IDC_BAR = 20536,
    };

    ClOrvCopyDbDlg(ClNfDataBase* base, BOOL exportMode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    const CProgressCtrl& GetBar() const { return m_bar; }

    CString m_strName;
    CString m_strPath;
    CString m_strTitle;
    CString m_strVersion;  // decimal

protected:
    afx_msg void OnBrowse();

    DECLARE_MESSAGE_MAP()

private:
    ClNfDataBase* m_pBase;
    BOOL m_bExport;
    CProgressCtrl m_bar;
};
