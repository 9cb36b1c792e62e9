// Trace lines for KitCom's debug window.
//
// The debug window belongs to the window layer, which installs a hook here
// when its window and list box exist; the hook then adds each line to the
// list. Without a hook the debug window counts as absent and trace lines go
// nowhere. The hook is read atomically, so tracing from any thread is safe;
// what the hook does with a line is the window layer's affair.
#pragma once

#include <cstdarg>

// Receives one Windows-1251 line without a line feed.
typedef void (*SRV_TRACE_HOOK)(const char* line);

// Installs hook (null: none) and returns the previous one.
SRV_TRACE_HOOK SrvSetTraceHook(SRV_TRACE_HOOK hook);

// 1 while a hook is installed (the debug window is present), else 0.
int SrvIsTracePresent();

// Formats the line into 1024 bytes (a longer line is cut) and hands it to
// the hook: 1 when a hook took it, 0 when there is none.
int SrvTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments as a list.
int SrvTraceV(const char* format, va_list args);
