// Running the compiler as a child process on behalf of a compile step.
//
// The engine's process-wide state (error chain, page cache, one definition
// at a time) belongs to the GUI thread, and a step runs on the dialog's
// worker thread, so the compiling happens in a process of its own. The
// child writes its progress and log as protocol lines on its standard output
// (linerelay.h); they are relayed to the sink as they arrive. While the
// child runs the sink's IsAborted is asked a few times a second; once it
// turns true the child gets SIGTERM (once), on which it stops between pages
// and leaves the old base whole.
#pragma once

#include <string>
#include <vector>

#include "contracts/orvcompileiface.h"

// The step's result for a child's wait status: exit 0 compiled (S_OK), exit
// 3 or death by SIGTERM stopped (S_FALSE), anything else failed (E_FAIL).
HRESULT CompileChildResult(int waitStatus);

// Starts hostProgram with args (Windows-1251 texts), relays its output to
// sink until it ends and answers CompileChildResult of its end. A failure
// other than stopping also gets a log line at level 2 saying how the child
// ended, since a crashed child says nothing itself. A program that cannot
// start: a log line and the start's error as an HRESULT.
HRESULT CompileRunChild(const std::string& hostProgram, const std::vector<std::string>& args,
                        OrvICompileSink* sink);
