// The mount watcher's thread, with a pipe standing in for the mount table:
// each change posts WM_DEVICECHANGE with DBT_DEVNODES_CHANGED through the
// post hook, Stop ends the thread and nothing is posted after it, a closed
// source ends the thread on its own, and refused starts close the
// descriptor they were given. The process's watch starts on the host's
// mount table and stops again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdeviceswatch.h"

namespace {

// A post hook that may be called from the watcher's thread.
class ClThreadSafePosts {
public:
    ClThreadSafePosts()
    {
        s_current = this;
        m_previous = SfcSetPostThreadMessageHook(&ClThreadSafePosts::Post);
    }
    ~ClThreadSafePosts()
    {
        SfcSetPostThreadMessageHook(m_previous);
        s_current = nullptr;
    }
    // Waits (up to a generous limit, so a broken watcher fails instead of hanging) for count posts.
    std::vector<std::pair<UINT, WPARAM>> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_posts.size() >= count; });
        return m_posts;
    }
    std::vector<std::pair<UINT, WPARAM>> Posts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts;
    }

private:
    static BOOL Post(UINT message, WPARAM wParam, LPARAM)
    {
        std::lock_guard<std::mutex> lock(s_current->m_mutex);
        s_current->m_posts.emplace_back(message, wParam);
        s_current->m_changed.notify_all();
        return TRUE;
    }
    static inline ClThreadSafePosts* s_current = nullptr;
    SFC_POSTTHREADMESSAGE_HOOK m_previous;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<UINT, WPARAM>> m_posts;
};

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

const std::pair<UINT, WPARAM> kChange{WM_DEVICECHANGE, DBT_DEVNODES_CHANGED};

TEST(SfcMountWatcher, EachChangePostsUntilStopped)
{
    ClThreadSafePosts posts;
    int source[2];
    ASSERT_EQ(pipe(source), 0);
    ClSfcMountWatcher watcher;
    ASSERT_TRUE(watcher.Start(source[0], POLLIN));
    EXPECT_TRUE(watcher.IsRunning());
    ASSERT_EQ(write(source[1], "x", 1), 1);
    EXPECT_EQ(posts.WaitFor(1), (std::vector<std::pair<UINT, WPARAM>>{kChange}));
    ASSERT_EQ(write(source[1], "y", 1), 1);
    EXPECT_EQ(posts.WaitFor(2).size(), 2u);

    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
    EXPECT_FALSE(IsOpen(source[0]));
    EXPECT_EQ(posts.Posts().size(), 2u);
    close(source[1]);
}

TEST(SfcMountWatcher, AClosedSourceEndsTheThread)
{
    ClThreadSafePosts posts;
    int source[2];
    ASSERT_EQ(pipe(source), 0);
    ClSfcMountWatcher watcher;
    ASSERT_TRUE(watcher.Start(source[0], POLLIN));
    close(source[1]);
    watcher.Stop();  // returns: the thread has ended or ends now
    EXPECT_TRUE(posts.Posts().empty());
}

TEST(SfcMountWatcher, RefusedStartsCloseTheirDescriptor)
{
    int first[2], second[2];
    ASSERT_EQ(pipe(first), 0);
    ASSERT_EQ(pipe(second), 0);
    ClSfcMountWatcher watcher;
    EXPECT_FALSE(watcher.Start(-1, POLLIN));
    ASSERT_TRUE(watcher.Start(first[0], POLLIN));
    EXPECT_FALSE(watcher.Start(second[0], POLLIN));  // already running
    EXPECT_FALSE(IsOpen(second[0]));
    EXPECT_TRUE(IsOpen(first[0]));
    watcher.Stop();
    close(first[1]);
    close(second[1]);
}

TEST(SfcMountWatcher, ProcessWatchStartsAndStops)
{
    ClThreadSafePosts posts;
    ASSERT_EQ(SfcStartDeviceWatch(), TRUE);
    EXPECT_EQ(SfcStartDeviceWatch(), TRUE);  // already watching
    SfcStopDeviceWatch();
    SfcStopDeviceWatch();
    SfcGetDeviceMonitor()->TestReset();
}

}  // namespace
