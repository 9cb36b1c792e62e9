// The administrator's lock against its watchers. In the test environment:
// a table of what may lie at the lock's name when the holder comes (nothing,
// a stale file, another holder's file, a folder that cannot be written), and
// of what another process may do between its calls (remove the fresh file
// before it is locked, once or every time, or put a held file in its
// place): the holder retries after the race, gives up with EBUSY when the
// file stays taken, and never leaves a file of its own locked on failure.
// On the host: a watcher thread testing the file all the time while the
// holder takes and lets go of the lock never sees it unlocked while held,
// and a link at the lock's name is never followed.
#include "platform/win/adminlock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/win/testenv.h"

namespace {

const std::string kPath = "/base/~DbLock.flg";

// Files held by "other programs" in a case; dropped before the environment.
typedef std::vector<std::unique_ptr<ClOsFile>> ClOthers;

std::unique_ptr<ClOsFile> HoldOther(ClTestEnv& env, const std::string& bytes)
{
    EXPECT_TRUE(env.PutFile(kPath, bytes));
    std::unique_ptr<ClOsFile> file;
    EXPECT_EQ(env.OpenFile(kPath, kOsOpenRead | kOsOpenWrite, &file), 0);
    EXPECT_EQ(file->Lock(ClOsLockKind::kExclusive), 0);
    return file;
}

// Removes the lock file just before the holder's next lock call, and again
// before every one after it when again is set.
void RemoveBeforeLock(ClTestEnv& env, bool again)
{
    env.BeforeCall(kTestOpLock, 1, [again](ClTestEnv& e) {
        EXPECT_EQ(e.RemoveFile(kPath), 0);
        if (again)
            RemoveBeforeLock(e, true);
    });
}

typedef std::function<void(ClTestEnv&, ClOthers*)> ClSetup;

// Runs check in a fresh environment, installed as the current one, that
// holds the lock's folder and what setup put there.
void InCase(const ClSetup& setup, const std::function<void(ClTestEnv&)>& check)
{
    ClTestEnv env;
    ClOthers others;
    ClTestEnvScope scope(&env);
    ASSERT_EQ(env.MakeDir("/base"), 0);
    setup(env, &others);
    check(env);
}

std::string Contents(ClTestEnv& env)
{
    std::string bytes;
    return env.GetFile(kPath, &bytes) ? bytes : "<missing>";
}

struct AcquireCase {
    const char* m_name;
    ClSetup m_setup;
    int m_result;
    const char* m_contents;  // at the lock's name afterwards
};

TEST(AdminLock, AcquireAgainstWhatLiesAtTheName)
{
    const AcquireCase cases[] = {
        {"nothing there", [](ClTestEnv&, ClOthers*) {}, 0, ""},
        {"stale file", [](ClTestEnv& env, ClOthers*) { ASSERT_TRUE(env.PutFile(kPath, "left over")); }, 0, ""},
        {"another holder", [](ClTestEnv& env, ClOthers* others) { others->push_back(HoldOther(env, "held")); },
         EBUSY, "held"},
        {"fresh file removed before it is locked", [](ClTestEnv& env, ClOthers*) { RemoveBeforeLock(env, false); },
         0, ""},
        {"fresh file removed every time", [](ClTestEnv& env, ClOthers*) { RemoveBeforeLock(env, true); }, EBUSY,
         "<missing>"},
        {"fresh file replaced by a held one",
         [](ClTestEnv& env, ClOthers* others) {
             env.BeforeCall(kTestOpLock, 1, [others](ClTestEnv& e) {
                 ASSERT_EQ(e.RemoveFile(kPath), 0);
                 others->push_back(HoldOther(e, "theirs"));
             });
         },
         EBUSY, "theirs"},
        {"no folder", [](ClTestEnv& env, ClOthers*) { ASSERT_EQ(env.RemoveDir("/base"), 0); }, ENOENT,
         "<missing>"},
        {"stale file in a folder that cannot be written",
         [](ClTestEnv& env, ClOthers*) {
             ASSERT_TRUE(env.PutFile(kPath, "left over"));
             ASSERT_EQ(env.SetReadOnly("/base", true), 0);
         },
         EACCES, "left over"},
        {"full disc at the create", [](ClTestEnv& env, ClOthers*) { env.FailCall(kTestOpOpen, 2, ENOSPC); }, ENOSPC,
         "<missing>"},
    };
    for (const AcquireCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        InCase(c.m_setup, [&c](ClTestEnv& env) {
            ClAdminLock lock;
            EXPECT_EQ(lock.Acquire(kPath), c.m_result);
            EXPECT_EQ(lock.Held(), c.m_result == 0);
            EXPECT_EQ(Contents(env), c.m_contents);
            env.ClearFault();
            if (c.m_result == 0) {
                // The name holds the very file the holder locked: a second open cannot lock it.
                std::unique_ptr<ClOsFile> probe;
                ASSERT_EQ(env.OpenFile(kPath, kOsOpenRead, &probe), 0);
                EXPECT_EQ(probe->Lock(ClOsLockKind::kShared), EWOULDBLOCK);
                EXPECT_TRUE(ClAdminLock::IsLocked(kPath));
            }
        });
    }
}

TEST(AdminLock, StaleFileIsRemovedBeforeTheNewOneIsMade)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_TRUE(env.PutFile(kPath, "left over"));
    env.ClearLog();
    ClAdminLock lock;
    ASSERT_EQ(lock.Acquire(kPath), 0);
    // Watchers see the name go and a new one appear.
    std::vector<ClTestLogEntry> log = env.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].m_kind, ClTestLogEntry::kRemoveFile);
    EXPECT_EQ(log[1].m_kind, ClTestLogEntry::kCreate);
    EXPECT_EQ(log[1].m_path, kPath);
}

