/*
 * Starts the compiler, passes its output to the sink and turns its end into the step's result. One
 * loop runs in two phases: while the pipe is open it waits for output, and once the pipe is closed
 * it waits for the child to exit, so the output is relayed before the result is decided. The abort
 * flag is asked between waits in both phases until a stop has been sent.
 */
#include "tools/compilestep/childrun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/win/hresult.h"
#include "platform/win/spawn.h"
#include "tools/compilestep/linerelay.h"

namespace {

// How long one wait for output or for the child's end lasts before the
// abort flag is asked again.
constexpr int kPollMs = 100;

// Exit statuses of the compiler.
constexpr int kExitStopped = 3;

void LogEnd(OrvICompileSink* sink, int waitStatus)
{
    char text[128];
    if (WIFSIGNALED(waitStatus))
        std::snprintf(text, sizeof text, "Компилятор завершён сигналом %d", WTERMSIG(waitStatus));
    else
        std::snprintf(text, sizeof text, "Компиляция не выполнена (код завершения %d)", WEXITSTATUS(waitStatus));
    CompileLogLine(sink, text, 2);
}

}  // namespace

HRESULT CompileChildResult(int waitStatus)
{
    if (WIFEXITED(waitStatus)) {
        if (WEXITSTATUS(waitStatus) == 0)
            return S_OK;
        if (WEXITSTATUS(waitStatus) == kExitStopped)
            return S_FALSE;
        return E_FAIL;
    }
    // Only the status is looked at, so a SIGTERM from elsewhere also counts as stopped.
    if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGTERM)
        return S_FALSE;
    return E_FAIL;
}

HRESULT CompileRunChild(const std::string& hostProgram, const std::vector<std::string>& args,
                        OrvICompileSink* sink)
{
    int pid = 0;
    int output = -1;
    const DWORD error = WinSpawnProcessPiped(hostProgram, args, &pid, &output);
    if (error != 0) {
        char text[160];
        std::snprintf(text, sizeof text, "Не удалось запустить компилятор (ошибка %u)", static_cast<unsigned>(error));
        CompileLogLine(sink, text, 2);
        return HRESULT_FROM_WIN32(error);
    }

    ClCompileLineRelay relay(sink);
    bool stopSent = false;
    int status = 0;
    for (;;) {
        if (output >= 0) {
            pollfd ready = {output, POLLIN, 0};
            // A timeout returns 0 and falls through to the abort question, so a silent child can
            // still be stopped.
            const int polled = ::poll(&ready, 1, kPollMs);
            if (polled > 0) {
                char chunk[4096];
                // poll also reports a hang-up with no data left; read then gives 0, which closes
                // the pipe and starts the second phase. An interrupted read keeps the pipe open
                // for the next pass.
                const ssize_t n = ::read(output, chunk, sizeof chunk);
                if (n > 0) {
                    relay.Feed(chunk, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(output);
                    output = -1;
                }
            } else if (polled < 0 && errno != EINTR) {
                ::close(output);
                output = -1;
            }
        } else {
            // A child may close its output and work on, so this must not block: 0 means still
            // running, and the abort flag is asked again after the sleep.
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == pid)
                break;
            if (ended < 0 && errno != EINTR) {
                // Nothing to wait for any more (someone else reaped it): its end is unknown.
                CompileLogLine(sink, "Не удалось дождаться завершения компилятора", 2);
                return E_FAIL;
            }
            ::usleep(kPollMs * 1000);
        }
        // The loop goes on after the signal, so the child's last lines are still relayed and its
        // exit is collected. stopSent keeps later passes from signalling again.
        if (!stopSent && sink->IsAborted()) {
            ::kill(pid, SIGTERM);
            stopSent = true;
        }
    }
    const HRESULT result = CompileChildResult(status);
    // S_FALSE is a success code, so a stopped compile gets no failure line.
    if (FAILED(result))
        LogEnd(sink, status);
    return result;
}
