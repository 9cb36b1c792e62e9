/*
 * Forwards a tooltip's reflected WM_NOTIFY to its owner window and counts it as handled, whatever
 * the answer.
 */
#include "classlib/ui/sfctooltip.h"

#include "platform/ui/uimessage.h"

BOOL ClSfcToolTip::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Without an owner there is nobody to ask, so the notification stays unhandled.
    if (message != WM_NOTIFY || GetOwnerWindow() == nullptr)
        return FALSE;
    const LRESULT answer = UiSendMessage(GetOwnerWindow(), WM_SFC_USERNOTIFY, wParam, lParam);
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
