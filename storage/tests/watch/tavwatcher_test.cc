// The change watcher: other names created and removed in the root folder
// wake it (each wake is one lock test, counted through the OS seam's test
// environment, which also holds the lock file) without raising the flag; a
// lock taken on the host raises it and posts WM_USER; the polling loop
// reports a held lock at a short interval when inotify is refused, when
// the root is missing and when the root goes away; stopping while it
// waits returns at once; stopping while a lock test hangs returns within
// the bound and the thread ends later on its own; a restart replaces the
// thread. Run once under the thread sanitizer (scripts/test --tsan).
#include "storage/objects/tavwatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include "platform/framework/olelock.h"
#include "platform/win/adminlock.h"
#include "platform/win/testenv.h"
#include "platform/win/winpath.h"
#include "storage/objects/tavlock.h"
#include "storage/tests/watch/watchkit.h"

namespace {

using watchtest::WaitFor;

class TavWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_dir.Path().substr(0, m_dir.Path().size() - 1);
        ASSERT_TRUE(WinPathFromHost(m_root, &m_winRoot));
        m_winLock = TavLockFilePath(m_winRoot.c_str()).GetString();
        m_locks = AfxOleGetLockCount();
    }
    void TearDown() override
    {
        ClTavStorageWatcher::TestSetPollMillis(0);
        ClTavStorageWatcher::TestRefuseNotification(false);
        EXPECT_TRUE(WaitFor([this] { return AfxOleGetLockCount() == m_locks; }));
    }
    // The test environment with the root folder and, when held, a lock
    // file that another program holds.
    void MirrorRoot(ClTestEnv& env, std::unique_ptr<ClOsFile>* held)
    {
        ASSERT_TRUE(env.PutFile(m_root + "/.mirror", ""));
        if (!held)
            return;
        const std::string lock = m_root + "/~DbLock.flg";
        ASSERT_TRUE(env.PutFile(lock, ""));
        ASSERT_EQ(env.OpenFile(lock, kOsOpenRead, held), 0);
        ASSERT_EQ((*held)->Lock(ClOsLockKind::kExclusive), 0);
    }
    void Touch(const std::string& name) { std::ofstream(m_root + "/" + name) << "x"; }

    watchtest::HostFolder m_dir;
    std::string m_root, m_winRoot, m_winLock;
    LONG m_locks = 0;  // the OLE locks before the test: each live thread holds one more
    watchtest::WakeCounter m_wakes;
};

