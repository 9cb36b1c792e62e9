// Icons of configured objects, through a hook of the window layer.
//
// Loading an icon from its description text, copying and destroying one are
// window operations: the window layer installs them here. Until it does,
// every description loads as "no icon" (null), so no icon handle exists
// that would need copying or destroying. GUI thread only.
#pragma once

#include "platform/win/types.h"

struct SFC_ICON_HOOK {
    // The icon a description names (module, icon and optionally width and
    // index, comma-separated), or null.
    HICON (*pfnLoad)(LPCSTR description);
    // A new handle of the same picture, or null.
    HICON (*pfnCopy)(HICON icon);
    void (*pfnDestroy)(HICON icon);
};

// Installs hook (copied; null: none) and returns whether one was installed before.
bool SfcSetIconHook(const SFC_ICON_HOOK* hook);

// The hook's answers; without a hook: null, null, nothing. Null icons are
// never handed to the hook's copy or destroy.
HICON SfcObjLoadIcon(LPCSTR description);
HICON SfcObjCopyIcon(HICON icon);
void SfcObjDestroyIcon(HICON icon);
