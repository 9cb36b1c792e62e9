// Starting another program with an argument vector, never through a
// shell: no text of the caller is ever parsed as a command line.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

// Starts hostProgram (a host path) with argv[0] = hostProgram and the
// Windows-1251 texts of args, passed to the host in UTF-8, and the
// caller's environment. 0 and the new process id in *pid (when given), or
// a Win32 error code (ERROR_FILE_NOT_FOUND for a missing program).
DWORD WinSpawnProcess(const std::string& hostProgram, const std::vector<std::string>& args, int* pid);
// The same, with hostFolder as the child's working folder (a folder that
// cannot be entered fails the start with its error).
DWORD WinSpawnProcessIn(const std::string& hostProgram, const std::vector<std::string>& args,
                        const std::string& hostFolder, int* pid);

// The same, with the child's standard output on a pipe: *outputRead gets
// the reading end, which the caller reads and closes (it is not inherited
// by later children). The child keeps the caller's standard input and
// error. On failure no process is started and no descriptor is left open.
DWORD WinSpawnProcessPiped(const std::string& hostProgram, const std::vector<std::string>& args, int* pid,
                           int* outputRead);