TEST_F(TavWatcherTest, OtherNamesWakeItWithoutTheFlag)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    MirrorRoot(env, nullptr);
    ClTavStorageWatcher watcher;
    ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
    const unsigned tests = kTestOpStat | kTestOpList | kTestOpOpen;

    uint64_t before = env.Calls(tests);
    Touch("other.txt");
    EXPECT_TRUE(WaitFor([&] { return env.Calls(tests) > before; }));
    before = env.Calls(tests);
    ASSERT_EQ(unlink((m_root + "/other.txt").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return env.Calls(tests) > before; }));
    before = env.Calls(tests);
    ASSERT_EQ(mkdir((m_root + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(rename((m_root + "/sub").c_str(), (m_root + "/moved").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return env.Calls(tests) > before; }));

    // Changes below the root are not the watcher's business.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    before = env.Calls(tests);
    std::ofstream(m_root + "/moved/inner.txt") << "x";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(env.Calls(tests), before);

    EXPECT_FALSE(watcher.IsLockSeen());
    EXPECT_EQ(m_wakes.Count(), 0);
    EXPECT_TRUE(watcher.Stop(ClTavStorageWatcher::kStopWaitMillis));
}

TEST_F(TavWatcherTest, HeldLockRaisesTheFlagAndPosts)
{
    ClTavStorageWatcher watcher;
    ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
    ClAdminLock holder;
    ASSERT_EQ(holder.Acquire(m_root + "/~DbLock.flg"), 0);
    EXPECT_TRUE(WaitFor([&] { return watcher.IsLockSeen(); }));
    EXPECT_GE(m_wakes.Count(), 1);
    watcher.ClearLockSeen();
    EXPECT_FALSE(watcher.IsLockSeen());
    EXPECT_EQ(holder.Release(), 0);
}

TEST_F(TavWatcherTest, PollingReportsAHeldLock)
{
    struct Case {
        const char* m_name;
        bool m_refuse;
        const char* m_root;  // null: the test's root
        bool m_removeRootAfterStart;
    };
    const Case cases[] = {
        {"inotify refused", true, nullptr, false},
        {"root missing", false, "missing", false},
        {"root goes away", false, nullptr, true},
    };
    ClTavStorageWatcher::TestSetPollMillis(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClTavStorageWatcher::TestRefuseNotification(c.m_refuse);
        const std::string root = c.m_root ? m_winRoot + "\\" + c.m_root : m_winRoot;
        ClTavStorageWatcher watcher;
        ASSERT_TRUE(watcher.Start(root.c_str(), m_winLock.c_str()));
        if (c.m_removeRootAfterStart) {
            ASSERT_EQ(rename(m_root.c_str(), (m_root + ".gone").c_str()), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ASSERT_EQ(rename((m_root + ".gone").c_str(), m_root.c_str()), 0);
        }
        EXPECT_FALSE(watcher.IsLockSeen());

        // The lock appears in the seam's environment: no host event tells of it.
        ClTestEnv env;
        std::unique_ptr<ClOsFile> held;
        MirrorRoot(env, &held);
        {
            ClTestEnvScope scope(&env);
            const int wakes = m_wakes.Count();
            EXPECT_TRUE(WaitFor([&] { return watcher.IsLockSeen(); }));
            // While the lock persists, every interval reports it again.
            EXPECT_TRUE(WaitFor([&] { return m_wakes.Count() >= wakes + 3; }));
            EXPECT_TRUE(watcher.Stop(ClTavStorageWatcher::kStopWaitMillis));
        }
    }
}

TEST_F(TavWatcherTest, StopWhileWaitingReturnsAtOnce)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "polling" : "inotify");
        ClTavStorageWatcher::TestRefuseNotification(refuse);
        ClTavStorageWatcher watcher;
        ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
        EXPECT_TRUE(watcher.IsRunning());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(watcher.Stop(ClTavStorageWatcher::kStopWaitMillis));
        // Far below both the polling interval and the bound.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
        EXPECT_FALSE(watcher.IsRunning());
    }
}

// A lock test that hangs (a dead network mount): Stop gives up after its
// bound and the thread, still holding what it uses, ends once the test
// returns. The sanitizers would see it touch anything freed.
TEST_F(TavWatcherTest, StopDuringAHungLockTestLetsTheThreadEndLater)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    MirrorRoot(env, nullptr);
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    {
        ClTavStorageWatcher watcher;
        ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
        // Armed after Start, whose own path lookup goes through the seam too.
        env.BeforeCall(kTestOpStat | kTestOpList | kTestOpOpen, 1, [&entered, released](ClTestEnv&) {
            entered.set_value();
            released.wait();
        });
        Touch("wake.txt");
        ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_FALSE(watcher.Stop(50));
        EXPECT_FALSE(watcher.IsRunning());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks + 1);
    }
    release.set_value();
    EXPECT_TRUE(WaitFor([this] { return AfxOleGetLockCount() == m_locks; }));
}

TEST_F(TavWatcherTest, RestartReplacesTheThread)
{
    ClTavStorageWatcher watcher;
    ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
    ASSERT_TRUE(watcher.Start(m_winRoot.c_str(), m_winLock.c_str()));
    EXPECT_EQ(AfxOleGetLockCount(), m_locks + 1);
    ClAdminLock holder;
    ASSERT_EQ(holder.Acquire(m_root + "/~DbLock.flg"), 0);
    EXPECT_TRUE(WaitFor([&] { return watcher.IsLockSeen(); }));
    EXPECT_EQ(holder.Release(), 0);
}

}  // namespace
