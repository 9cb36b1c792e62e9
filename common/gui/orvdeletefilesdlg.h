// ClOrvDeleteFilesDlg: the dialog that lists file paths with check boxes
// and deletes the checked files (dialog 29458 "Удалить файлы ?" of the
// library's resources).
//
// Every row starts selected and checked, the first one focused. Space in
// the list gives every selected row the opposite of the focused row's
// check; a click on a row's box toggles that row; "Выделить все" selects
// every row. OK deletes the checked files whole (ClOrvDeleteFilesRows),
// lists those it could not delete in one message, and ends with IDOK.
// The paths stay the caller's. Main thread only.
#pragma once

#include "common/gui/orvdeletefiles.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uilistctrl.h"

class ClOrvDeleteFilesDlg : public CDialog {
public:
    enum { IDD = 29458, IDC_LIST = 1004, IDC_SELECTALL = 8972 };

    ClOrvDeleteFilesDlg(const CStringArray& paths, CWnd* parent);
    ~ClOrvDeleteFilesDlg() override;

    // Makes the dialog, runs it modally and answers its result.
    static INT_PTR Start(const CStringArray& paths, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl& GetList() { return m_list; }
    ClOrvDeleteFilesRows& GetRows() { return m_rows; }

protected:
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSelectAll();

    DECLARE_MESSAGE_MAP()

private:
    ClOrvDeleteFilesRows m_rows;
    CListCtrl m_list;
};
