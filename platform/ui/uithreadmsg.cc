#include "platform/ui/uithreadmsg.h"

#include <wx/app.h>

#include "classlib/services/sfcdevices.h"
#include "platform/ui/uimessage.h"

namespace {

void Route(ClUiMessageEvent& event)
{
    event.Skip();  // others listening at the application see it too
    if (event.Message() != WM_DEVICECHANGE)
        return;
    bool handled = false;
    if (ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor())
        monitor->WindowProc(event.Message(), event.WParam(), event.LParam(), &handled);
}

}  // namespace

BOOL UiPostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wxTheApp == nullptr)
        return FALSE;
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
    routed = true;
}
