// ClOrvSelectDbDlg: the select-base dialog (dialog 785 of the library's
// resources). It shows the tree of ClOrvSelectDbModel in the tree control
// 1013 and keeps the two in step; OK (or a double click) takes the
// selected base. In edit mode (a configuration with its configuration
// program) the buttons 20556 (move up), 20557 (move down) and 20558 (save)
// are shown with their icons; otherwise they stay hidden. When the tree
// lists exactly one base, that base is the result and the dialog ends with
// IDOK before it is shown. Unsaved moves are asked about on closing. Main
// thread only.
#pragma once

#include "platform/ui/uidialog.h"
#include "platform/ui/uitreectrl.h"
#include "shell/app/selectdbmodel.h"

class ClOrvSelectDbDlg : public CDialog {
public:
    enum {
        IDD = 785,
        IDC_TREE = 1013,
        IDC_MOVE_UP = 20556,
        IDC_MOVE_DOWN = 20557,
        IDC_SAVE = 20558,
        IDI_MOVE_UP = 28711,
        IDI_MOVE_DOWN = 28712,
        IDI_SAVE = 28713,
    };

    explicit ClOrvSelectDbDlg(BOOL editMode, CWnd* parent = nullptr);
    ~ClOrvSelectDbDlg() override;

    // The master shown (borrowed; it must outlive the dialog) and the base
    // to preselect (null or all zero: none).
    void SetMaster(ClNfStorageMaster* master, const GUID* wanted);
    // The base chosen (after IDOK), or null.
    ClNfDataBase* GetResult() const { return m_pResult; }

    ClOrvSelectDbModel& Model() { return m_model; }
    CTreeCtrl& GetTree() { return m_tree; }
    // The tree control's item of a model item, or null.
    HTREEITEM TreeItemOf(const SSelectDbItem* item) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnSave();

    DECLARE_MESSAGE_MAP()

private:
    // The model's tree into the control, expanded where it was; item is
    // selected afterwards.
    void ShowTree(SSelectDbItem* selected);
    void InsertChildren(SSelectDbItem& parent, HTREEITEM under);
    SSelectDbItem* SelectedItem() const;
    void UpdateButtons();
    void EnableButton(int id, bool enable);
    void Move(bool down);

    BOOL m_bEditMode;
    ClOrvSelectDbModel m_model;
    CTreeCtrl m_tree;
    ClNfDataBase* m_pResult = nullptr;
    HICON m_icons[3] = {};
};
