// The crash test of a NAME.STG database's flush: a change from state A to
// state B of two data files (pages rewritten, a page added) is flushed
// through the page cache and the container's commit, and the writer is
// stopped after its k-th write, size change or sync, for every k through
// the whole flush; then the machine "crashes" with unsynced writes kept,
// dropped or torn (several seeds). Every reopening must find both files in
// state A or both in state B, and B once the flush reported success.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/win/testenv.h"
#include "recdb/containerset.h"
#include "recdb/containerstg.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/pagecachekit.h"

using namespace pagecachetest;

namespace {

const std::vector<std::string> kStgNames = {"A.dat", "B.dat"};

// Pages of each file in each state: A has 4 pages then 5, B has 2.
std::vector<std::vector<Bytes>> State(bool b)
{
    std::vector<std::vector<Bytes>> files(2);
    for (uint32_t page = 0; page < (b ? 5u : 4u); ++page)
        files[0].push_back(b && page != 2 ? PageBytes(9, page) : PageBytes(1, page));
    for (uint32_t page = 0; page < 2; ++page)
        files[1].push_back(b && page == 1 ? PageBytes(8, page) : PageBytes(2, page));
    return files;
}

// The bytes of NAME.STG holding state A, made once through the seam.
std::string StoreInStateA()
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    EXPECT_EQ(env.MakeDir("/db"), 0);
    EXPECT_TRUE(DB_STG_CONTAINER::CreateStorageFile("/db/DB.STG"));
    DB_STG_CONTAINER container;
    EXPECT_TRUE(container.Open("/db/DB.STG", kDbModeWrite));
    const auto state = State(false);
    for (size_t i = 0; i < kStgNames.size(); ++i) {
        EXPECT_TRUE(container.CreateDataFile(kStgNames[i].c_str()));
        std::unique_ptr<DB_DATA_FILE> file = container.NewFile(0);
        EXPECT_TRUE(file->Open(kStgNames[i].c_str()));
        for (uint32_t page = 0; page < state[i].size(); ++page)
            EXPECT_EQ(file->WritePage(page, state[i][page].data()), DB_DATA_FILE::PageIo::kOk);
    }
    EXPECT_TRUE(container.Commit());
    container.Close();
    std::string bytes;
    EXPECT_TRUE(env.GetFile("/db/DB.STG", &bytes));
    return bytes;
}

void ChangeToStateB(DbFileSet& set)
{
    const auto state = State(true);
    for (size_t i = 0; i < kStgNames.size(); ++i) {
        for (uint32_t page = 0; page < state[i].size(); ++page) {
            uint8_t* buffer = MmGetPage(set.m_files[i].get(), page, 1, MM_FIX | MM_CHANGED | MM_EXTEND);
            ASSERT_NE(buffer, nullptr) << _db_error;
            std::memcpy(buffer, state[i][page].data(), kDbPageSize);
            ASSERT_NE(MmReleasePage(buffer, MM_RELEASE_KEEP), nullptr);
        }
    }
}

// Which state the reopened store holds: 'A', 'B', or '?' for anything else.
char ReadState()
{
    DbFileSet set;
    if (!DbOpenFileSet("/db/DB", "/db/", kDbModeRead, 0, kStgNames, &set))
        return '?';
    char found = '?';
    for (bool b : {false, true}) {
        const auto state = State(b);
        bool all = true;
        for (size_t i = 0; i < kStgNames.size() && all; ++i) {
            all = set.m_files[i]->PageCount() == state[i].size();
            for (uint32_t page = 0; page < state[i].size() && all; ++page) {
                Bytes buffer(kDbPageSize);
                all = set.m_files[i]->ReadPage(page, buffer.data()) == DB_DATA_FILE::PageIo::kOk &&
                      buffer == state[i][page];
            }
        }
        if (all)
            found = b ? 'B' : 'A';
    }
    DbCloseFileSet(set, false, [](DB_DATA_FILE&) { return true; });
    return found;
}

struct CrashCase {
    const char* name;
    ClCrashMode mode;
    int seeds;
};

class StgCrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(StgCrashTest, EveryReopeningFindsTheStateBeforeOrAfterTheFlush)
{
    static const std::string stateA = StoreInStateA();
    ASSERT_FALSE(stateA.empty());
    const unsigned ops = kTestOpWrite | kTestOpSync | kTestOpSize;
    int reopenings = 0;
    bool sawA = false;
    for (int seed = 1; seed <= GetParam().seeds; ++seed) {
        for (uint64_t k = 0;; ++k) {
            ClTestEnv env(static_cast<uint64_t>(seed));
            ClTestEnvScope scope(&env);
            ASSERT_TRUE(env.PutFile("/db/DB.STG", stateA));
            MmStart();
            DbFileSet set;
            ASSERT_TRUE(DbOpenFileSet("/db/DB", "/db/", kDbModeWrite, 0, kStgNames, &set));
            ChangeToStateB(set);
            env.FailCall(ops, k + 1, EIO, true);
            const bool flushed = DbFlushFileSet(set, [](DB_DATA_FILE&) { return true; });
            env.ClearFault();
            env.Crash(GetParam().mode);
            DbCloseFileSet(set, true, [](DB_DATA_FILE&) { return true; });
            MmStop();

            const char state = ReadState();
            ++reopenings;
            sawA = sawA || state == 'A';
            EXPECT_TRUE(state == 'A' || state == 'B') << "seed " << seed << ", stopped after call " << k;
            if (flushed) {
                EXPECT_EQ(state, 'B') << "seed " << seed << ": a reported flush was lost";
                break;
            }
        }
    }
    // The sweep stopped writers before their commit, not only after it.
    EXPECT_TRUE(sawA);
    std::printf("crash test %s: %d reopenings\n", GetParam().name, reopenings);
}

INSTANTIATE_TEST_SUITE_P(Crashes, StgCrashTest,
                         ::testing::Values(CrashCase{"KeepUnsynced", ClCrashMode::kKeepUnsynced, 1},
                                           CrashCase{"DropUnsynced", ClCrashMode::kDropUnsynced, 1},
                                           CrashCase{"TearUnsynced", ClCrashMode::kTearUnsynced, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
