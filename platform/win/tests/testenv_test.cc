// The test environment's own powers, which crash and I/O-error tests of the
// stores rely on: the k-th call among chosen operations fails once or for
// good and changes nothing; the log holds writes, syncs and folder changes
// in call order; a crash keeps synced data and synced folder entries, and
// keeps, drops or tears the rest as the mode and seed say; files opened
// before a crash are dead afterwards, and so are files that outlive their
// environment (closing them then must neither hang nor touch freed memory).
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>

#include "platform/win/testenv.h"

namespace {

std::unique_ptr<ClOsFile> OpenRW(ClTestEnv& env, const std::string& path)
{
    std::unique_ptr<ClOsFile> file;
    EXPECT_EQ(env.OpenFile(path, kOsOpenRead | kOsOpenWrite | kOsOpenCreate, &file), 0);
    return file;
}

std::string Contents(ClTestEnv& env, const std::string& path)
{
    std::string bytes;
    return env.GetFile(path, &bytes) ? bytes : "<missing>";
}

TEST(TestEnvFaults, KthSelectedCallFailsOnceAndChangesNothing)
{
    ClTestEnv env;
    auto file = OpenRW(env, "/f");
    env.FailCall(kTestOpWrite, 2, ENOSPC);
    EXPECT_EQ(file->WriteAt(0, "a", 1), 0);
    ClOsFileInfo info;
    EXPECT_EQ(env.Stat("/f", &info), 0);  // not a selected operation: not counted
    EXPECT_EQ(file->WriteAt(1, "b", 1), ENOSPC);
    EXPECT_EQ(file->WriteAt(2, "c", 1), 0);
    EXPECT_EQ(Contents(env, "/f"), std::string("a\0c", 3));
}

TEST(TestEnvFaults, ForGoodKeepsFailingUntilCleared)
{
    ClTestEnv env;
    auto file = OpenRW(env, "/f");
    env.FailCall(kTestOpSync | kTestOpSyncDir, 1, EIO, true);
    EXPECT_EQ(file->Sync(), EIO);
    EXPECT_EQ(env.SyncDir("/"), EIO);
    EXPECT_EQ(file->Sync(), EIO);
    EXPECT_EQ(file->WriteAt(0, "x", 1), 0);
    env.ClearFault();
    EXPECT_EQ(file->Sync(), 0);
}

TEST(TestEnvFaults, EveryCallPositionCanBeFailed)
{
    // The pattern a store's error test follows: count the calls of a clean
    // run, then fail each one in turn and check that the error comes back.
    auto run = [](ClTestEnv& env) {
        std::unique_ptr<ClOsFile> file;
        if (int err = env.OpenFile("/f", kOsOpenWrite | kOsOpenCreate, &file))
            return err;
        if (int err = file->WriteAt(0, "data", 4))
            return err;
        if (int err = file->Sync())
            return err;
        return env.Rename("/f", "/g");
    };
    ClTestEnv clean;
    ASSERT_EQ(run(clean), 0);
    uint64_t calls = clean.Calls(kTestOpAll);
    ASSERT_GT(calls, 0u);
    for (uint64_t k = 1; k <= calls; ++k) {
        ClTestEnv env;
        env.FailCall(kTestOpAll, k, EROFS);
        EXPECT_EQ(run(env), EROFS) << "call " << k;
    }
}

TEST(TestEnvLog, RecordsWritesSyncsAndFolderChangesInOrder)
{
    ClTestEnv env;
    ASSERT_EQ(env.MakeDir("/d"), 0);
    auto file = OpenRW(env, "/d/f");
    ASSERT_EQ(file->WriteAt(4, "abc", 3), 0);
    ASSERT_EQ(file->Sync(), 0);
    ASSERT_EQ(file->SetSize(2), 0);
    ASSERT_EQ(env.Rename("/d/f", "/d/g"), 0);
    ASSERT_EQ(env.SyncDir("/d"), 0);
    env.FailCall(kTestOpWrite, 1, EIO);
    EXPECT_EQ(file->WriteAt(0, "z", 1), EIO);  // failed calls are not logged

    std::vector<ClTestLogEntry> log = env.Log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].m_kind, ClTestLogEntry::kMakeDir);
    EXPECT_EQ(log[1].m_kind, ClTestLogEntry::kCreate);
    EXPECT_EQ(log[2].m_kind, ClTestLogEntry::kWrite);
    EXPECT_EQ(log[2].m_path, "/d/f");
    EXPECT_EQ(log[2].m_offset, 4u);
    EXPECT_EQ(log[2].m_size, 3u);
    EXPECT_EQ(log[3].m_kind, ClTestLogEntry::kSync);
    EXPECT_EQ(log[4].m_kind, ClTestLogEntry::kSetSize);
    EXPECT_EQ(log[4].m_size, 2u);
    EXPECT_EQ(log[5].m_kind, ClTestLogEntry::kRename);
    EXPECT_EQ(log[5].m_to, "/d/g");
    EXPECT_EQ(log[6].m_kind, ClTestLogEntry::kSyncDir);
    env.ClearLog();
    EXPECT_TRUE(env.Log().empty());
}

