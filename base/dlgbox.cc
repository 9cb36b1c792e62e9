/*
 * Keeps the window layer's dialog hook in an atomic, so it can be exchanged while another thread
 * is in DlgBox, which loads it once and tests and calls that same value.
 */
#include "base/dlgbox.h"

#include <atomic>

#include "platform/win/module.h"

namespace {

std::atomic<SRV_DLGBOX_HOOK> g_hook{nullptr};

}  // namespace

SRV_DLGBOX_HOOK SrvSetDlgBoxHook(SRV_DLGBOX_HOOK hook)
{
    return g_hook.exchange(hook);
}

INT_PTR DlgBox(HWND owner, DLGPROC procedure, const char* templateName)
{
    SRV_DLGBOX_HOOK hook = g_hook.load();
    if (hook == nullptr || procedure == nullptr || templateName == nullptr)
        return -1;
    // KitCom's own resources: the module this function lives in.
    return hook(ModuleFromAddress(reinterpret_cast<const void*>(&DlgBox)), owner, procedure, templateName);
}
