// Starts a program and measures the time until the first top-level window
// it maps appears on the X server: the server is asked for the root
// window's substructure events before the program starts, so no window is
// missed and nothing is polled. Prints the milliseconds, then ends the
// program with SIGTERM (its clean exit) and waits for it.
//   startup_watch PROGRAM [ARGUMENT]...
// Status 0 when a window was mapped within 60 seconds and the program then
// ended with status 0; 1 otherwise, with the reason on stderr.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowTimeoutMs = 60000;
constexpr int kExitTimeoutMs = 30000;

int ElapsedMs(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits for the first MapNotify of a top-level, not override-redirect
// window; false when the program ends first or the time runs out.
bool WaitForFirstWindow(Display* display, pid_t program, Clock::time_point start)
{
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (ElapsedMs(start) < kWindowTimeoutMs) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        if (waitpid(program, nullptr, WNOHANG) == program) {
            std::fprintf(stderr, "startup_watch: the program ended before it mapped a window\n");
            return false;
        }
        poll(&connection, 1, 100);
    }
    std::fprintf(stderr, "startup_watch: no window within %d ms\n", kWindowTimeoutMs);
    return false;
}

// SIGTERM, then the exit status; SIGKILL when it does not end in time.
int EndProgram(pid_t program)
{
    kill(program, SIGTERM);
    Clock::time_point asked = Clock::now();
    int status = 0;
    while (waitpid(program, &status, WNOHANG) == 0) {
        if (ElapsedMs(asked) > kExitTimeoutMs) {
            std::fprintf(stderr, "startup_watch: the program did not end after SIGTERM\n");
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            return 1;
        }
        usleep(20000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_watch: the program ended with status 0x%x after SIGTERM\n", status);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_watch PROGRAM [ARGUMENT]...\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_watch: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    Clock::time_point start = Clock::now();
    pid_t program = fork();
    if (program < 0) {
        std::perror("startup_watch: fork");
        return 1;
    }
    if (program == 0) {
        close(ConnectionNumber(display));
        execv(argv[1], argv + 1);
        std::perror("startup_watch: exec");
        _exit(127);
    }
    if (!WaitForFirstWindow(display, program, start)) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        return 1;
    }
    std::printf("%d\n", ElapsedMs(start));
    std::fflush(stdout);
    XCloseDisplay(display);
    return EndProgram(program);
}
