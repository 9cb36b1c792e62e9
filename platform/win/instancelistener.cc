/*
 * Listens on a local socket for frames from other starts of the program. Publish takes a file
 * lock, makes the socket and a wake pipe and starts a thread; Run accepts one connection at a time
 * on it, and Serve turns the bytes into frames for the deliver callback. Close wakes and joins
 * that thread before it closes what the thread uses.
 */
#include "platform/win/instancelistener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

void CloseFd(int* fd)
{
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

}  // namespace

ClWinInstanceListener::~ClWinInstanceListener()
{
    Close();
}

int ClWinInstanceListener::Publish(const std::string& folder, const std::string& name, Deliver deliver)
{
    if (Published())
        return EBUSY;
    sockaddr_un address;
    if (!InstanceSocketAddress(folder, name, &address))
        return ENAMETOOLONG;
    const std::string lockPath = InstanceLockPath(folder, name);
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return errno;
    // With LOCK_NB a lock held elsewhere fails at once instead of waiting. The lock goes when its
    // descriptor closes, so a crashed process does not keep it.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(lock);
        return err;
    }
    // Holding the lock, this process alone may replace the socket file.
    ::unlink(address.sun_path);
    int err = 0;
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The chain stops at the first call that fails, so errno is that call's.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_socket, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(address.sun_path);
        CloseFd(&m_socket);
        CloseFd(&m_wake[0]);
        CloseFd(&m_wake[1]);
        ::close(lock);
        return err;
    }
    m_lock = lock;
    m_socketPath = address.sun_path;
    m_deliver = std::move(deliver);
    // Started last, because Run and Serve read these members without a lock.
    m_thread = std::thread([this] { Run(); });
    return 0;
}

void ClWinInstanceListener::Close()
{
    if (!Published())
        return;
    const char stop = 0;
    if (::write(m_wake[1], &stop, 1) < 0) {
        // The pipe is ours and empty: a failed write leaves nothing to wake.
    }
    // The callback runs on this thread, so it must not call Close: the thread would join itself.
    m_thread.join();
    ::unlink(m_socketPath.c_str());
    CloseFd(&m_socket);
    CloseFd(&m_wake[0]);
    CloseFd(&m_wake[1]);
    // Released after the unlink, so that the socket file of a next owner is not the one removed.
    CloseFd(&m_lock);
}

void ClWinInstanceListener::Run()
{
    for (;;) {
        const int err = InstanceWait(m_socket, POLLIN, ClInstanceClock::time_point::max(), m_wake[0]);
        if (err == ECANCELED)
            return;
        // The listening socket is non-blocking, so a client that has gone since the wait cannot
        // hang the thread here.
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Serve(connection);
        ::close(connection);
    }
}

void ClWinInstanceListener::Serve(int connection)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != m_user)
        return;
    // One deadline for the whole connection; further frames do not extend it.
    const auto deadline = ClInstanceClock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::vector<uint8_t> buffer;
    for (;;) {
        ClInstanceFrame frame;
        size_t used = 0;
        // Parsing comes before reading, so several frames received in one chunk are all handled
        // before the next wait.
        switch (InstanceParseFrame(buffer.data(), buffer.size(), &frame, &used)) {
        case ClInstanceParse::kRefused:
            return;
        case ClInstanceParse::kFrame: {
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
            if (m_deliver)
                m_deliver(frame);
            const char answer = 1;
            // Sent after the callback has returned. The flags avoid SIGPIPE when the peer is gone
            // and a wait when it does not read.
            if (::send(connection, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1)
                return;
            continue;
        }
        case ClInstanceParse::kNeedMore:
            // Leaves only the switch, to read more bytes; the continue above goes back to parsing.
            break;
        }
        if (InstanceWait(connection, POLLIN, deadline, m_wake[0]) != 0)
            return;
        uint8_t chunk[4096];
        const ssize_t got = ::recv(connection, chunk, sizeof(chunk), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the peer has closed; an unfinished frame is dropped.
        if (got <= 0)
            return;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
}
