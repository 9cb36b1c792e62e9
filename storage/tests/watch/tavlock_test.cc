// The storage's lock test over the OS seam's test environment: no file, a
// stale file (removed), a held file, one whose removal is refused (counted
// as locked: CI runs as root, which removes files even from read-only
// folders, so the refusal is injected), and a lock file whose name differs
// in case from "~DbLock.flg". On the host: a file held by a child process
// and by another descriptor of this process, and a link at the lock's name
// (never followed).
#include "storage/objects/tavlock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/adminlock.h"
#include "platform/win/testenv.h"
#include "platform/win/winpath.h"
#include "storage/tests/watch/watchkit.h"

namespace {

TEST(TavLock, LockFilePathFollowsTheRoot)
{
    EXPECT_STREQ(TavLockFilePath("C:\\Bases\\One"), "C:\\Bases\\One\\~DbLock.flg");
    EXPECT_STREQ(TavLockFilePath(nullptr), "\\~DbLock.flg");
}

TEST(TavLock, InTheTestEnvironment)
{
    struct Case {
        const char* m_name;
        std::function<void(ClTestEnv&, std::unique_ptr<ClOsFile>*)> m_setup;
        bool m_locked;
        bool m_fileLeft;
    };
    auto hold = [](const char* path) {
        return [path](ClTestEnv& env, std::unique_ptr<ClOsFile>* held) {
            ASSERT_TRUE(env.PutFile(path, ""));
            ASSERT_EQ(env.OpenFile(path, kOsOpenRead, held), 0);
            ASSERT_EQ((*held)->Lock(ClOsLockKind::kExclusive), 0);
        };
    };
    const Case cases[] = {
        {"no file", [](ClTestEnv&, std::unique_ptr<ClOsFile>*) {}, false, false},
        {"stale file", [](ClTestEnv& env, std::unique_ptr<ClOsFile>*) { ASSERT_TRUE(env.PutFile("/Base/~DbLock.flg", "")); },
         false, false},
        {"held file", hold("/Base/~DbLock.flg"), true, true},
        {"held file named in another case", hold("/Base/~DBLOCK.FLG"), true, true},
        {"removal refused",
         [](ClTestEnv& env, std::unique_ptr<ClOsFile>*) {
             ASSERT_TRUE(env.PutFile("/Base/~DbLock.flg", ""));
             env.FailCall(kTestOpRemove, 1, EROFS, true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_EQ(env.MakeDir("/Base"), 0);
        std::unique_ptr<ClOsFile> held;
        c.m_setup(env, &held);
        EXPECT_EQ(IsDbLocked(TavLockFilePath("C:\\base")), c.m_locked);
        std::vector<ClOsDirEntry> entries;
        ASSERT_EQ(env.ListDir("/Base", &entries), 0);
        EXPECT_EQ(!entries.empty(), c.m_fileLeft);
    }
}

class TavLockHost : public ::testing::Test {
protected:
    std::string WinRoot() const
    {
        std::string win;
        EXPECT_TRUE(WinPathFromHost(m_dir.Path().substr(0, m_dir.Path().size() - 1), &win));
        return win;
    }
    std::string LockFile() const { return m_dir.Path() + "~DbLock.flg"; }
    watchtest::HostFolder m_dir;
};

TEST_F(TavLockHost, HeldByAChildProcess)
{
    {
        watchtest::ChildHolder child(LockFile());
        EXPECT_TRUE(IsDbLocked(TavLockFilePath(WinRoot().c_str())));
        EXPECT_EQ(access(LockFile().c_str(), F_OK), 0);
    }
    // The child is gone and its lock with it: the file is stale now.
    EXPECT_FALSE(IsDbLocked(TavLockFilePath(WinRoot().c_str())));
    EXPECT_NE(access(LockFile().c_str(), F_OK), 0);
}

TEST_F(TavLockHost, HeldByAnotherDescriptorOfThisProcess)
{
    ClAdminLock holder;
    ASSERT_EQ(holder.Acquire(LockFile()), 0);
    EXPECT_TRUE(IsDbLocked(TavLockFilePath(WinRoot().c_str())));
    EXPECT_EQ(holder.Release(), 0);
    EXPECT_FALSE(IsDbLocked(TavLockFilePath(WinRoot().c_str())));
}

TEST_F(TavLockHost, LinkAtTheNameIsNeverFollowed)
{
    const std::string target = m_dir.Path() + "held";
    watchtest::ChildHolder child(target);
    ASSERT_EQ(symlink(target.c_str(), LockFile().c_str()), 0);
    EXPECT_FALSE(IsDbLocked(TavLockFilePath(WinRoot().c_str())));
    EXPECT_NE(access(LockFile().c_str(), F_OK), 0);
    EXPECT_EQ(access(target.c_str(), F_OK), 0);
}

TEST(TavLock, PathThatNamesNoPlace)
{
    EXPECT_FALSE(IsDbLocked(nullptr));
    EXPECT_FALSE(IsDbLocked("Q:\\unmapped\\~DbLock.flg"));
}

}  // namespace
