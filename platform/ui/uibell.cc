/*
 * Rings the toolkit's bell for a beep request, or calls the installed hook instead; the type
 * reaches only the hook.
 */
#include "platform/ui/uibell.h"

#include <wx/utils.h>

namespace {

UiBellHook g_bellHook = nullptr;  // GUI thread only

}  // namespace

BOOL MessageBeep(UINT type)
{
    if (g_bellHook)
        g_bellHook(type);
    else
        wxBell();
    return TRUE;
}

UiBellHook TestSetBellHook(UiBellHook hook)
{
    UiBellHook previous = g_bellHook;
    g_bellHook = hook;
    return previous;
}
