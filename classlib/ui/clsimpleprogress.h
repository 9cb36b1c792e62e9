// ClSimpleProgress: a small progress dialog (the kit's dialog 3744
// "Процессы идут...", bar 8450) that answers ISrvProgressNotify, for a
// reporter on any thread.
//
// All windows live on the main thread: CreateAndRunThread shows the dialog
// modelessly there, centred and in front, and returns its interface (the
// object's first reference goes to the caller); no thread is started and
// nothing waits.
//
// The interface keeps the bar's numbers and the caption under a lock, so
// GetRange and GetPos answer from any thread. A slot called on the main
// thread acts at once and repaints the dialog (that window only, without
// dispatching events, so a caller busy on the main thread still sees its
// progress). A slot called from another thread queues one update to the
// main thread. SetText with flag 0 sets the caption (any other flag:
// nothing); Close posts IDOK, which ends the dialog. The last Release,
// from any thread, deletes the object on the main thread, its window first.
#pragma once

#include <mutex>

#include "classlib/services/progressnotify.h"
#include "platform/ui/uidialog.h"
#include "platform/ui/uiprogress.h"

class ClSimpleProgress : public CDialog {
    DECLARE_DYNAMIC(ClSimpleProgress)

public:
    enum { IDD = 3744, IDC_BAR = 8450 };

    explicit ClSimpleProgress(CWnd* parent);
    ~ClSimpleProgress() override;

    using CDialog::Create;
    // Creates the dialog modelessly under parent with the kit's resources.
    virtual BOOL Create(CWnd* parent);
    // The dialog shown, or null when it cannot be.
    static ISrvProgressNotify* CreateAndRunThread(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnFinalRelease() override;

    CProgressCtrl& GetBar() { return m_wndBar; }
    // Objects alive, and whether the last one deleted went on the main thread (tests).
    static int TestObjectsAlive();
    static bool TestLastDeletedOnMainThread();

    BEGIN_INTERFACE_PART(ProgressNotify, ISrvProgressNotify)
        STDMETHOD(SetRange)(int lower, int upper) override;
        STDMETHOD(GetRange)(int* lower, int* upper) override;
        STDMETHOD_(int, GetPos)() override;
        STDMETHOD(SetPos)(int position) override;
        STDMETHOD(OffsetPos)(int increment) override;
        STDMETHOD(SetStep)(int step) override;
        STDMETHOD(StepIt)() override;
        STDMETHOD(SetText)(LPCSTR text, int flag) override;
        STDMETHOD(Close)(int status) override;
    END_INTERFACE_PART(ProgressNotify)

    DECLARE_INTERFACE_MAP()

protected:
    afx_msg LRESULT OnApplyState(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // After a change of the state: applied now on the main thread, else
    // one update queued to it.
    void Changed();
    // The state onto the bar and the caption (main thread).
    void ApplyState();

    mutable std::mutex m_lock;
    UiProgressRange m_state;
    CString m_strCaption;
    bool m_bCaptionChanged = false;
    bool m_bApplyPosted = false;
    HWND m_hDialog = nullptr;  // for posts from other threads
    CProgressCtrl m_wndBar;
};
