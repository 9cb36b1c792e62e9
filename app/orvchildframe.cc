/*
 * Passes a document window's keys up to the MDI main frame and turns requests to close into a
 * posted WM_CLOSE, so the handler returns before the window goes.
 */
#include "app/orvchildframe.h"

#include "app/orvmainframe.h"
#include "classlib/services/msgboxhook.h"  // IDCANCEL
#include "platform/ui/uikeys.h"

IMPLEMENT_DYNCREATE(ClChaildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(ClChaildFrame, CMDIChildWnd)
ORV_ON_WM(WM_KEYDOWN, return self->OnKeyDown(w, l);)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
END_MESSAGE_MAP()

LRESULT ClChaildFrame::OnKeyDown(WPARAM key, LPARAM flags)
{
    CMDIFrameWnd* main = GetMDIFrame();
    if (main == nullptr)
        return 0;
    if (key == VK_ESCAPE) {
        // A document with a history steps back; without one the window closes.
        if (main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BACK, 0), 0) == 0)
            PostMessage(WM_CLOSE);
        return 1;
    }
    // GetKeyState is negative while the key is down. Ctrl+Tab therefore stops here, while Tab
    // alone goes on to the main frame.
    if (key == VK_TAB && GetKeyState(VK_CONTROL) < 0)
        return 1;
    return main->SendMessage(WM_KEYDOWN, key, flags);
}

void ClChaildFrame::OnCancel()
{
    PostMessage(WM_CLOSE);
}

LRESULT ClChaildFrame::OnUserNotify(WPARAM code, LPARAM)
{
    if (code == 2)
        PostMessage(WM_CLOSE);
    return 1;
}
