/*
 * Carries messages without a window to the GUI thread as events queued on the application object,
 * where Route hands device changes to the sink. Route hears nothing until UiRouteThreadMessages
 * has bound it.
 */
#include "platform/ui/uithreadmsg.h"

#include <wx/app.h>

#include "platform/ui/uimessage.h"

namespace {

UI_THREAD_MESSAGE_SINK g_deviceChangeSink = nullptr;

void Route(ClUiMessageEvent& event)
{
    event.Skip();  // others listening at the application see it too
    if (event.Message() == WM_DEVICECHANGE && g_deviceChangeSink != nullptr)
        g_deviceChangeSink(event.Message(), event.WParam(), event.LParam());
}

}  // namespace

BOOL UiPostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wxTheApp == nullptr)
        return FALSE;
    // The queue takes ownership of the event.
    wxTheApp->QueueEvent(new ClUiMessageEvent(message, wParam, lParam));
    wxWakeUpIdle();
    return TRUE;
}

void UiRouteThreadMessages()
{
    static bool routed = false;
    if (routed || wxTheApp == nullptr)
        return;
    wxTheApp->Bind(ORV_EVT_MESSAGE, &Route);
    // Set only after binding, so a call made before the application object exists can be repeated.
    routed = true;
}

void UiSetDeviceChangeSink(UI_THREAD_MESSAGE_SINK sink)
{
    g_deviceChangeSink = sink;
}