// A file whose name is durable, with "AAAAAAAA" synced and one unsynced write.
void SyncedFileWithPendingWrite(ClTestEnv& env)
{
    ASSERT_TRUE(env.PutFile("/f", "AAAAAAAA"));
    auto file = OpenRW(env, "/f");
    ASSERT_EQ(file->WriteAt(2, "BBBB", 4), 0);
}

TEST(TestEnvCrash, KeepAndDropModes)
{
    struct {
        ClCrashMode m_mode;
        const char* m_expected;
    } const cases[] = {
        {ClCrashMode::kKeepUnsynced, "AABBBBAA"},
        {ClCrashMode::kDropUnsynced, "AAAAAAAA"},
    };
    for (const auto& c : cases) {
        ClTestEnv env;
        SyncedFileWithPendingWrite(env);
        env.Crash(c.m_mode);
        EXPECT_EQ(Contents(env, "/f"), c.m_expected);
    }
}

TEST(TestEnvCrash, TornWritesKeepAPrefixAndRepeatForASeed)
{
    std::set<std::string> outcomes;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        ClTestEnv env(seed);
        SyncedFileWithPendingWrite(env);
        env.Crash(ClCrashMode::kTearUnsynced);
        std::string after = Contents(env, "/f");
        // Only a prefix of the write may have reached the disk.
        ASSERT_TRUE(after == "AAAAAAAA" || after == "AABAAAAA" || after == "AABBAAAA" || after == "AABBBAAA" ||
                    after == "AABBBBAA")
            << "seed " << seed << ": " << after;
        outcomes.insert(after);

        ClTestEnv again(seed);
        SyncedFileWithPendingWrite(again);
        again.Crash(ClCrashMode::kTearUnsynced);
        EXPECT_EQ(Contents(again, "/f"), after) << "seed " << seed;
    }
    EXPECT_TRUE(outcomes.count("AAAAAAAA"));  // dropped
    EXPECT_TRUE(outcomes.count("AABBBBAA"));  // kept whole
    EXPECT_GE(outcomes.size(), 3u);           // and at least one torn
}

TEST(TestEnvCrash, SyncedDataSurvivesEveryMode)
{
    for (ClCrashMode mode : {ClCrashMode::kKeepUnsynced, ClCrashMode::kDropUnsynced, ClCrashMode::kTearUnsynced}) {
        ClTestEnv env;
        ASSERT_EQ(env.MakeDir("/d"), 0);
        auto file = OpenRW(env, "/d/f");
        ASSERT_EQ(file->WriteAt(0, "durable", 7), 0);
        ASSERT_EQ(file->Sync(), 0);
        ASSERT_EQ(env.SyncDir("/d"), 0);
        ASSERT_EQ(env.SyncDir("/"), 0);
        env.Crash(mode);
        EXPECT_EQ(Contents(env, "/d/f"), "durable");
    }
}

TEST(TestEnvCrash, SyncFileSystemMakesEveryFileAndNameDurable)
{
    ClTestEnv env;
    ASSERT_EQ(env.MakeDir("/d"), 0);
    ASSERT_EQ(env.MakeDir("/d/e"), 0);
    auto first = OpenRW(env, "/d/f");
    auto second = OpenRW(env, "/d/e/g");
    ASSERT_EQ(first->WriteAt(0, "one", 3), 0);
    ASSERT_EQ(second->WriteAt(0, "two", 3), 0);
    ASSERT_EQ(env.SyncFileSystem("/d/e"), 0);
    env.Crash(ClCrashMode::kDropUnsynced);
    EXPECT_EQ(Contents(env, "/d/f"), "one");
    EXPECT_EQ(Contents(env, "/d/e/g"), "two");
}

