// The two interfaces between the compile-base dialog and a compile step,
// declared once for the GUI shell and for the server files that serve steps.
//
// A compile step is an object named in a base's configuration (its section
// under "CompileDB", created by its "CLSID" key and initialised from that
// section through ISrvInitInstance). The dialog lists each step by name,
// ticked unless StartsUnticked answers non-zero, and calls Run on a worker
// thread with its OrvICompileSink, which the step reports to from that thread
// or any other. The sink's slots 3 to 11 are ISrvProgressNotify's.
#pragma once

#include "classlib/services/progressnotify.h"

// {ED13B288-3992-4A24-A1F1-25E16933F059}
inline constexpr IID IID_OrvICompileStep = {
    0xED13B288, 0x3992, 0x4A24, {0xA1, 0xF1, 0x25, 0xE1, 0x69, 0x33, 0xF0, 0x59}};
// {1678BE7E-16CF-4860-B5F9-53A174C56FB6}
inline constexpr IID IID_OrvICompileSink = {
    0x1678BE7E, 0x16CF, 0x4860, {0xB5, 0xF9, 0x53, 0xA1, 0x74, 0xC5, 0x6F, 0xB6}};

// Implemented by the dialog. SetText with a flag above 0 does nothing and
// answers 1; Close answers E_NOTIMPL.
struct OrvICompileSink : public ISrvProgressNotify {
    // 12: non-zero once the user asked to stop the run.
    STDMETHOD_(BOOL, IsAborted)() = 0;
    // 13: appends text to the log unless level is -1; unused is not read.
    // Levels: 0 information, 1 warning, 2 error.
    STDMETHOD(Log)(LPCSTR text, LPARAM unused, int level) = 0;
};

struct OrvICompileStep : public IUnknown {
    // 3: the step's name, owned by the step.
    STDMETHOD(GetName)(LPCSTR* name) = 0;
    // 4: non-zero when the step is listed unticked.
    STDMETHOD_(BOOL, StartsUnticked)() = 0;
    // 5: runs the step. Negative: failed; S_FALSE: stopped (the second
    // outcome); any other: done.
    STDMETHOD(Run)(OrvICompileSink* sink) = 0;
};
