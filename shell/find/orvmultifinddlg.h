// ClOrvMultiFindDlg: the modal dialog "Поиск в нескольких базах документов"
// (template 28714) that searches the ticked bases while the user types.
//
// The window is thin: what is searched and when lives in window-free
// classes: the change detection with its 300 ms timer
// (ClOrvMultiFindChanges), the tree of groups and bases with tick states
// (ClOrvMultiFindTree), the search stepped in the modal loop's idle time
// with one progress bar over all bases (ClOrvMultiFindSearch), and the
// storing of the hits in the common base (shell/find/multifindstore.h).
//
// Controls: combo boxes 1002 (find) and 1003 (exclude), the proximity
// trackbar 1022 (0..12, starting at 6, a tick every 3; a toolkit slider in
// its placeholder's place), the tree 1013 (the tick states shown as the
// items' pictures, bitmap 28715; a click on the picture or Space toggles),
// the count 1009, the progress bar 20536 and the buttons 4 "Показать
// &список" (enabled when the search is finished) and 2 "Отмена".
//
// "Показать &список" stores the hits in a new folder of the common base's
// query history and shows it: in an open window of the common base when
// there is one, else through the address dispatcher; on any failure the
// dialog stays open. The master is borrowed and must outlive the dialog.
// Main thread only.
#pragma once

#include <map>

#include "platform/ui/uidialog.h"
#include "platform/ui/uiprogress.h"
#include "platform/ui/uitreectrl.h"
#include "shell/find/multifindchanges.h"
#include "shell/find/multifindsearch.h"
#include "shell/find/multifindtree.h"

class ClNfDataBase;
class ClNfStorageMaster;
class wxMouseEvent;
class wxScrollEvent;
class wxSlider;

class ClOrvMultiFindDlg : public CDialog {
public:
    enum {
        IDD = 28714,
        IDC_FIND = 1002,
        IDC_EXCLUDE = 1003,
        IDC_COUNT = 1009,
        IDC_TREE = 1013,
        IDC_PROXIMITY = 1022,
        IDC_BAR = 20536,
        IDC_SHOW_LIST = 4,
        IDB_TICKS = 28715,
    };
    static constexpr int kMaxProximity = 12;
    static constexpr int kTickEvery = 3;

    explicit ClOrvMultiFindDlg(ClNfStorageMaster* master, CWnd* parent = nullptr);
    ~ClOrvMultiFindDlg() override;

    BOOL OnInitDialog() override;

    // For tests and the window's handlers.
    ClOrvMultiFindTree& Tree() { return m_tree; }
    ClOrvMultiFindSearch& Search() { return m_search; }
    CTreeCtrl& GetTreeCtrl() { return m_treeCtrl; }
    wxSlider* GetSlider() const { return m_pSlider; }
    CProgressCtrl& GetBar() { return m_bar; }
    // The control's item of a tree item, or null.
    HTREEITEM TreeItemOf(const SMultiFindItem* item) const;
    // Toggles the item's tick (and its descendants' and parent's), shows
    // the states and starts the search again.
    void ToggleItem(HTREEITEM item);
    // The trackbar's notification with a scroll code (TB_ codes).
    void OnProximityScroll(UINT code);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnShowList();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM count);
    afx_msg void OnTreeKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The seams of the window-free parts: the dialog's timers and its bar.
    class ClTimer final : public IOrvMultiFindTimer {
    public:
        explicit ClTimer(CWnd* window) : m_pWnd(window) {}
        BOOL SetTimer(UINT id, UINT elapseMs) override;
        void KillTimer(UINT id) override;
        CWnd* m_pWnd;
    };
    class ClBar final : public IOrvMultiFindBar {
    public:
        explicit ClBar(CProgressCtrl* bar) : m_pBar(bar) {}
        void SetRange(int lower, int upper) override;
        void SetPos(int position) override;
        CProgressCtrl* m_pBar;
    };

    void MakeProximityBar();
    void MakeTree();
    void InsertChildren(SMultiFindItem* parent, HTREEITEM under);
    // Every item's picture from its tick state.
    void ShowTicks();
    void OnTreeMouseDown(wxMouseEvent& event);
    void OnSliderScroll(wxScrollEvent& event);
    void Restart();
    // One idle step and the count and button that follow it; true while
    // more idle time is wanted.
    bool IdleStep();
    // The hits shown in an open window of the common base; false when none is open.
    bool ShowInOpenWindow(ClNfDataBase* common, unsigned long folder);
    CString BoxText(int box) const;

    ClNfStorageMaster* m_pMaster;
    CTreeCtrl m_treeCtrl;
    CProgressCtrl m_bar;
    ClTimer m_timer{this};
    ClBar m_barSeam{&m_bar};
    ClOrvMultiFindChanges m_changes;
    ClOrvMultiFindTree m_tree;
    ClOrvMultiFindSearch m_search;
    wxSlider* m_pSlider = nullptr;  // owned by the dialog's window
    HIMAGELIST m_ticks = nullptr;
    std::map<const SMultiFindItem*, HTREEITEM> m_shown;  // the control's item of each tree item
};