TEST(TestEnvFaults, AFailingCloseStillClosesAndLetsTheLockGo)
{
    ClTestEnv env;
    auto file = OpenRW(env, "/f");
    ASSERT_EQ(file->WriteAt(0, "x", 1), 0);
    ASSERT_EQ(file->Lock(ClOsLockKind::kExclusive), 0);
    env.FailCall(kTestOpClose, 1, EIO);
    EXPECT_EQ(file->Close(), EIO);
    EXPECT_EQ(file->WriteAt(0, "y", 1), EBADF);
    auto other = OpenRW(env, "/f");
    EXPECT_EQ(other->Lock(ClOsLockKind::kExclusive), 0);
    EXPECT_EQ(Contents(env, "/f"), "x");
}

TEST(TestEnvCrash, NamesNeedTheirFolderSynced)
{
    // Synced bytes under a name whose folder was never synced are lost with the name.
    ClTestEnv env;
    auto file = OpenRW(env, "/new");
    ASSERT_EQ(file->WriteAt(0, "x", 1), 0);
    ASSERT_EQ(file->Sync(), 0);
    env.Crash(ClCrashMode::kDropUnsynced);
    EXPECT_EQ(Contents(env, "/new"), "<missing>");

    // An unsynced rename comes undone; after SyncDir it holds.
    ClTestEnv renamed;
    ASSERT_TRUE(renamed.PutFile("/tmp.new", "next"));
    ASSERT_TRUE(renamed.PutFile("/data", "prev"));
    ASSERT_EQ(renamed.Rename("/tmp.new", "/data"), 0);
    renamed.Crash(ClCrashMode::kDropUnsynced);
    EXPECT_EQ(Contents(renamed, "/data"), "prev");
    EXPECT_EQ(Contents(renamed, "/tmp.new"), "next");
    ASSERT_EQ(renamed.Rename("/tmp.new", "/data"), 0);
    ASSERT_EQ(renamed.SyncDir("/"), 0);
    renamed.Crash(ClCrashMode::kDropUnsynced);
    EXPECT_EQ(Contents(renamed, "/data"), "next");
    EXPECT_EQ(Contents(renamed, "/tmp.new"), "<missing>");
}

// A base swapped into place: each name holds the old folder or the new one
// whole, never a mix of their files and never nothing, in every mode and
// seed, before the parent is synced and after.
TEST(TestEnvCrash, ExchangeLeavesEachNameOneWholeFolder)
{
    const std::string oldTree = "a=old a;b=old b;";
    const std::string newTree = "a=new a;c=new c;";
    auto tree = [](ClTestEnv& env, const std::string& folder) {
        std::vector<ClOsDirEntry> entries;
        if (env.ListDir(folder, &entries) != 0)
            return std::string("<missing>");
        std::string text;
        for (const ClOsDirEntry& e : entries)
            text += e.m_name + "=" + Contents(env, folder + "/" + e.m_name) + ";";
        return text;
    };
    for (bool synced : {false, true}) {
        for (ClCrashMode mode : {ClCrashMode::kKeepUnsynced, ClCrashMode::kDropUnsynced, ClCrashMode::kTearUnsynced}) {
            for (uint64_t seed = 1; seed <= 16; ++seed) {
                SCOPED_TRACE(testing::Message() << "synced " << synced << " mode " << static_cast<int>(mode)
                                                << " seed " << seed);
                ClTestEnv env(seed);
                ASSERT_TRUE(env.PutFile("/bases/live/a", "old a"));
                ASSERT_TRUE(env.PutFile("/bases/live/b", "old b"));
                ASSERT_TRUE(env.PutFile("/bases/fresh/a", "new a"));
                ASSERT_TRUE(env.PutFile("/bases/fresh/c", "new c"));
                ASSERT_EQ(env.Exchange("/bases/fresh", "/bases/live"), 0);
                if (synced) {
                    ASSERT_EQ(env.SyncDir("/bases"), 0);
                }
                env.Crash(mode);
                std::string live = tree(env, "/bases/live");
                std::string fresh = tree(env, "/bases/fresh");
                EXPECT_TRUE((live == oldTree && fresh == newTree) || (live == newTree && fresh == oldTree))
                    << live << " | " << fresh;
                if (synced || mode == ClCrashMode::kKeepUnsynced) {
                    EXPECT_EQ(live, newTree);
                }
                if (!synced && mode == ClCrashMode::kDropUnsynced) {
                    EXPECT_EQ(live, oldTree);
                }
            }
        }
    }
}

