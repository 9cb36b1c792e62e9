/*
 * Keeps one process-wide hook in an atomic pointer; SrvTraceF only packs its arguments for
 * SrvTraceV, which formats and delivers the line on the calling thread.
 */
#include "base/tracehook.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<SRV_TRACE_HOOK> g_traceHook{nullptr};

}  // namespace

SRV_TRACE_HOOK SrvSetTraceHook(SRV_TRACE_HOOK hook)
{
    return g_traceHook.exchange(hook);
}

int SrvIsTracePresent()
{
    return g_traceHook.load() ? 1 : 0;
}

int SrvTraceF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int taken = SrvTraceV(format, args);
    va_end(args);
    return taken;
}

int SrvTraceV(const char* format, va_list args)
{
    // Loaded once, so the hook tested is the hook called even when another thread swaps it.
    SRV_TRACE_HOOK hook = g_traceHook.load();
    if (!hook || !format)
        return 0;
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    hook(line);
    return 1;
}
