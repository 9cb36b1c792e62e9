// In-page errors of mapped views, and the guarded reads that survive them.
//
// A view mapped by OvcMapFile ("common/model/mapfile.h") reads its file's
// pages on demand. When the file shrinks or its disc goes away, touching a
// lost page raises SIGBUS: an in-page error. A guarded read
// (OvcGuardedRead) runs a read function so that such a fault in a
// registered view returns control to the guard instead of ending the
// process. Outside the signal handler the guard then asks
// OvcOnPageException what to do: read again from the start (Retry, or a
// disc check that found the file again), or give up (Abort, Ignore).
//
// Rules for a read function: it may be abandoned at any load from a view,
// so it owns nothing that needs a destructor, and it stores every change
// of ownership (a buffer handed to its caller) before its next load from a
// view. Retry runs it again from the start, so it must be restartable.
//
// The SIGBUS handler is installed once, when the first view is registered.
// It jumps back to the guard only for a fault inside a registered view
// while a guarded read runs on the faulting thread. Any other SIGBUS puts
// back the disposition found at installation (the default, unless a
// sanitizer had set one) and happens again under it, as if this handler
// were not there.
//
// The abort flag is process-wide: once the user chose Abort, every later
// in-page error in a registered view gives up without a question while the
// application closes. Tests clear it with TestResetInPageAbort.
#pragma once

#include "platform/win/types.h"

// The exception record that OvcOnPageException judges: the Windows layout,
// filled by the guard from the signal (code, address in parameter 1).
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;
constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;
constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;
constexpr LONG EXCEPTION_CONTINUE_EXECUTION = -1;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    LPVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    LPVOID ContextRecord;
};

// The answer to an exception: EXCEPTION_CONTINUE_SEARCH (not an in-page
// error of a registered view), EXCEPTION_EXECUTE_HANDLER (give up: Abort,
// Ignore, or the abort flag already set) or EXCEPTION_CONTINUE_EXECUTION
// (read again: Retry, or the disc check found the file). Asks the user
// through SfcTestPath (a view on a CD) or SfcMessageBox. Never call it from
// a signal handler.
LONG OvcOnPageException(EXCEPTION_POINTERS* pointers);

// Runs read(context) as a guarded read. TRUE when it ran to its end; FALSE
// when an in-page error in a registered view was answered by giving up
// (the read was cut short where it faulted).
BOOL OvcGuardedRead(void (*read)(void* context), void* context);

// Installs the SIGBUS handler unless it is installed; the view registry
// calls it when it registers a view.
void OvcInstallInPageHandler();

// Forgets the fault that the disc check last sent back to be read again;
// each guarded read starts with it. The filter asks the user instead of
// checking the disc again when the same address faults once more after the
// disc was found in place (a damaged disc would be retried for ever).
void OvcForgetDiscCheck();

// Clears the process-wide abort flag (tests only).
void TestResetInPageAbort();
