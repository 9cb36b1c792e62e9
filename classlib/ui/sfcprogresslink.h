// ClSfcProgressLink: what a progress dialog's worker thread reaches the
// dialog through.
//
// The worker never touches a control. Its calls change the state kept
// here under a lock and ask the dialog, once until it takes the state, to
// repaint (the dialog's repaint function, which posts to its window). The
// dialog applies the state to its controls on its own thread (TakeState).
//
// Lifetime: the link is shared by the dialog and the worker's thread.
// The dialog detaches it before it dies; from then on the worker's calls
// do nothing (SetProgressPos answers -1, IsCanceled TRUE) and no repaint or
// result is posted. The cancelled flag is atomic: written by the dialog's
// thread, read by the worker's.
//
// Bars and lines: 2 means the second, any other number the first.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "platform/framework/cstring.h"
#include "platform/ui/uiprogress.h"

class ClSfcProgressLink {
public:
    struct State {
        UiProgressRange m_bars[2];
        CString m_lines[2];
        CString m_caption;
        bool m_hasCaption = false;
    };
    // Posts a message to the dialog's window (any thread).
    typedef std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> Post;

    // The worker's side.
    void SetProgressRange(int bar, int lower, int upper);
    int SetProgressPos(int bar, int pos);
    void OutText(int line, const char* text);
    void SetWindowText(const char* text);
    BOOL IsCanceled() const;
    // The worker's result, posted as WM_SFC_USERNOTIFY with the result as
    // wParam while the link is attached.
    void PostResult(UINT result);

    // The dialog's side. repaintMessage is posted once for every run of
    // changes after the dialog last took the state.
    void Attach(Post post, UINT repaintMessage);
    void Detach();
    bool IsAttached() const;
    void Cancel() { m_bCancelled = true; }
    // The state now; the next change asks for a repaint again.
    State TakeState();

private:
    static int Index(int number) { return number == 2 ? 1 : 0; }
    // Under the lock: asks for one repaint.
    void Changed();

    mutable std::mutex m_lock;
    State m_state;
    bool m_bAttached = false;
    bool m_bDetached = false;
    bool m_bRepaintAsked = false;
    Post m_post;
    UINT m_nRepaintMessage = 0;
    std::atomic<bool> m_bCancelled{false};
};
