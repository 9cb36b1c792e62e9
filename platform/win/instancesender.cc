/*
 * Carries frames over a Unix stream socket and reports how far it got. WinInstanceHandOver builds
 * the frames, WinInstanceSend opens the socket and turns the time-out into one deadline, and Hand
 * connects, then alternates SendAll and ReadAnswer. These helpers return errno values, and the
 * stage that failed decides whether Failed or Refused translates them. The socket is non-blocking,
 * so waiting is done in InstanceWait, apart from the short sleep in Connect.
 */
#include "platform/win/instancesender.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/win/instanceframe.h"

namespace {

// Lets a busy listener's backlog drain before connecting again.
constexpr auto kConnectRetry = std::chrono::milliseconds(20);

// For errors before a connection stands: anything but a time-out, such as ECONNREFUSED from a
// socket file nobody listens on, counts as no instance.
ClInstanceSend Failed(int err)
{
    return err == ETIMEDOUT ? ClInstanceSend::kTimedOut : ClInstanceSend::kNoInstance;
}

ClInstanceSend Refused(int err)
{
    return err == ETIMEDOUT ? ClInstanceSend::kTimedOut : ClInstanceSend::kRefused;
}

int Connect(int fd, const sockaddr_un& address, ClInstanceClock::time_point deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS) {
            if (const int err = InstanceWait(fd, POLLOUT, deadline); err != 0)
                return err;
            // Writability only says that the connect has ended; SO_ERROR tells whether it
            // succeeded.
            int err = 0;
            socklen_t size = sizeof(err);
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size);
            return err;
        }
        // A full backlog gives EAGAIN and leaves no connect pending, so there is nothing to poll
        // for and the call itself is repeated.
        if (errno != EAGAIN)
            return errno;
        // With 15 ms left, the 20 ms pause would overrun the deadline, so the time-out is reported
        // at once.
        if (ClInstanceClock::now() + kConnectRetry >= deadline)
            return ETIMEDOUT;
        std::this_thread::sleep_for(kConnectRetry);
    }
}

int SendAll(int fd, const std::string& bytes, ClInstanceClock::time_point deadline)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (const int err = InstanceWait(fd, POLLOUT, deadline); err != 0)
            return err;
        // send may take only part of the bytes, hence the offset. MSG_NOSIGNAL makes a closed peer
        // an EPIPE error instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return errno;
        sent += static_cast<size_t>(n);
    }
    return 0;
}

int ReadAnswer(int fd, ClInstanceClock::time_point deadline)
{
    for (;;) {
        if (const int err = InstanceWait(fd, POLLIN, deadline); err != 0)
            return err;
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        // The byte's value is ignored; its arrival is the answer.
        if (n == 1)
            return 0;
        if (n == 0)
            return ECONNRESET;
        if (errno != EINTR && errno != EAGAIN)
            return errno;
    }
}

ClInstanceSend Hand(int fd, const sockaddr_un& address, const std::vector<std::string>& frames,
                    ClInstanceClock::time_point deadline)
{
    if (const int err = Connect(fd, address, deadline); err != 0)
        return Failed(err);
    // A failure ends the loop but does not undo frames already answered.
    for (const std::string& frame : frames) {
        int err = SendAll(fd, frame, deadline);
        if (err == 0)
            err = ReadAnswer(fd, deadline);
        if (err != 0)
            return Refused(err);
    }
    return ClInstanceSend::kHandedOver;
}

}  // namespace

ClInstanceSend WinInstanceSend(const std::string& folder, const std::string& name,
                               const std::vector<std::string>& frames, uint32_t timeoutMs)
{
    const auto deadline = ClInstanceClock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un address;
    if (!InstanceSocketAddress(folder, name, &address))
        return ClInstanceSend::kNoInstance;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return ClInstanceSend::kNoInstance;
    const ClInstanceSend result = Hand(fd, address, frames, deadline);
    ::close(fd);
    return result;
}

ClInstanceSend WinInstanceHandOver(const std::string& folder, const std::string& name, const std::string& address,
                                   bool hidden, uint32_t timeoutMs)
{
    std::vector<std::string> frames;
    if (!address.empty())
        frames.push_back(InstanceCopyDataFrame(address));
    if (!hidden)
        frames.push_back(InstanceActivateFrame());
    return WinInstanceSend(folder, name, frames, timeoutMs);
}
