// KitCom's debug window: the exported functions.
//
// They act on the process's ClDebWindow ("base/debwinmodel.h"); the window
// itself comes from the window layer, which calls InitDebugWindow(null)
// once it has installed its factory (KitCom's start-up has no window layer
// to ask). Lines are Windows-1251; an OEM line is code page 866. Formatted
// lines are cut to 1023 bytes.
#pragma once

#include "platform/win/types.h"

// 1 when the window was made; 0 when "DebugWindow" is 0, a debug window is
// open already on this desktop (this process's or another's), or the
// window layer makes none.
int InitDebugWindow(HWND owner);
// Without a window: InitDebugWindow. With one and "DebugWindow" = 2: the
// list is cleared and the log file emptied; 1.
int ReInitDebWnd(HWND owner);
// Destroys this process's window (never another's): 1, or 0 without one.
int DestroyDebWnd();
// 1 while this process's window is open.
int IsDebWndPresent();

// 1 when the line was added; 0 without a window.
int AddDebStr(const char* line);
int AddOEMDebStr(const char* line);
int AddDebFStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
int AddOEMDebFStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
// " Time: %lu ms,  Delta: %lu ms,  FromBase: %lu ms" (the tick count, the
// time since the last time line and since the base mark); flags 4: in
// seconds ("sec"); flags 1: now becomes the base mark first.
int AddDebTimeStr(int flags);
