/*
 * Connects the lower libraries to the window layer by handing them tables and pointers of its
 * functions, and takes them away again at the end. Installing starts the layer first and opens the
 * debug window last; removal closes that window first and clears the hooks last. Device changes
 * and trace text travel the opposite way, from the layer down to the libraries, through the two
 * sinks.
 */
#include "classlib/ui/orvuihooks.h"

#include "base/comhelp.h"
#include "base/debwin.h"
#include "base/debwinbox.h"
#include "base/srvbox.h"
#include "base/tracehook.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/srvobjidicon.h"
#include "platform/ui/uiapp.h"
#include "base/ui/uidlgbox.h"
#include "platform/ui/uiimages.h"
#include "base/ui/uimsgbox.h"
#include "platform/ui/uishell.h"
#include "platform/ui/uithreadmsg.h"
#include "platform/ui/uitrace.h"
#include "platform/ui/uiwindows.h"
#include "platform/win/module.h"

namespace {

SrvShellHooks UiShellHooks()
{
    return {&UiTextToClipboard, &UiAddTrayIcon, &UiDeleteTrayIcon};
}

// SfcLoadIcon, a new copy, destroy.
SFC_ICON_HOOK UiIconHook()
{
    return {&SfcLoadIcon, &UiIconCopy, &UiIconDestroy};
}

// Device changes posted to the GUI thread go on to the class library's monitor.
void PassDeviceChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WindowProc wants somewhere to report whether it handled the message, but the message was
    // posted, so nobody waits for the answer. Without a monitor the change is dropped.
    bool handled = false;
    if (ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor())
        monitor->WindowProc(message, wParam, lParam, &handled);
}

}  // namespace

SFC_WINDOW_HOOKS UiWindowHooks()
{
    // The table is filled by position, so the order here must follow the fields of
    // SFC_WINDOW_HOOKS.
    return {&UiImageListLoad, &UiImageListCopy,    &UiImageListDestroy, &UiImageListCount,
            &UiImageListClear, &UiImageListAddIcon, &UiIconLoad,         &UiContextMenu,
            &UiParentFrame,    &UiTopWindow,        &UiMainWindow,       &UiGetWindowRect,
            &UiMoveWindow,     &UiUpdateWindow,     &UiImageListSetOverlay};
}

bool OrvUiInstallHooks()
{
    // Checked before the first hook is set, so a failed start leaves the earlier hooks as they
    // were.
    if (!UiStartWindowLayer())
        return false;
    SrvSetMessageBoxHook(&UiSrvMessageBox);
    SrvSetDialogBoxHook(&UiShowBox);
    SrvSetDlgBoxHook(&UiDlgBox);
    SfcSetMessageBoxHook(&UiSfcMessageBox);
    const SrvShellHooks shell = UiShellHooks();
    SrvSetShellHooks(&shell);
    const SFC_WINDOW_HOOKS windows = UiWindowHooks();
    SfcSetWindowHooks(&windows);
    const SFC_ICON_HOOK icons = UiIconHook();
    SfcSetIconHook(&icons);
    SfcSetPostThreadMessageHook(&UiPostThreadMessage);
    UiSetDeviceChangeSink(&PassDeviceChange);
    UiSetTraceSink(&SrvTraceV);
    // The module is found from the address of a function linked into it, so no file name is
    // needed.
    UiSetKitModule(ModuleFromAddress(reinterpret_cast<const void*>(&InitDebugWindow)));
    // Comes last so that a window opened here already finds the hooks, sinks and kit module set.
    InitDebugWindow(nullptr);
    return true;
}

void OrvUiRemoveHooks()
{
    // The debug window goes while the layer still runs, and the layer stops while the hooks are
    // still set, so closing windows can still call through them.
    DestroyDebWnd();
    UiStopWindowLayer();
    SrvSetMessageBoxHook(nullptr);
    SrvSetDialogBoxHook(nullptr);
    SrvSetDlgBoxHook(nullptr);
    SfcSetMessageBoxHook(nullptr);
    SrvSetShellHooks(nullptr);
    SfcSetWindowHooks(nullptr);
    SfcSetIconHook(nullptr);
    SfcSetPostThreadMessageHook(nullptr);
    UiSetDeviceChangeSink(nullptr);
    UiSetTraceSink(nullptr);
    UiSetKitModule(nullptr);
}