TEST(AdminLock, ReleaseRemovesOnlyItsOwnFile)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_EQ(env.MakeDir("/base"), 0);
    ClAdminLock first, second;
    ASSERT_EQ(first.Acquire(kPath), 0);
    EXPECT_EQ(first.Acquire(kPath), EALREADY);
    EXPECT_EQ(second.Acquire(kPath), EBUSY);
    EXPECT_EQ(first.Release(), 0);
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(Contents(env), "<missing>");
    EXPECT_FALSE(ClAdminLock::IsLocked(kPath));
    EXPECT_EQ(first.Release(), 0);  // nothing held: nothing to do

    // A file that took the name behind the holder's back is not the holder's to remove.
    ASSERT_EQ(second.Acquire(kPath), 0);
    ASSERT_EQ(env.RemoveFile(kPath), 0);
    ASSERT_TRUE(env.PutFile(kPath, "someone else's"));
    EXPECT_EQ(second.Release(), 0);
    EXPECT_EQ(Contents(env), "someone else's");
}

TEST(AdminLock, WatchersTest)
{
    struct Case {
        const char* m_name;
        ClSetup m_setup;
        bool m_locked;
        const char* m_contents;
    };
    const Case cases[] = {
        {"no file", [](ClTestEnv&, ClOthers*) {}, false, "<missing>"},
        {"stale file, removed", [](ClTestEnv& env, ClOthers*) { ASSERT_TRUE(env.PutFile(kPath, "old")); }, false,
         "<missing>"},
        {"held file", [](ClTestEnv& env, ClOthers* others) { others->push_back(HoldOther(env, "held")); }, true,
         "held"},
        {"file that cannot be removed",
         [](ClTestEnv& env, ClOthers*) {
             ASSERT_TRUE(env.PutFile(kPath, "fixed"));
             ASSERT_EQ(env.SetReadOnly("/base", true), 0);
         },
         true, "fixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        InCase(c.m_setup, [&c](ClTestEnv& env) {
            EXPECT_EQ(ClAdminLock::IsLocked(kPath), c.m_locked);
            EXPECT_EQ(Contents(env), c.m_contents);
        });
    }
}

TEST(AdminLock, HostWatcherNeverSeesItUnlockedWhileHeld)
{
    const char* tmp = getenv("TMPDIR");
    std::string root;
    ASSERT_EQ(ClOsEnv::Posix().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "lock", &root), 0);
    const std::string path = root + "/~DbLock.flg";
    {
        std::unique_ptr<ClOsFile> stale;
        ASSERT_EQ(ClOsEnv::Posix().OpenFile(path, kOsOpenWrite | kOsOpenCreate, &stale), 0);
    }

    // The watcher tests the file far more often than a storage does (on each
    // change of its folder), so it lands in every window of the holder's steps.
    // heldRound names the round that holds the lock (0: none), so a test that
    // began in one round and ended in the next is not taken for one held
    // throughout: the release and the next take lie between the two.
    std::atomic<int> heldRound{0};
    std::atomic<bool> stop{false}, seenHeld{false}, seenUnlockedWhileHeld{false};
    std::thread watcher([&] {
        while (!stop.load()) {
            int before = heldRound.load();
            bool locked = ClAdminLock::IsLocked(path);
            if (before != 0 && heldRound.load() == before) {
                seenHeld = true;
                if (!locked)
                    seenUnlockedWhileHeld = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ClAdminLock lock;
        ASSERT_EQ(lock.Acquire(path), 0);
        seenHeld = false;
        heldRound = round + 1;
        while (!seenHeld.load())
            std::this_thread::yield();
        heldRound = 0;
        EXPECT_EQ(lock.Release(), 0);
    }
    stop = true;
    watcher.join();
    EXPECT_FALSE(seenUnlockedWhileHeld.load());
    EXPECT_FALSE(ClAdminLock::IsLocked(path));
    EXPECT_EQ(ClOsEnv::Posix().RemoveDir(root), 0);
}

// A link named like the lock file, pointing at a file someone holds: the
// test neither follows it (and so reports no lock) nor touches its target;
// the link itself goes as a stale file would.
TEST(AdminLock, LinkAtTheNameIsNeverFollowed)
{
    const char* tmp = getenv("TMPDIR");
    std::string root;
    ASSERT_EQ(ClOsEnv::Posix().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "lock", &root), 0);
    const std::string path = root + "/~DbLock.flg";
    const std::string target = root + "/target";
    std::unique_ptr<ClOsFile> held;
    ASSERT_EQ(ClOsEnv::Posix().OpenFile(target, kOsOpenRead | kOsOpenWrite | kOsOpenCreate, &held), 0);
    ASSERT_EQ(held->Lock(ClOsLockKind::kExclusive), 0);
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);

    EXPECT_FALSE(ClAdminLock::IsLocked(path));
    ClOsFileInfo info;
    EXPECT_EQ(ClOsEnv::Posix().LinkStat(path, &info), ENOENT);
    EXPECT_EQ(ClOsEnv::Posix().Stat(target, &info), 0);

    held.reset();
    EXPECT_EQ(ClOsEnv::Posix().RemoveFile(target), 0);
    EXPECT_EQ(ClOsEnv::Posix().RemoveDir(root), 0);
}

}  // namespace
