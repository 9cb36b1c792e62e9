// WinSpawnProcess over posix_spawn.
#include "platform/win/spawn.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"

extern char** environ;

namespace {

// Starts the child with the given file actions (null: none).
DWORD Spawn(const std::string& hostProgram, const std::vector<std::string>& args,
            const posix_spawn_file_actions_t* actions, int* pid)
{
    std::vector<std::string> texts;
    texts.reserve(args.size() + 1);
    texts.push_back(hostProgram);
    for (const std::string& arg : args)
        texts.push_back(AnsiToUtf8(arg));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int err = posix_spawn(&child, hostProgram.c_str(), actions, nullptr, argv.data(), environ);
    if (err != 0)
        return Win32ErrorFromErrno(err);
    if (pid)
        *pid = child;
    return 0;
}

}  // namespace

DWORD WinSpawnProcess(const std::string& hostProgram, const std::vector<std::string>& args, int* pid)
{
    return Spawn(hostProgram, args, nullptr, pid);
}

DWORD WinSpawnProcessIn(const std::string& hostProgram, const std::vector<std::string>& args,
                        const std::string& hostFolder, int* pid)
{
    posix_spawn_file_actions_t actions;
    int err = posix_spawn_file_actions_init(&actions);
    if (err != 0)
        return Win32ErrorFromErrno(err);
    err = posix_spawn_file_actions_addchdir_np(&actions, hostFolder.c_str());
    const DWORD result = err == 0 ? Spawn(hostProgram, args, &actions, pid) : Win32ErrorFromErrno(err);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

DWORD WinSpawnProcessPiped(const std::string& hostProgram, const std::vector<std::string>& args, int* pid,
                           int* outputRead)
{
    *outputRead = -1;
    // Both ends close on exec: the child's dup2 onto its output clears the
    // flag on that copy only, so no other child inherits the pipe and the
    // reader sees the end of the output when this child's copy closes.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return Win32ErrorFromErrno(errno);
    posix_spawn_file_actions_t actions;
    int err = posix_spawn_file_actions_init(&actions);
    if (err == 0) {
        err = posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        DWORD result = err == 0 ? Spawn(hostProgram, args, &actions, pid) : Win32ErrorFromErrno(err);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (result != 0) {
            ::close(ends[0]);
            return result;
        }
        *outputRead = ends[0];
        return 0;
    }
    ::close(ends[0]);
    ::close(ends[1]);
    return Win32ErrorFromErrno(err);
}
