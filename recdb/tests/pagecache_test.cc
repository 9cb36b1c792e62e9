// The page cache on plain data files in the in-memory OS environment:
// request bits and their counts, the two LRU lists and the victim order,
// 501/502/506/507/508/509, write-back on reuse, flush and the last stop and
// none after undo, the error hook's retries, and the mended faults: a page
// whose write-back fails keeps its buffer and changes and is never reused,
// and a buffer that held another page never shows its bytes in a new page.
#include <cstring>
#include <functional>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/pagecachekit.h"

using namespace pagecachetest;

namespace {

using PageCacheTest = PageCacheFixture;

TEST_F(PageCacheTest, WithoutAUsableCacheEveryRequestFailsWith501)
{
    EXPECT_EQ(MmGetPage(A(), 0, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrNoCache);
    // One page counts as no cache.
    StartCache(1);
    EXPECT_EQ(MmGetPage(A(), 0, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrNoCache);
    uint8_t state = 0xFF;
    int16_t fix = 9, change = 9;
    EXPECT_EQ(MmGetPageState(nullptr, &state, &fix, &change), nullptr);
    EXPECT_EQ(_db_error, kDbErrNoCache);
}

TEST_F(PageCacheTest, BadRequestsAreRefusedWithTheirCodes)
{
    StartCache(4);
    EXPECT_EQ(MmGetPage(A(), 0, 2, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrPageCount);
    // A request by number must fix or read.
    EXPECT_EQ(MmGetPage(A(), 0, 1, MM_CHANGED), nullptr);
    EXPECT_EQ(_db_error, kDbErrSeek);
    // A buffer that is no cached page, and one whose page is released.
    uint8_t outside[kDbPageSize];
    EXPECT_EQ(MmHeldPage(outside, 1, MM_RELEASE), nullptr);
    EXPECT_EQ(_db_error, kDbErrSeek);
    uint8_t* buffer = MmGetPage(A(), 0, 1, MM_FIX);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(MmHeldPage(buffer, 1, MM_RELEASE), nullptr);
    EXPECT_EQ(MmHeldPage(buffer, 1, MM_RELEASE), nullptr);
    EXPECT_EQ(_db_error, kDbErrSeek);
    EXPECT_EQ(MmReleasePage(buffer, MM_RELEASE), nullptr);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
}

TEST_F(PageCacheTest, FullOfFixedPagesRefusesOneMoreWith502AndChangesNothing)
{
    StartCache(3);
    uint8_t* held[3];
    for (uint32_t page = 0; page < 3; ++page)
        ASSERT_NE(held[page] = MmGetPage(A(), page, 1, MM_FIX), nullptr);
    const uint64_t reads = m_env.Calls(kTestOpRead);
    EXPECT_EQ(MmGetPage(B(), 0, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrCacheFull);
    EXPECT_EQ(m_env.Calls(kTestOpRead), reads);
    for (uint32_t page = 0; page < 3; ++page) {
        EXPECT_EQ(Bytes(held[page], held[page] + kDbPageSize), PageBytes(1, page));
        DB_DATA_FILE* owner = nullptr;
        uint32_t number = 99;
        ASSERT_NE(MmGetPageOwner(held[page], &owner, &number), nullptr);
        EXPECT_EQ(owner, A());
        EXPECT_EQ(number, page);
    }
}

TEST_F(PageCacheTest, KeptPagesWaitInTheReleasedListWhileFreeBuffersAreUsedFirst)
{
    StartCache(3);
    Touch(A(), 0, MM_RELEASE_KEEP);
    Touch(A(), 1, MM_RELEASE);
    EXPECT_EQ(MmTestListPages(true), (std::vector<int64_t>{0}));
    EXPECT_EQ(MmTestListPages(false), (std::vector<int64_t>{1, -1}));
    // The free list's tail goes first: the empty buffer, then page 1.
    Touch(A(), 2, MM_RELEASE);
    Touch(A(), 3, MM_RELEASE);
    EXPECT_EQ(MmTestListPages(false), (std::vector<int64_t>{3, 2}));
    EXPECT_EQ(MmTestListPages(true), (std::vector<int64_t>{0}));
    // Only with the free list empty does the released list give a victim.
    uint8_t* a = MmGetPage(B(), 0, 1, MM_FIX);
    uint8_t* b = MmGetPage(B(), 1, 1, MM_FIX);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(MmGetPage(A(), 3, 1, MM_FIX), nullptr);
    EXPECT_TRUE(MmTestListPages(true).empty());
}

TEST_F(PageCacheTest, TwoFixesNeedTwoReleasesButResetUnfixesAtOnce)
{
    StartCache(4);
    uint8_t* buffer = MmGetPage(A(), 1, 1, MM_FIX);
    ASSERT_EQ(MmGetPage(A(), 1, 1, MM_FIX), buffer);
    ASSERT_NE(MmHeldPage(buffer, 1, MM_RELEASE_KEEP), nullptr);
    uint8_t state = 0;
    int16_t fix = 0, change = 0;
    ASSERT_NE(MmGetPageState(buffer, &state, &fix, &change), nullptr);
    EXPECT_EQ(fix, 1);
    ASSERT_NE(MmHeldPage(buffer, 1, MM_RESET), nullptr);
    EXPECT_EQ(MmGetPageState(buffer, &state, &fix, &change), nullptr);
    EXPECT_EQ(fix, 0);
}

// Where a changed, released page goes from there.
struct Ending {
    const char* name;
    std::function<void(PageCacheFixture&, DB_DATA_FILE*)> act;
    bool written;
};

class ChangedPageTest : public PageCacheFixture, public ::testing::WithParamInterface<Ending> {};

TEST_P(ChangedPageTest, IsWrittenOnlyWhenItsEndingWritesIt)
{
    StartCache(2);
    const Bytes changed = PageBytes(7, 0);
    Change(A(), 0, changed);
    uint8_t* buffer = MmGetPage(A(), 0, 1, MM_FIX);
    uint8_t state = 0;
    int16_t fix = 0, change = 0;
    ASSERT_NE(MmGetPageState(buffer, &state, &fix, &change), nullptr);
    EXPECT_EQ(change, 1);
    ASSERT_NE(MmHeldPage(buffer, 1, MM_RELEASE_KEEP), nullptr);
    EXPECT_EQ(Stored("A.dat", 0), PageBytes(1, 0));
    GetParam().act(*this, A());
    EXPECT_EQ(Stored("A.dat", 0), GetParam().written ? changed : PageBytes(1, 0));
}

const Ending kEndings[] = {
    {"BufferReused",
     [](PageCacheFixture&, DB_DATA_FILE* a) {
         MmGetPage(a, 1, 1, MM_FIX | MM_RELEASE_KEEP);
         MmGetPage(a, 2, 1, MM_FIX | MM_RELEASE_KEEP);
     },
     true},
    {"Flushed", [](PageCacheFixture&, DB_DATA_FILE* a) { MmApplyToFile(a, MM_WRITE_BACK); }, true},
    {"LastStop", [](PageCacheFixture&, DB_DATA_FILE*) { MmStop(); }, true},
    {"Undone", [](PageCacheFixture&, DB_DATA_FILE* a) { MmApplyToFile(a, MM_UNCHANGED | MM_RESET | MM_DROP); }, false},
    {"BitsThatNeitherWriteNorDrop", [](PageCacheFixture&, DB_DATA_FILE*) { MmApplyToFile(nullptr, MM_CHANGED); }, false},
};

INSTANTIATE_TEST_SUITE_P(Endings, ChangedPageTest, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageCacheTest, GrowingPageStartsFromZerosInAReusedBuffer)
{
    StartCache(2);
    Touch(A(), 0);
    Touch(A(), 1);
    uint8_t* grown = MmGetPage(B(), 2, 1, MM_FIX | MM_CHANGED | MM_EXTEND);
    ASSERT_NE(grown, nullptr) << _db_error;
    EXPECT_EQ(Bytes(grown, grown + kDbPageSize), Bytes(kDbPageSize, 0));
    EXPECT_EQ(B()->GetSize(), 3u * kDbPageSize);
    // Without the change bit the page may not be added.
    EXPECT_EQ(MmGetPage(B(), 4, 1, MM_FIX | MM_EXTEND), nullptr);
    EXPECT_EQ(_db_error, kDbErrBeyondEnd);
}

TEST_F(PageCacheTest, ReadFailureRetriesWhileTheHookSaysOne)
{
    StartCache(4);
    static int answers;
    answers = 0;
    MmSetErrorHook([](DB_DATA_FILE* file) { return ++answers <= 2 ? 1 : 0; });
    m_env.FailCall(kTestOpRead, 1, EIO, true);
    const uint64_t reads = m_env.Calls(kTestOpRead);
    EXPECT_EQ(MmGetPage(A(), 2, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrPageRead);
    EXPECT_EQ(m_env.Calls(kTestOpRead) - reads, 3u);
    EXPECT_EQ(answers, 3);
    // The page was not kept: once reads work it is read afresh.
    m_env.ClearFault();
    uint8_t* buffer = MmGetPage(A(), 2, 1, MM_FIX);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Bytes(buffer, buffer + kDbPageSize), PageBytes(1, 2));
}

TEST_F(PageCacheTest, WriteFailureRetriedByTheHookSucceeds)
{
    StartCache(4);
    MmSetErrorHook([](DB_DATA_FILE*) { return 1; });
    Change(A(), 1, PageBytes(7, 1));
    m_env.FailCall(kTestOpWrite, 1, EIO);
    MmApplyToFile(A(), MM_WRITE_BACK);
    EXPECT_EQ(_db_error, 0);
    EXPECT_EQ(Stored("A.dat", 1), PageBytes(7, 1));
    EXPECT_EQ(A()->GetFirstError(), 0);
}

TEST_F(PageCacheTest, ExclusivePageRefusesEveryRequestThatDoesNotEndIt)
{
    StartCache(4);
    uint8_t* buffer = MmGetPage(A(), 0, 1, MM_FIX | MM_EXCLUSIVE);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(MmGetPage(A(), 0, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrExclusive);
    EXPECT_EQ(MmHeldPage(buffer, 1, MM_RELEASE_KEEP), nullptr);
    EXPECT_EQ(_db_error, kDbErrExclusive);
    EXPECT_EQ(MmGetPage(A(), 0, 1, MM_PRESENT_ONLY), nullptr);
    EXPECT_EQ(_db_error, kDbErrExclusive);
    EXPECT_EQ(MmHeldPage(buffer, 1, MM_END_EXCLUSIVE | MM_RELEASE_KEEP), buffer);
    EXPECT_NE(MmGetPage(A(), 0, 1, MM_FIX), nullptr);
}

TEST_F(PageCacheTest, PresentOnlyDeliversCachedFixedPagesAndReadsNothing)
{
    StartCache(4);
    const uint64_t reads = m_env.Calls(kTestOpRead);
    EXPECT_EQ(MmGetPage(A(), 1, 1, MM_PRESENT_ONLY | MM_FIX), nullptr);
    EXPECT_EQ(_db_error, 0);
    Touch(A(), 1);
    EXPECT_EQ(MmGetPage(A(), 1, 1, MM_PRESENT_ONLY | MM_FIX), nullptr);  // released: not fixed
    uint8_t* buffer = MmGetPage(A(), 1, 1, MM_FIX);
    EXPECT_EQ(MmGetPage(A(), 1, 1, MM_PRESENT_ONLY | MM_EXCLUSIVE), buffer);
    uint8_t state = 0;
    int16_t fix = 0, change = 0;
    MmGetPageState(buffer, &state, &fix, &change);
    EXPECT_TRUE(state & MM_STATE_EXCLUSIVE);
    EXPECT_EQ(fix, 1);  // only the exclusive bits were applied
    EXPECT_EQ(m_env.Calls(kTestOpRead) - reads, 1u);
}

TEST_F(PageCacheTest, ApplyToFileSkipsReleasedPagesUnlessItWritesOrDrops)
{
    StartCache(4);
    uint8_t* fixed = MmGetPage(A(), 0, 1, MM_FIX);
    ASSERT_NE(fixed, nullptr);
    Touch(A(), 1);
    MmApplyToFile(A(), MM_EXCLUSIVE);
    uint8_t state = 0;
    int16_t fix = 0, change = 0;
    MmGetPageState(fixed, &state, &fix, &change);
    EXPECT_TRUE(state & MM_STATE_EXCLUSIVE);
    // The released page 1 was skipped, so it is not taken.
    uint8_t* one = MmGetPage(A(), 1, 1, MM_FIX);
    ASSERT_NE(one, nullptr) << _db_error;
    ASSERT_NE(MmHeldPage(one, 1, MM_RELEASE_KEEP), nullptr);
    // A drop reaches released pages too.
    MmApplyToFile(A(), MM_END_EXCLUSIVE | MM_RESET | MM_DROP);
    EXPECT_EQ(_db_error, 0);
    EXPECT_EQ(MmGetPageState(fixed, &state, &fix, &change), nullptr);
    EXPECT_EQ(MmTestListPages(false), (std::vector<int64_t>{-1, -1, -1, -1}));
    EXPECT_TRUE(MmTestListPages(true).empty());
}

TEST_F(PageCacheTest, CacheSizeCannotChangeWhileTheCacheExists)
{
    StartCache(8);
    EXPECT_FALSE(MmSetCacheSize(16));
    EXPECT_EQ(MmGetCacheSize(), 8);
    MmStart();
    MmStop();
    EXPECT_FALSE(MmSetCacheSize(16));
    MmStop();
    EXPECT_TRUE(MmSetCacheSize(16));
}

TEST_F(PageCacheTest, FailedWriteBackOnReuseKeepsThePageAndItsBuffer)
{
    StartCache(2);
    const Bytes changed = PageBytes(7, 0);
    Change(A(), 0, changed);
    Touch(A(), 1);
    m_env.FailCall(kTestOpWrite, 1, EIO);
    // The victim is the changed page 0: its write fails, so its buffer is
    // not handed to page 2.
    EXPECT_EQ(MmGetPage(A(), 2, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_EQ(A()->GetFirstError(), kDbErrPageWrite);
    // The next victim is the unchanged page 1.
    uint8_t* two = MmGetPage(A(), 2, 1, MM_FIX);
    ASSERT_NE(two, nullptr) << _db_error;
    EXPECT_EQ(Bytes(two, two + kDbPageSize), PageBytes(1, 2));
    // Page 0 is still cached with its changes, out of reach of victim choice.
    EXPECT_EQ(MmGetPage(B(), 0, 1, MM_FIX), nullptr);
    EXPECT_EQ(_db_error, kDbErrCacheFull);
    uint8_t* zero = MmGetPage(A(), 0, 1, MM_FIX);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(Bytes(zero, zero + kDbPageSize), changed);
    uint8_t state = 0;
    int16_t fix = 0, change = 0;
    MmGetPageState(zero, &state, &fix, &change);
    EXPECT_TRUE(state & MM_STATE_WRITE_FAILED);
    EXPECT_EQ(change, 1);
    // Released with its changes it stays out of the lists; given up, it is
    // an ordinary page again.
    ASSERT_NE(MmHeldPage(zero, 1, MM_RELEASE_KEEP), nullptr);
    EXPECT_TRUE(MmTestListPages(true).empty());
    ASSERT_EQ(MmGetPage(A(), 0, 1, MM_FIX), zero);
    ASSERT_NE(MmHeldPage(zero, 1, MM_RELEASE_KEEP | MM_UNCHANGED), nullptr);
    EXPECT_EQ(MmTestListPages(true), (std::vector<int64_t>{0}));
}

}  // namespace

// The page found last is remembered for the next look-up; once its buffer
// serves another page, of the same file or of another, the old page is read
// anew and the new one shows its own bytes.
TEST_F(PageCacheTest, PageFoundLastIsLookedUpAfreshOnceItsBufferServesAnother)
{
    struct Case {
        const char* m_name;
        bool m_otherFile;
        uint32_t m_page;
    };
    for (const Case& c : {Case{"same file", false, 2}, Case{"other file, same page number", true, 0}}) {
        SCOPED_TRACE(c.m_name);
        StartCache(2);
        Touch(A(), 0);
        Touch(A(), 0);  // found in the cache: remembered
        Touch(A(), 1);
        // Page 0 of A is the free list's tail: its buffer goes to the new page.
        DB_DATA_FILE* file = c.m_otherFile ? B() : A();
        uint8_t* taken = MmGetPage(file, c.m_page, 1, MM_FIX);
        ASSERT_NE(taken, nullptr) << _db_error;
        EXPECT_EQ(Bytes(taken, taken + kDbPageSize), PageBytes(c.m_otherFile ? 2 : 1, c.m_page));
        ASSERT_EQ(MmGetPage(file, c.m_page, 1, MM_FIX), taken);
        uint8_t* zero = MmGetPage(A(), 0, 1, MM_FIX);
        ASSERT_NE(zero, nullptr) << _db_error;
        EXPECT_NE(zero, taken);
        EXPECT_EQ(Bytes(zero, zero + kDbPageSize), PageBytes(1, 0));
        EXPECT_EQ(MmGetPage(file, c.m_page, 1, MM_FIX), taken);
        MmHeldPage(zero, 1, MM_RESET);
        MmHeldPage(taken, 1, MM_RESET);
        MmStop();
    }
}
