/*
 * Runs a thread that sleeps in poll() on a watched descriptor and a stop pipe and posts a message
 * for reported changes. Start fills the descriptors before the thread exists, and Stop wakes it
 * through the pipe, joins it and only then closes them, so Run needs no lock. The free functions
 * at the end drive one process-wide watcher.
 */
#include "classlib/services/sfcdeviceswatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "classlib/services/sfcdevices.h"

namespace {

void CloseIfOpen(int* fd)
{
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
}

// The process's watcher, stopped when KitMfc is unloaded.
ClSfcMountWatcher g_mountWatcher;

}  // namespace

bool ClSfcMountWatcher::Start(int changeFd, short events)
{
    if (changeFd < 0)
        return false;
    if (IsRunning() || pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        close(changeFd);
        return false;
    }
    m_changeFd = changeFd;
    m_events = events;
    try {
        m_thread = std::thread(&ClSfcMountWatcher::Run, this);
    } catch (const std::system_error&) {
        // No thread is joinable here, so Stop skips the write and join and just closes the
        // descriptors.
        Stop();
        return false;
    }
    return true;
}

void ClSfcMountWatcher::Stop()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        while (write(m_stopPipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    CloseIfOpen(&m_changeFd);
    CloseIfOpen(&m_stopPipe[0]);
    CloseIfOpen(&m_stopPipe[1]);
}

void ClSfcMountWatcher::Run()
{
    for (;;) {
        pollfd fds[2] = {{m_stopPipe[0], POLLIN, 0}, {m_changeFd, m_events, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[0].revents)
            return;
        if (fds[1].revents & (POLLHUP | POLLNVAL))
            return;  // the source is gone: nothing more will come
        if (fds[1].revents & POLLIN) {
            char drain[64];
            if (read(m_changeFd, drain, sizeof drain) <= 0)
                return;
        }
        // POLLERR alone does not end the watch, since Linux reports it together with POLLPRI when
        // the mount table changes.
        if (fds[1].revents)
            (void)SfcPostThreadMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    }
}

BOOL SfcStartDeviceWatch()
{
    if (g_mountWatcher.IsRunning())
        return TRUE;
    SfcGetDeviceMonitor()->TakeVolumeSnapshot();
    const int mounts = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // Once Start is called it owns the descriptor, even when it fails, so nothing is closed here.
    return mounts >= 0 && g_mountWatcher.Start(mounts, POLLPRI) ? TRUE : FALSE;
}

void SfcStopDeviceWatch() { g_mountWatcher.Stop(); }
