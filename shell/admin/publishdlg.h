// ClOrvPublishDlg: the publication manager (dialog 102 of the library's
// resources), modal over a base window. It shows the bases of
// ClOrvPublishModel in the report list 1002 (columns, images of bitmap
// 28707, each row's problems as its tip) and keeps the two in step: the
// folder typed (Enter) or chosen ("...") is loaded and kept as "CDPath" in
// the configuration it was given (the base's "MakeCD" section); the three
// small buttons move the selected base and save the order; "Удалить" and
// the list's context menu (popup "List" of menu 130) remove a base after
// asking, and open its files with the desktop. Main thread only.
#pragma once

#include <vector>

#include "platform/ui/uidialog.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uipopup.h"
#include "shell/admin/publishmodel.h"

struct ISrvIniData;

class ClOrvPublishDlg : public CDialog {
public:
    enum {
        IDD = 102,
        IDC_FOLDER = 20549,
        IDC_BROWSE = 1001,
        IDC_LIST = 1002,
        IDC_DELETE = 1003,
        IDC_MOVE_UP = 20556,
        IDC_MOVE_DOWN = 20557,
        IDC_SAVE = 20558,
        IDI_MOVE_UP = 28711,
        IDI_MOVE_DOWN = 28712,
        IDI_SAVE = 28713,
        IDB_ROWS = 28707,
        IDR_LIST_MENU = 130,
        ID_LIST_DELETE = 32776,
        ID_LIST_INI = 32771,
        ID_LIST_LST = 32772,
        ID_LIST_VERSIONS = 32773,
        ID_LIST_SETUP = 32774,
        ID_LIST_EXPLORE = 32775,
    };

    // config: the configuration standing on the base's "MakeCD" section
    // (a reference is held while the dialog lives; null: no folder kept).
    explicit ClOrvPublishDlg(ISrvIniData* config, CWnd* parent = nullptr);
    ~ClOrvPublishDlg() override;

    ClOrvPublishModel& Model() { return m_model; }
    CListCtrl& GetList() { return m_list; }
    // The context menu's entries, enabled as the selection allows.
    std::vector<UiPopupItem> MenuItems() const;
    // The selected row when exactly one is selected, else -1.
    int SelectedRow() const;
    // Selects exactly row (-1: none).
    void SelectRow(int row);

    BOOL OnInitDialog() override;
    // Enter loads the folder typed in the edit.
    void OnOK() override;

protected:
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* window, POINT screenPoint);
    afx_msg void OnBrowse();
    afx_msg void OnDelete();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnSave();
    afx_msg void OnOpenFile(UINT command);

    DECLARE_MESSAGE_MAP()

private:
    void LoadFolder(const CString& folder);
    void FillList();
    void UpdateButtons();
    void EnableButton(int id, bool enable);
    void Move(bool down);
    void ShowRowTip(int row);

    ISrvIniData* m_pConfig;
    ClOrvPublishModel m_model;
    CListCtrl m_list;
    HIMAGELIST m_hImages = nullptr;
    HICON m_icons[3] = {};
    int m_nTipRow = -1;
};
