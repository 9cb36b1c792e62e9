// Messages posted to the GUI thread without a window (the class library's
// SfcPostThreadMessage): they travel as our message event to the
// application object from any thread, and wake the idle processing up.
// WM_DEVICECHANGE goes on to the sink handed in (the class library's
// device monitor, wired by the hooks' installer); WM_USER has done its job
// by waking the idle processing.
#pragma once

#include "platform/win/types.h"

// The hook: FALSE when there is no application object to post to.
BOOL UiPostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
// Routes the posted messages at the application object (GUI thread, once).
void UiRouteThreadMessages();

typedef void (*UI_THREAD_MESSAGE_SINK)(UINT message, WPARAM wParam, LPARAM lParam);
// Where posted WM_DEVICECHANGE messages go on to (null: nowhere). GUI thread.
void UiSetDeviceChangeSink(UI_THREAD_MESSAGE_SINK sink);
