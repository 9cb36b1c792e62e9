/*
 * Forwards icon operations to one process-wide table of function pointers, which starts out empty.
 */
#include "classlib/services/srvobjidicon.h"

namespace {

SFC_ICON_HOOK g_hook{};

}  // namespace

bool SfcSetIconHook(const SFC_ICON_HOOK* hook)
{
    // Read before the table is replaced; pfnLoad alone decides whether a hook counts as installed.
    bool had = g_hook.pfnLoad != nullptr;
    g_hook = hook ? *hook : SFC_ICON_HOOK{};
    return had;
}

HICON SfcObjLoadIcon(LPCSTR description)
{
    return g_hook.pfnLoad && description ? g_hook.pfnLoad(description) : nullptr;
}

HICON SfcObjCopyIcon(HICON icon)
{
    return g_hook.pfnCopy && icon ? g_hook.pfnCopy(icon) : nullptr;
}

void SfcObjDestroyIcon(HICON icon)
{
    if (g_hook.pfnDestroy && icon)
        g_hook.pfnDestroy(icon);
}
