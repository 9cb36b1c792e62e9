// Trace lines of the window layer.
//
// The layer says what it refused (a message sent from another thread, and
// the like) through a sink that the program hands in: the hooks' installer
// passes lines on to the debug window. Without a sink a line goes nowhere.
// The sink is read atomically, so tracing from any thread is safe.
#pragma once

#include <cstdarg>

// Receives a printf format and its arguments; answers whether the line was taken.
typedef int (*UI_TRACE_SINK)(const char* format, va_list args);

// Installs sink (null: none).
void UiSetTraceSink(UI_TRACE_SINK sink);

// Hands the line to the sink.
void UiTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
