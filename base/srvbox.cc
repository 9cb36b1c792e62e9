/*
 * Routes message boxes to one process-wide hook, or to standard error while none is installed.
 */
#include "base/srvbox.h"

#include <atomic>
#include <cstdio>

#include "platform/win/codepage.h"

namespace {

std::atomic<SRV_MESSAGEBOX_HOOK> g_boxHook{nullptr};

}  // namespace

SRV_MESSAGEBOX_HOOK SrvSetMessageBoxHook(SRV_MESSAGEBOX_HOOK hook)
{
    return g_boxHook.exchange(hook);
}

int SrvMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // Loaded once into a local, so a hook change between test and call cannot yield null.
    if (SRV_MESSAGEBOX_HOOK hook = g_boxHook.load())
        return hook(owner, text, caption, type);
    std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(caption ? caption : "").c_str(), AnsiToUtf8(text ? text : "").c_str());
    return 0;
}
