/*
 * Builds the lock and socket paths from folder and name, and gives both ends a poll that keeps to
 * an absolute deadline.
 */
#include "platform/win/instancesocket.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

std::string InstanceLockPath(const std::string& folder, const std::string& name)
{
    return folder + "/" + name + ".lock";
}

bool InstanceSocketAddress(const std::string& folder, const std::string& name, sockaddr_un* address)
{
    const std::string path = folder + "/" + name + ".sock";
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // Equality fails too, since the copy includes the terminating NUL: a 108-byte sun_path holds
    // at most 107 characters.
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

int InstanceWait(int fd, short events, ClInstanceClock::time_point deadline, int wake)
{
    for (;;) {
        // Rounded up, so 0.4 ms left polls for 1 ms instead of counting as expired; recomputed
        // each round, so interruptions do not extend the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ClInstanceClock::now());
        if (left.count() <= 0)
            return ETIMEDOUT;
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, wake >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return errno;
        // Tested first, so a wake wins over a ready fd.
        if (wake >= 0 && fds[1].revents != 0)
            return ECANCELED;
        if (ready > 0)
            return 0;
    }
}
