// ClOrvDocListPanel: the document-list panel of a search window, a
// modeless child dialog (resource 28693 of the library) under the form:
// "Документов:" with the count (1009), a progress bar with "Поиск..."
// (20536) while the search runs, and "Показать &список" (IDOK), "&Очистить"
// (1006) and "Очистить &все" (20537). What it shows comes from a
// ClDocListPanelState.
//
// The buttons tell the parent window (the list manager) as
// WM_SFC_USERNOTIFY: IDOK code 1; 1006 code 1006 with lParam 0; 20537
// code 1006 with lParam -1. Cancel sends IDCANCEL to the frame around it.
//
// Tab moves between the panel's own tab stops; at the first (Shift+Tab) or
// the last (Tab) it sends WM_ORV_NEXTPANE to the parent instead (wParam 1
// backwards, lParam the panel), and the answer decides. Ctrl+Tab does
// nothing here. GUI thread only.
#pragma once

#include "classlib/ui/clprogressctrl.h"
#include "platform/ui/uidialog.h"
#include "shell/find/doclistpanelstate.h"

class ClOrvDocListPanel : public CDialog {
    DECLARE_DYNAMIC(ClOrvDocListPanel)

public:
    enum {
        IDD = 28693,
        IDC_CLEAR = 1006,
        IDC_COUNT = 1009,
        IDC_COUNT_LABEL = 20533,
        IDC_PROGRESS = 20536,
        IDC_CLEAR_ALL = 20537,
    };

    ClOrvDocListPanel();

    using CDialog::Create;
    // Modeless, as a child of parent, from the library's resources.
    BOOL Create(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetRunning(int flag);
    int SetCount(int count);
    ISrvProgressNotify* GetProgressTarget() const { return m_pProgress; }
    const ClDocListPanelState& State() const { return m_state; }

protected:
    afx_msg void OnClear();
    afx_msg void OnClearAll();

    DECLARE_MESSAGE_MAP()

private:
    // The controls from the state.
    void Refresh();
    void Notify(WPARAM code, LPARAM lParam);
    // The panel's direct child holding window, or null.
    CWnd* ChildHolding(CWnd* window) const;

    ClDocListPanelState m_state;
    ClProgressCtrl m_wndProgress;
    // The buttons, attached so that their keys pass the panel's
    // PreTranslateMessage before the toolkit's own tab handling.
    CWnd m_wndButtons[3];
    ISrvProgressNotify* m_pProgress = nullptr;
};
