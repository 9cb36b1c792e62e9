// The file-set protocol (rules at the top of recdb/containerset.h) on plain
// files in the in-memory OS environment, proved from the environment's log
// of writes, size changes and syncs: flush writes back, then trims, then
// syncs each file (rule 2), also in read-write mode; a failed write or sync
// makes every later flush and the close fail with the first error (rule 3);
// close writes back before it trims and leaves no page of a closed file in
// the cache, even one whose write failed (rule 5), and reports a writer's
// failed close of a file; a reader's close writes nothing.
#include <algorithm>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/pagecachekit.h"

using namespace pagecachetest;

namespace {

using FileSetTest = PageCacheFixture;

bool CutAfterThreePages(DB_DATA_FILE& file)
{
    return file.PageCount() <= 3 || file.SetPageCount(3);
}

// Positions in the log of the first entry of kind for path, or -1.
int FirstLogged(const std::vector<ClTestLogEntry>& log, ClTestLogEntry::Kind kind, const std::string& path)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].m_kind == kind && log[i].m_path == path)
            return static_cast<int>(i);
    }
    return -1;
}

int LastLogged(const std::vector<ClTestLogEntry>& log, ClTestLogEntry::Kind kind, const std::string& path)
{
    int last = -1;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].m_kind == kind && log[i].m_path == path)
            last = static_cast<int>(i);
    }
    return last;
}

TEST_F(FileSetTest, FlushWritesBackThenTrimsThenSyncsEveryFile)
{
    StartCache(8);
    Change(A(), 3, PageBytes(7, 3));
    Change(B(), 0, PageBytes(7, 0));
    m_env.ClearLog();
    ASSERT_TRUE(DbFlushFileSet(m_set, CutAfterThreePages)) << _db_error;
    const auto log = m_env.Log();
    // A's changed page 3 is written and then cut away by the trim.
    const int write = LastLogged(log, ClTestLogEntry::kWrite, "/db/A.dat");
    const int trim = FirstLogged(log, ClTestLogEntry::kSetSize, "/db/A.dat");
    const int sync = FirstLogged(log, ClTestLogEntry::kSync, "/db/A.dat");
    ASSERT_GE(write, 0);
    EXPECT_LT(write, trim);
    EXPECT_LT(trim, sync);
    // Read-write plain files reach the disk too.
    EXPECT_GE(FirstLogged(log, ClTestLogEntry::kSync, "/db/B.dat"), 0);
    EXPECT_EQ(Stored("B.dat", 0), PageBytes(7, 0));
    EXPECT_EQ(A()->GetSize(), 3u * kDbPageSize);
}

TEST_F(FileSetTest, CloseWritesBackBeforeItTrims)
{
    StartCache(8);
    Change(A(), 2, PageBytes(7, 2));
    m_env.ClearLog();
    ASSERT_TRUE(DbCloseFileSet(m_set, true, CutAfterThreePages));
    const auto log = m_env.Log();
    const int write = LastLogged(log, ClTestLogEntry::kWrite, "/db/A.dat");
    const int trim = FirstLogged(log, ClTestLogEntry::kSetSize, "/db/A.dat");
    ASSERT_GE(write, 0);
    ASSERT_GE(trim, 0);
    EXPECT_LT(write, trim);
    EXPECT_GE(FirstLogged(log, ClTestLogEntry::kSync, "/db/A.dat"), trim);
    EXPECT_EQ(Stored("A.dat", 2), PageBytes(7, 2));
}

struct Failure {
    const char* name;
    unsigned op;
};

class StickyFailureTest : public PageCacheFixture, public ::testing::WithParamInterface<Failure> {};

TEST_P(StickyFailureTest, FailsEveryLaterFlushAndTheClose)
{
    StartCache(8);
    Change(A(), 1, PageBytes(7, 1));
    m_env.FailCall(GetParam().op, 1, EIO);
    EXPECT_FALSE(DbFlushFileSet(m_set, NoTrim));
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    // The disk works again, but the file stays failed until it is closed.
    Change(B(), 1, PageBytes(7, 1));
    EXPECT_FALSE(DbFlushFileSet(m_set, NoTrim));
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_FALSE(DbCloseFileSet(m_set, true, NoTrim));
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_EQ(m_set.m_container, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, StickyFailureTest,
                         ::testing::Values(Failure{"Write", kTestOpWrite}, Failure{"Sync", kTestOpSync}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSetTest, CloseForgetsPagesWhoseWriteFailedAndReportsIt)
{
    StartCache(4);
    Change(A(), 0, PageBytes(7, 0));
    Change(A(), 1, PageBytes(7, 1));
    Touch(B(), 0);
    m_env.FailCall(kTestOpWrite, 1, EIO, true);
    EXPECT_FALSE(DbCloseFileSet(m_set, true, NoTrim));
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    // No descriptor is left pointing at the closed files: all four buffers are free.
    EXPECT_EQ(MmTestListPages(false), (std::vector<int64_t>{-1, -1, -1, -1}));
    EXPECT_TRUE(MmTestListPages(true).empty());
    m_env.ClearFault();
    MmStop();  // the last stop writes back nothing of a file that is gone
    EXPECT_EQ(Stored("A.dat", 0), PageBytes(1, 0));
}

TEST_F(FileSetTest, ReaderClosesWithoutWritingAnything)
{
    ASSERT_TRUE(DbCloseFileSet(m_set, true, NoTrim));
    ASSERT_TRUE(DbOpenFileSet("/db/DB", "/db/", kDbModeRead, 0, {"A.dat", "B.dat"}, &m_set));
    StartCache(4);
    Change(A(), 0, PageBytes(7, 0));
    m_env.ClearLog();
    EXPECT_TRUE(DbCloseFileSet(m_set, false, NoTrim));
    EXPECT_TRUE(m_env.Log().empty());
    EXPECT_EQ(Stored("A.dat", 0), PageBytes(1, 0));
}

TEST_F(FileSetTest, AWritersFailedCloseIsReportedAReadersIsNot)
{
    StartCache(4);
    Change(A(), 1, PageBytes(7, 1));
    m_env.FailCall(kTestOpClose, 1, EIO);
    EXPECT_FALSE(DbCloseFileSet(m_set, true, NoTrim));
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_EQ(Stored("A.dat", 1), PageBytes(7, 1));

    ASSERT_TRUE(DbOpenFileSet("/db/DB", "/db/", kDbModeRead, 0, {"A.dat", "B.dat"}, &m_set));
    m_env.FailCall(kTestOpClose, 1, EIO);
    EXPECT_TRUE(DbCloseFileSet(m_set, false, NoTrim));
}

TEST_F(FileSetTest, UndoOfPlainFilesIsRefusedWithoutATouch)
{
    StartCache(4);
    Change(A(), 0, PageBytes(7, 0));
    m_env.ClearLog();
    const uint64_t opens = m_env.Calls(kTestOpOpen);
    EXPECT_FALSE(DbUndoFileSet(m_set));
    EXPECT_TRUE(m_env.Log().empty());
    EXPECT_EQ(m_env.Calls(kTestOpOpen), opens);
    // The change is still pending and is written by the next flush.
    ASSERT_TRUE(DbFlushFileSet(m_set, NoTrim));
    EXPECT_EQ(Stored("A.dat", 0), PageBytes(7, 0));
}

}  // namespace