TEST(TestEnvCrash, FilesOpenedBeforeACrashAreDead)
{
    ClTestEnv env;
    ASSERT_TRUE(env.PutFile("/f", "abc"));
    auto file = OpenRW(env, "/f");
    ASSERT_EQ(file->Lock(ClOsLockKind::kExclusive), 0);
    env.Crash(ClCrashMode::kKeepUnsynced);
    char c;
    size_t done = 0;
    EXPECT_EQ(file->ReadAt(0, &c, 1, &done), EIO);
    EXPECT_EQ(file->WriteAt(0, "x", 1), EIO);
    auto reopened = OpenRW(env, "/f");
    EXPECT_EQ(reopened->Lock(ClOsLockKind::kExclusive), 0);  // the dead holder's lock is gone
    EXPECT_EQ(Contents(env, "/f"), "abc");
}

TEST(TestEnvLifetime, FilesThatOutliveTheirEnvironmentFailAndCloseCleanly)
{
    std::unique_ptr<ClOsFile> file;
    std::unique_ptr<ClOsFile> locked;
    {
        ClTestEnv env;
        ASSERT_TRUE(env.PutFile("/f", "abc"));
        file = OpenRW(env, "/f");
        locked = OpenRW(env, "/f");
        ASSERT_EQ(locked->Lock(ClOsLockKind::kShared), 0);
    }
    const struct {
        const char* call;
        std::function<int(ClOsFile&)> run;
    } calls[] = {
        {"ReadAt", [](ClOsFile& f) { char c; size_t done = 0; return f.ReadAt(0, &c, 1, &done); }},
        {"WriteAt", [](ClOsFile& f) { return f.WriteAt(0, "x", 1); }},
        {"GetSize", [](ClOsFile& f) { uint64_t size = 0; return f.GetSize(&size); }},
        {"SetSize", [](ClOsFile& f) { return f.SetSize(1); }},
        {"Sync", [](ClOsFile& f) { return f.Sync(); }},
        {"GetTimes", [](ClOsFile& f) { ClOsFileTimes times; return f.GetTimes(&times); }},
        {"Lock", [](ClOsFile& f) { return f.Lock(ClOsLockKind::kExclusive); }},
        {"Unlock", [](ClOsFile& f) { return f.Unlock(); }},
        {"GetId", [](ClOsFile& f) { ClOsFileId id; return f.GetId(&id); }},
    };
    for (const auto& c : calls)
        EXPECT_EQ(c.run(*file), EIO) << c.call;
    // Closing after the environment went (as the handle table does at the
    // program's end): must return, with nothing freed touched.
    locked.reset();
    file.reset();
}

TEST(TestEnvActions, RunOnceJustBeforeTheChosenCall)
{
    ClTestEnv env;
    ASSERT_TRUE(env.PutFile("/f", "x"));
    std::vector<std::string> seen;
    // The action uses the environment from inside a call, and arms the next one.
    env.BeforeCall(kTestOpStat, 2, [&seen](ClTestEnv& e) {
        seen.push_back("first");
        EXPECT_EQ(e.RemoveFile("/f"), 0);
        e.BeforeCall(kTestOpRemove, 1, [&seen](ClTestEnv&) { seen.push_back("second"); });
    });
    ClOsFileInfo info;
    EXPECT_EQ(env.Stat("/f", &info), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(env.Stat("/f", &info), ENOENT);  // the action ran before this call
    EXPECT_EQ(env.Stat("/f", &info), ENOENT);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(env.RemoveFile("/f"), ENOENT);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST(TestEnvClock, MovesOnlyWhenTold)
{
    ClTestEnv env;
    int64_t now = env.NowNanos();
    uint32_t ticks = env.TickCount();
    env.SleepMillis(1500);
    EXPECT_EQ(env.NowNanos() - now, 1500LL * 1000000);
    EXPECT_EQ(env.TickCount() - ticks, 1500u);
    auto file = OpenRW(env, "/f");
    ASSERT_EQ(file->WriteAt(0, "x", 1), 0);
    ClOsFileTimes times;
    ASSERT_EQ(file->GetTimes(&times), 0);
    EXPECT_EQ(times.m_modified, env.NowNanos());
}

}  // namespace
