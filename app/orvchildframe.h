// ClChaildFrame: the frame of every document window (run-time class
// "ClChaildFrame"), a page of the main window and so always maximised.
//
// Keys (WM_KEYDOWN): without an MDI main frame, 0. Escape sends ID_BACK to
// the main frame and, when nobody took it, closes this window; 1 either
// way. Ctrl+Tab: 1, nothing else. Any other key is sent on to the main
// frame as WM_KEYDOWN, and its answer returned.
// IDCANCEL, and 0x9000 with code 2 (the hosted object asks to close its
// window), post WM_CLOSE to this window; 0x9000 answers 1 for every code.
#pragma once

#include "platform/ui/uimdiframe.h"

class ClChaildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(ClChaildFrame)

public:
    ClChaildFrame() = default;

protected:
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    void OnCancel();
    LRESULT OnUserNotify(WPARAM code, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
