#include "platform/win/childreaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
std::vector<int> g_children;

// True once the child has ended and was reaped, or is not ours to reap.
bool Reaped(int pid)
{
    pid_t result;
    do {
        result = ::waitpid(pid, nullptr, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

}  // namespace

void WinForgetProcess(int pid)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::erase_if(g_children, Reaped);
    if (pid > 0 && !Reaped(pid))
        g_children.push_back(pid);
}
