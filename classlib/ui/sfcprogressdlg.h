// ClSfcProgressDlg: a modal progress dialog whose worker runs on a thread
// of its own, with two text lines, two bars and Cancel (the kit's dialog
// 102: lines 1000 and 1002, bars 1001 and 1003, Cancel 2).
//
// Start shows the dialog with the caption; once it is on screen
// (PostInitialUpdate) the worker's thread starts (ClSfcProgressThread).
// The worker's LPARAM is the dialog's link (ClSfcProgressLink), which the
// static operations below take: the worker never touches a control; the
// dialog applies what it said on its own thread. Cancel (the button or
// Escape) only raises the cancelled flag; the worker reads it and returns.
// The worker's result arrives as WM_SFC_USERNOTIFY with the result as
// wParam: the dialog waits for the thread (bounded), forgets it and ends
// with the result, which Start answers after waiting once more.
//
// A worker still running when the dialog goes is detached from it: the
// dialog detaches the link when it is deleted, and the worker's calls then
// do nothing.
#pragma once

#include <memory>

#include "classlib/ui/sfcdialog.h"
#include "classlib/ui/sfcprogressthread.h"

class ClSfcProgressDlg : public ClSfcDialog {
    DECLARE_DYNAMIC(ClSfcProgressDlg)

public:
    enum { IDD = 102, IDC_LINE1 = 1000, IDC_BAR1 = 1001, IDC_LINE2 = 1002, IDC_BAR2 = 1003 };

    ClSfcProgressDlg(SFC_PROGRESS_WORKER worker, UINT value, CWnd* parent);
    ~ClSfcProgressDlg() override;

    // Runs the dialog modally with the kit's resources; the worker's result
    // (-1 when the dialog cannot be shown).
    int Start(const char* caption);

    // The worker's operations on its LPARAM; each does nothing for a null
    // one, and after the dialog has gone. Bar and line 2 are the second,
    // any other number the first.
    static void SetProgressRange(LPARAM dialog, int bar, int lower, int upper);
    // The previous position; -1 for a null dialog and after it has gone.
    static int SetProgressPos(LPARAM dialog, int bar, int pos);
    static void OutText(LPARAM dialog, int line, const char* text);
    // The dialog's caption.
    static void SetWindowTextA(LPARAM dialog, const char* text);
    // FALSE for a null dialog; TRUE once cancelled, and after the dialog has gone.
    static BOOL IsCanceled(LPARAM dialog);

    BOOL OnInitDialog() override;
    long PostInitialUpdate() override;
    void OnCancel() override;

protected:
    afx_msg LRESULT OnWorkerResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkerChanges(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // What the worker said, onto the controls.
    void ApplyState();

    SFC_PROGRESS_WORKER m_pWorker;
    UINT m_nValue;
    CString m_strCaption;
    std::shared_ptr<ClSfcProgressLink> m_link;
    ClSfcProgressThread m_thread;
    CProgressCtrl m_bars[2];
};
