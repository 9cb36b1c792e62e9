#include "storage/objects/tavwatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "classlib/services/sfcdevices.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"
#include "platform/win/winpath.h"
#include "storage/objects/tavlock.h"

namespace {

std::atomic<uint32_t> g_pollMillis{0};
std::atomic<bool> g_refuseNotification{false};

constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The root itself went away: nothing more will come from its watch.
constexpr uint32_t kGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

int PollMillis()
{
    const uint32_t millis = g_pollMillis.load(std::memory_order_relaxed);
    return static_cast<int>(millis ? millis : ClTavStorageWatcher::kPollMillis);
}

// File systems whose changes may come from other machines (or from a user
// space server) without inotify ever hearing of them.
bool IsRemoteFileSystem(const std::string& path)
{
    struct statfs info;
    if (statfs(path.c_str(), &info) != 0)
        return false;
    static const unsigned long kRemote[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x564C,      // NCP
        0x73757245,  // Coda
        0x5346414F,  // AFS
        0x01021997,  // 9P
        0x00C36400,  // Ceph
        0x47504653,  // GPFS
        0x0BD00BD0,  // Lustre
    };
    for (unsigned long type : kRemote) {
        if (static_cast<unsigned long>(info.f_type) == type)
            return true;
    }
    return false;
}

// An inotify descriptor watching root's names; -1 when it cannot be had.
int WatchRoot(const std::string& root)
{
    if (g_refuseNotification.load(std::memory_order_relaxed) || IsRemoteFileSystem(root))
        return -1;
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return -1;
    if (inotify_add_watch(fd, root.c_str(), kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

enum class Drained { kNothing, kChange, kGone };

// Reads every queued event; what they amount to.
Drained DrainEvents(int fd)
{
    alignas(inotify_event) char buffer[4096];
    Drained result = Drained::kNothing;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 && errno != EAGAIN ? Drained::kGone : result;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & kGoneEvents)
                return Drained::kGone;
            if (event->mask & (kNameEvents | IN_Q_OVERFLOW))
                result = Drained::kChange;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void TestLock(ClTavWatchState& state)
{
    if (!IsDbLocked(state.m_lockPath.c_str()))
        return;
    state.m_nLocked.store(1, std::memory_order_release);
    SfcPostThreadMessage(WM_USER, 0, 0);
}

void Run(std::shared_ptr<ClTavWatchState> state)
{
    int& watch = state->m_watchFd;
    for (;;) {
        pollfd fds[2] = {{state->m_stopFd, POLLIN, 0}, {watch, POLLIN, 0}};
        const int ready = poll(fds, watch >= 0 ? 2 : 1, watch >= 0 ? -1 : PollMillis());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[0].revents)
            break;
        if (watch < 0) {
            TestLock(*state);  // the polling interval has passed
            continue;
        }
        const Drained drained = (fds[1].revents & POLLIN) ? DrainEvents(watch) : Drained::kGone;
        if (drained == Drained::kGone) {
            // From now on nothing reaches the watch: poll instead.
            close(watch);
            watch = -1;
        }
        if (drained != Drained::kNothing)
            TestLock(*state);
    }
    {
        std::lock_guard<std::mutex> lock(state->m_mutex);
        state->m_bEnded = true;
        state->m_ended.notify_all();
    }
    state.reset();
    AfxOleUnlockApp();
}

}  // namespace

ClTavWatchState::ClTavWatchState(std::string rootHost, std::string lockPath)
    : m_rootHost(std::move(rootHost)), m_lockPath(std::move(lockPath))
{
}

ClTavWatchState::~ClTavWatchState()
{
    if (m_stopFd >= 0)
        close(m_stopFd);
    if (m_watchFd >= 0)
        close(m_watchFd);
}

bool ClTavStorageWatcher::Start(const char* rootDir, const char* lockPath)
{
    Stop(kStopWaitMillis);
    std::string rootHost;
    if (WinResolvePath(rootDir ? rootDir : "", &rootHost) != 0)
        rootHost.clear();  // no such place: the polling loop tests the lock file's path
    auto state = std::make_shared<ClTavWatchState>(rootHost, lockPath ? lockPath : "");
    state->m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (state->m_stopFd < 0)
        return false;
    state->m_watchFd = WatchRoot(state->m_rootHost);
    AfxOleLockApp();
    try {
        m_thread = std::thread(Run, state);
    } catch (const std::system_error&) {
        AfxOleUnlockApp();
        return false;
    }
    m_state = std::move(state);
    return true;
}

bool ClTavStorageWatcher::Stop(uint32_t waitMillis)
{
    if (!m_state)
        return true;
    const uint64_t one = 1;
    while (write(m_state->m_stopFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_state->m_mutex);
        ended = m_state->m_ended.wait_for(lock, std::chrono::milliseconds(waitMillis),
                                          [this] { return m_state->m_bEnded; });
    }
    // A thread that left its loop is about to return: joining is prompt.
    // One still inside a lock test keeps the state alive by itself.
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
    m_state.reset();
    return ended;
}

void ClTavStorageWatcher::TestSetPollMillis(uint32_t millis)
{
    g_pollMillis.store(millis, std::memory_order_relaxed);
}

void ClTavStorageWatcher::TestRefuseNotification(bool refuse)
{
    g_refuseNotification.store(refuse, std::memory_order_relaxed);
}
