// ClOrvSortDlg: the dialog that chooses a sort of a list and its direction
// (dialog 138 "Сортировать по..." of the library's resources), opened by
// the lists for their sort command.
//
// The list 1004 shows one row per sort; the current sort's row is
// selected and shows its state image (ClOrvSortChoice). Choosing a row
// sets the direction combo box 1005 to the row's direction and enables it
// only when the row's direction can be chosen. A double click is OK; OK
// without a chosen row does nothing. The state images come from bitmap
// 29441 (ascending, descending, fixed), whose first two pictures the
// combo box's entries show. Main thread only.
#pragma once

#include "common/gui/orvsortrules.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uilistctrl.h"

class ClOrvSortCombo;

class ClOrvSortDlg : public CDialog {
public:
    enum { IDD = 138, IDC_LIST = 1004, IDC_DIRECTION = 1005 };

    // sorts gains a reference while the dialog lives; the results are the
    // caller's (either may be null).
    ClOrvSortDlg(OrvIListSorts* sorts, LONG_PTR* sort, int* direction, CWnd* parent = nullptr);
    ~ClOrvSortDlg() override;

    // The dialog over list's sorts; 0 when list has none.
    static INT_PTR Start(IUnknown* list, LONG_PTR* sort, int* direction, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl& GetList() { return m_list; }
    ClOrvSortCombo* GetCombo() const { return m_pCombo; }
    const ClOrvSortChoice& GetChoice() const { return m_choice; }

protected:
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // The row's direction into the combo box, enabled when it can change.
    void ChooseRow(int row);

    OrvIListSorts* m_pSorts;
    LONG_PTR* m_pSort;
    int* m_pDirection;
    ClOrvSortChoice m_choice;
    CListCtrl m_list;
    ClOrvSortCombo* m_pCombo = nullptr;  // a child window of the dialog
    HIMAGELIST m_hImages = nullptr;
    int m_nCurrent = -1;
};
