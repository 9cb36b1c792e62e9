// ClSfcToolTip: a tooltip that passes its notifications on. A WM_NOTIFY
// reflected to it goes to the window it serves as WM_SFC_USERNOTIFY
// (0x9000) with the same wParam and lParam; the answer becomes the
// notification's result and the notification counts as handled.
// Notifications of any other message are not handled.
#pragma once

#include "platform/ui/uitooltip.h"

class ClSfcToolTip : public CToolTipCtrl {
public:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
