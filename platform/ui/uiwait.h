// Scoped helpers around a long step that a window's user waits for, both
// doing nothing when the window has no live toolkit window (window-free
// callers and their tests run without the toolkit):
// - ClUiWaitCursor: the wait cursor for the life of the object (nested).
// - ClUiUpdateLock: the window and its children do not repaint for the
//   life of the object; they repaint once afterwards.
// Main thread only.
#pragma once

class CWnd;
class wxWindow;

class ClUiWaitCursor {
public:
    explicit ClUiWaitCursor(const CWnd* window);
    ~ClUiWaitCursor();
    ClUiWaitCursor(const ClUiWaitCursor&) = delete;
    ClUiWaitCursor& operator=(const ClUiWaitCursor&) = delete;

private:
    bool m_bOn;
};

class ClUiUpdateLock {
public:
    explicit ClUiUpdateLock(const CWnd* window);
    ~ClUiUpdateLock();
    ClUiUpdateLock(const ClUiUpdateLock&) = delete;
    ClUiUpdateLock& operator=(const ClUiUpdateLock&) = delete;

private:
    wxWindow* m_pWindow;
};
