// Putting a fresh base in place over the OS seam's test implementation:
// a crash before, during or after any call of the exchange leaves the
// target naming the old base or the new one, whole, in every crash mode;
// a first compilation is renamed into place; failures leave the old base,
// also one of the sync that makes the exchange durable (it is undone).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/win/testenv.h"
#include "tools/htmlbase/baseswap.h"

namespace {

// Two files in each base, one in a sub-folder, naming their generation.
void PutBase(ClTestEnv& env, const std::string& folder, const std::string& generation)
{
    ASSERT_TRUE(env.PutFile(folder + "/base.ini", generation));
    ASSERT_TRUE(env.PutFile(folder + "/Attrib/ATTRIB.DBS", generation));
}

// The generation the target holds; "mixed" or "none" otherwise.
std::string Generation(const ClTestEnv& env, const std::string& folder)
{
    std::string ini;
    std::string dbs;
    if (!env.GetFile(folder + "/base.ini", &ini) || !env.GetFile(folder + "/Attrib/ATTRIB.DBS", &dbs))
        return "none";
    return ini == dbs ? ini : "mixed";
}

TEST(SwapBase, ACrashLeavesTheOldBaseOrTheNewWhole)
{
    const struct {
        ClCrashMode m_mode;
        uint64_t m_seed;
    } modes[] = {{ClCrashMode::kKeepUnsynced, 1}, {ClCrashMode::kDropUnsynced, 1}, {ClCrashMode::kTearUnsynced, 1},
                 {ClCrashMode::kTearUnsynced, 2},  {ClCrashMode::kTearUnsynced, 3}};
    for (const auto& mode : modes) {
        bool sawNew = false;
        bool sawOld = false;
        for (uint64_t nth = 1;; ++nth) {
            SCOPED_TRACE("crash before call " + std::to_string(nth) + " of mode " +
                         std::to_string(static_cast<int>(mode.m_mode)) + " seed " + std::to_string(mode.m_seed));
            ClTestEnv env(mode.m_seed);
            ClTestEnvScope scope(&env);
            PutBase(env, "/b/base", "old");
            PutBase(env, "/b/.base.new-1", "new");
            bool crashed = false;
            env.BeforeCall(kTestOpAll, env.Calls(kTestOpAll) + nth, [&](ClTestEnv& e) {
                crashed = true;
                e.Crash(mode.m_mode);
            });
            std::string why;
            const int result = ClSwapBase("/b/.base.new-1", "/b/base", &why);
            if (!crashed) {
                EXPECT_EQ(result, 0) << why;
                EXPECT_EQ(Generation(env, "/b/base"), "new");
                break;
            }
            const std::string left = Generation(env, "/b/base");
            EXPECT_TRUE(left == "old" || left == "new") << left;
            sawOld = sawOld || left == "old";
            sawNew = sawNew || left == "new";
        }
        EXPECT_TRUE(sawOld);
        EXPECT_TRUE(sawNew || mode.m_mode != ClCrashMode::kKeepUnsynced);
    }
}

TEST(SwapBase, AFirstBaseIsRenamedIntoPlace)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    PutBase(env, "/b/.base.new-1", "new");
    std::string why;
    ASSERT_EQ(ClSwapBase("/b/.base.new-1", "/b/base", &why), 0) << why;
    EXPECT_EQ(Generation(env, "/b/base"), "new");
    EXPECT_EQ(Generation(env, "/b/.base.new-1"), "none");
}

TEST(SwapBase, AFailedExchangeLeavesTheOldBase)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    PutBase(env, "/b/base", "old");
    PutBase(env, "/b/.base.new-1", "new");
    env.FailCall(kTestOpRename, 1, ENOSPC);
    std::string why;
    EXPECT_EQ(ClSwapBase("/b/.base.new-1", "/b/base", &why), ENOSPC);
    EXPECT_NE(why.find("не обменяны"), std::string::npos);
    EXPECT_EQ(Generation(env, "/b/base"), "old");
    std::string lock;
    EXPECT_FALSE(env.GetFile("/b/base/" + std::string(kBaseLockName), &lock)) << "the lock is let go";
}

TEST(SwapBase, AnUnsyncedExchangeIsUndone)
{
    // With an old base the exchange is taken back; without one the rename
    // is, so the caller removes the fresh folder as after any failure.
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "over an old base" : "a first base");
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        if (old)
            PutBase(env, "/b/base", "old");
        PutBase(env, "/b/.base.new-1", "new");
        env.FailCall(kTestOpSyncDir, 1, EIO);
        std::string why;
        EXPECT_EQ(ClSwapBase("/b/.base.new-1", "/b/base", &why), EIO);
        EXPECT_NE(why.find("не записан"), std::string::npos) << why;
        EXPECT_EQ(Generation(env, "/b/base"), old ? "old" : "none");
        EXPECT_EQ(Generation(env, "/b/.base.new-1"), "new");
        std::string lock;
        EXPECT_FALSE(env.GetFile("/b/base/" + std::string(kBaseLockName), &lock)) << "the lock is let go";
    }
}

TEST(SwapBase, AnOldBaseThatCannotBeRemovedIsOnlyReported)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    PutBase(env, "/b/base", "old");
    PutBase(env, "/b/.base.new-1", "new");
    env.FailCall(kTestOpRemove, 1, EACCES, true);
    std::string why;
    EXPECT_EQ(ClSwapBase("/b/.base.new-1", "/b/base", &why), 0);
    EXPECT_NE(why.find("старая база не удалена"), std::string::npos);
    EXPECT_EQ(Generation(env, "/b/base"), "new");
}

}  // namespace
