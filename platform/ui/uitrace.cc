/*
 * Forwards printf-style lines to one process-wide sink, loaded once per call so that the null test
 * and the call use the same pointer.
 */
#include "platform/ui/uitrace.h"

#include <atomic>

namespace {

std::atomic<UI_TRACE_SINK> g_sink{nullptr};

}  // namespace

void UiSetTraceSink(UI_TRACE_SINK sink)
{
    g_sink.store(sink);
}

void UiTrace(const char* format, ...)
{
    const UI_TRACE_SINK sink = g_sink.load();
    if (sink == nullptr)
        return;
    va_list args;
    va_start(args, format);
    sink(format, args);
    va_end(args);
}
