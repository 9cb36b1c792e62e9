// The page layer over a real database (made by the base maker, written as
// plain files and as NAME.STG): addresses checked against the space maps,
// records created into an empty file, on their hint's page, several on one
// page with room for growth left, filled to the page limit, deleted,
// reused, resized and refused while their page is held; pages and space
// maps rolling over with a tiny page cache; the maps of a file of two space
// maps kept together; no page ever given a 1024th
// slot; files cut after their last used page; a damaged page reported as
// error 1; and a randomised run against an in-memory model. Every test
// ends with the page-invariant checker.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "recdb/spacebounds.h"
#include "recdb/spacemap.h"
#include "recdb/tests/dbopenkit.h"

namespace {

using containertest::Kind;

// Data file 1 of the library base holds no record yet: its header page only.
constexpr uint16_t kFile = 1;

class DbPage : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(dbtest::MakeBase("library", m_folder.Path(), GetParam()), "");
        Open(kDbOpenWrite);
        DbpTestResetMarks();
    }
    void TearDown() override
    {
        if (_db_current) {
            EXPECT_TRUE(dbtest::PageInvariantsHold(kFile));
            EXPECT_TRUE(DbCloseDatabase()) << _db_error;
        }
        MmSetCacheSize(4096);
    }
    void Open(uint16_t flags)
    {
        ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), flags, 0), nullptr) << _db_error;
    }
    void Reopen(uint16_t flags)
    {
        ASSERT_TRUE(DbFlushDatabase()) << _db_error;
        ASSERT_TRUE(DbCloseDatabase()) << _db_error;
        Open(flags);
    }

    dba Create(uint16_t size, uint8_t fill = 0, dba hint = 0)
    {
        dba address = 0;
        uint8_t* bytes = nullptr;
        if (!DbpCreateRecord(kFile, hint, size, &address, &bytes))
            return 0;
        std::memset(bytes, fill, size);
        EXPECT_TRUE(DbpReleaseRecord(bytes));
        return address;
    }
    std::vector<uint8_t> Read(dba address)
    {
        uint8_t* bytes = nullptr;
        uint16_t length = 0;
        if (!DbpFixRecord(kFile, address, &bytes, &length))
            return {};
        std::vector<uint8_t> out(bytes, bytes + length);
        EXPECT_TRUE(DbpReleaseRecord(bytes));
        return out;
    }
    // The fixes on the page of `address` beside one made here: 2 when the
    // page is kept for record access.
    int16_t FixesBeside(dba address)
    {
        uint8_t* page = DbpGetPage(kFile, address, MM_FIX);
        uint8_t state = 0;
        int16_t fixes = 0, changes = 0;
        EXPECT_NE(MmGetPageState(page, &state, &fixes, &changes), nullptr);
        EXPECT_NE(MmHeldPage(page, 1, MM_RELEASE_KEEP), nullptr);
        return fixes;
    }
    uint16_t MapEntry(uint32_t page)
    {
        uint8_t* map = DbpGetMapPage(kFile, DbDataPageMap(page), MM_FIX);
        EXPECT_NE(map, nullptr);
        const uint16_t entry = DbMapWord(map, DbDataPageEntry(page));
        EXPECT_TRUE(DbpReleaseMapPage(map, MM_RELEASE_KEEP));
        return entry;
    }
    void SetMapEntry(uint32_t page, uint16_t value)
    {
        uint8_t* map = DbpGetMapPage(kFile, DbDataPageMap(page), MM_FIX | MM_CHANGED);
        ASSERT_NE(map, nullptr);
        DbpSetMapEntry(map, DbDataPageEntry(page), value);
        ASSERT_TRUE(DbpReleaseMapPage(map, MM_RELEASE_KEEP));
    }
    uint16_t HeaderEntry(uint32_t m)
    {
        uint8_t* header = MmGetHeaderPage(kFile, MM_FIX);
        EXPECT_NE(header, nullptr);
        const uint16_t entry = DbMapWord(header, m);
        MmReleasePage(header, MM_RELEASE_KEEP);
        return entry;
    }
    uint64_t FilePages() { return _db_current->File(kFile)->GetSize() / kDbPageSize; }

    containertest::TempFolder m_folder;
};

TEST_P(DbPage, CreatingIntoAnEmptyFileMakesSpaceMapZeroAndDataPageOne)
{
    EXPECT_EQ(HeaderEntry(0), kDbHeaderEntryEmpty);
    const dba a = Create(100, 7);
    EXPECT_EQ(a, DbaMake(1, 1));
    EXPECT_EQ(DbpTestMark(kDbpMarkMapCreated), 1u);
    EXPECT_EQ(DbMapFree(MapEntry(1)), 4096 - 4 - 100 - 2);
    EXPECT_EQ(HeaderEntry(0) & kDbMapMissing, 0);
    EXPECT_EQ(Read(a), std::vector<uint8_t>(100, 7));
    EXPECT_EQ(DbDataPagePhysical(1), 2u);
    EXPECT_EQ(DbDataPagePhysical(2049), 2051u);
}

TEST_P(DbPage, RecordSizesUpToTheLimit)
{
    const dba full = Create(4090, 1);
    ASSERT_NE(full, 0u);
    EXPECT_EQ(DbMapFree(MapEntry(DbaPage(full))), 0);
    dba address = 0;
    uint8_t* bytes = nullptr;
    EXPECT_FALSE(DbpCreateRecord(kFile, 0, 4091, &address, &bytes));
    EXPECT_EQ(_db_error, kDbErrBadSlotOrSize);
    EXPECT_FALSE(DbpResizeRecord(kFile, full, 4091, &bytes));
    EXPECT_EQ(_db_error, kDbErrBadSlotOrSize);
    // The next record goes to the next page.
    EXPECT_EQ(DbaPage(Create(1)), 2u);
}

TEST_P(DbPage, AddressChecks)
{
    const dba a = Create(10);
    const dba b = Create(10);
    ASSERT_TRUE(DbpDeleteRecord(kFile, a));
    SetMapEntry(5, kDbMapWholePage | 0);  // a whole-page record's page
    struct Case {
        const char* what;
        dba address;
        uint16_t getPageError;  // DbpGetPage with MM_FIX
        uint16_t fixError;      // DbpFixRecord
    };
    const Case cases[] = {
        {"slot 0 on an ordinary page", DbaMake(1, 0), kDbErrBadPage, kDbErrBadSlotOrSize},
        {"page 0", DbaMake(0, 1), kDbErrBadPage, kDbErrBadPage},
        {"unallocated page", DbaMake(3, 1), kDbErrBadPage, kDbErrBadPage},
        {"slot 1 on a whole-page record's page", DbaMake(5, 1), kDbErrBadPage, kDbErrBadPage},
        {"slot beyond the count", DbaMake(1, 3), 0, kDbErrBadSlot},
        {"deleted slot", a, 0, kDbErrBadSlot},
    };
    for (const Case& c : cases) {
        uint8_t* page = DbpGetPage(kFile, c.address, MM_FIX);
        EXPECT_EQ(_db_error, c.getPageError) << c.what;
        if (page)
            MmHeldPage(page, 1, MM_RELEASE_KEEP);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
        uint16_t length = 0;
        EXPECT_FALSE(DbpFixRecord(kFile, c.address, &bytes, &length)) << c.what;
        EXPECT_EQ(_db_error, c.fixError) << c.what;
        EXPECT_EQ(bytes, nullptr) << c.what;
    }
    SetMapEntry(5, kDbFreeUnallocated);
    // The kind bits take no part in an address.
    EXPECT_EQ(Read(b | kDbaNodeBit).size(), 10u);
    EXPECT_EQ(DbpCompareDba(b | kDbaNodeBit, b), 0);
    EXPECT_EQ(DbpCompareDba(DbaMake(2, 1), DbaMake(1, 9)), 1);
    EXPECT_EQ(DbpCompareDba(DbaMake(1, 1), DbaMake(1, 2)), -1);
}

TEST_P(DbPage, DeletingTheOnlyRecordFreesThePageForANewStart)
{
    const dba a = Create(300);
    ASSERT_TRUE(DbpDeleteRecord(kFile, a)) << _db_error;
    EXPECT_EQ(DbMapFree(MapEntry(1)), kDbFreeUnallocated);
    EXPECT_EQ(DbMapFree(HeaderEntry(0)), kDbFreeUnallocated);
    const uint32_t initialised = DbpTestMark(kDbpMarkPageInit);
    EXPECT_EQ(Create(20, 3), a);
    EXPECT_EQ(DbpTestMark(kDbpMarkPageInit), initialised + 1);
    EXPECT_EQ(DbMapFree(MapEntry(1)), 4096 - 4 - 20 - 2);
}

TEST_P(DbPage, DeletedMiddleSlotIsReused)
{
    const dba a = Create(10, 1), b = Create(20, 2), c = Create(30, 3);
    ASSERT_TRUE(DbpDeleteRecord(kFile, b));
    EXPECT_EQ(Read(c), std::vector<uint8_t>(30, 3));
    EXPECT_TRUE(dbtest::PageInvariantsHold(kFile));
    EXPECT_EQ(Create(5, 9), b);  // the deleted record's address reappears
    EXPECT_EQ(Read(a), std::vector<uint8_t>(10, 1));
    EXPECT_EQ(Read(b), std::vector<uint8_t>(5, 9));
    EXPECT_EQ(Read(c), std::vector<uint8_t>(30, 3));
}

TEST_P(DbPage, DeletingTheLastRecordGivesBackTrailingSlots)
{
    const dba a = Create(10), b = Create(10), c = Create(10), d = Create(10);
    const uint16_t freeBefore = DbMapFree(MapEntry(1));
    ASSERT_TRUE(DbpDeleteRecord(kFile, b));
    ASSERT_TRUE(DbpDeleteRecord(kFile, c));
    ASSERT_TRUE(DbpDeleteRecord(kFile, d));
    EXPECT_EQ(DbMapFree(MapEntry(1)), freeBefore + 30 + 3 * 2);
    EXPECT_EQ(Read(a).size(), 10u);
    EXPECT_EQ(Create(1), DbaMake(1, 2));
}

TEST_P(DbPage, ResizingGrowsAndShrinksInPlace)
{
    const dba a = Create(10, 1), b = Create(10, 2);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, b, 40, &bytes)) << _db_error;  // the last one
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    ASSERT_TRUE(DbpResizeRecord(kFile, a, 25, &bytes)) << _db_error;  // a middle one
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    std::vector<uint8_t> grown(10, 1);
    grown.resize(25, 0);
    EXPECT_EQ(Read(a), grown);
    std::vector<uint8_t> last(10, 2);
    last.resize(40, 0);
    EXPECT_EQ(Read(b), last);
    ASSERT_TRUE(DbpResizeRecord(kFile, a, 3, &bytes));
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    EXPECT_EQ(Read(a), std::vector<uint8_t>(3, 1));
    EXPECT_EQ(Read(b), last);
    EXPECT_EQ(DbMapFree(MapEntry(1)), 4092 - 2 * 2 - 43);

    EXPECT_FALSE(DbpResizeRecord(kFile, a, 4090, &bytes));
    EXPECT_EQ(_db_error, kDbErrNoRoom);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(Read(a), std::vector<uint8_t>(3, 1));
}

TEST_P(DbPage, RecordsOfAHeldPageAreNotMoved)
{
    const dba a = Create(10), b = Create(10);
    uint8_t* held = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(kFile, a, &held, &length));
    uint8_t* bytes = nullptr;
    EXPECT_FALSE(DbpResizeRecord(kFile, b, 20, &bytes));
    EXPECT_EQ(_db_error, kDbErrPageHeld);
    EXPECT_FALSE(DbpDeleteRecord(kFile, b));
    EXPECT_EQ(_db_error, kDbErrPageHeld);
    // A new record does not go into the held page either.
    EXPECT_EQ(DbaPage(Create(10)), 2u);
    EXPECT_GE(DbpTestMark(kDbpMarkHeldSkipped), 1u);
    ASSERT_TRUE(DbpReleaseRecord(held));
    EXPECT_TRUE(DbpDeleteRecord(kFile, b)) << _db_error;
}

// Record access keeps its last page fixed between calls and counts its own
// callers: a page kept for nobody still takes new records and lets them
// grow in place, a page its callers hold is refused as before, and a flush
// or a dropped cache leaves the page cache with exactly the callers' fixes.
TEST_P(DbPage, ThePageKeptForRecordAccessIsHeldOnlyByItsCallers)
{
    const dba a = Create(10, 1);
    ASSERT_EQ(Read(a), std::vector<uint8_t>(10, 1));
    uint8_t* page = DbpGetPage(kFile, a, MM_FIX);
    ASSERT_NE(page, nullptr);
    uint8_t state = 0;
    int16_t fixes = 0, changes = 0;
    ASSERT_NE(MmGetPageState(page, &state, &fixes, &changes), nullptr);
    EXPECT_EQ(fixes, 2);  // the kept fix and this one
    ASSERT_NE(MmHeldPage(page, 1, MM_RELEASE_KEEP), nullptr);

    const dba b = Create(10, 2);
    EXPECT_EQ(DbaPage(b), 1u);
    EXPECT_EQ(DbpTestMark(kDbpMarkHeldSkipped), 0u);
    ASSERT_EQ(Read(a).size(), 10u);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, a, 40, &bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes));

    // Two callers hold the kept page: no move, no new record there.
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(kFile, a, &first, &length));
    ASSERT_TRUE(DbpFixRecordForUpdate(kFile, b, &second, &length));
    EXPECT_FALSE(DbpResizeRecord(kFile, b, 20, &bytes));
    EXPECT_EQ(_db_error, kDbErrPageHeld);
    EXPECT_EQ(DbaPage(Create(10)), 2u);
    // Dropped while held, each caller's fix is the page cache's to release.
    DbpDropMapCache();
    ASSERT_NE(MmGetPageState(page, &state, &fixes, &changes), nullptr);
    EXPECT_EQ(fixes, 2);
    EXPECT_TRUE(DbpReleaseRecord(first)) << _db_error;
    EXPECT_TRUE(DbpReleaseRecord(second)) << _db_error;
    EXPECT_EQ(MmGetPageState(page, &state, &fixes, &changes), nullptr);
    DbpMapCacheOn();

    // A flush writes the kept page as an unfixed one: afterwards it is no
    // longer fixed or changed.
    ASSERT_EQ(Read(b), std::vector<uint8_t>(10, 2));
    ASSERT_NE(MmGetPageState(page, &state, &fixes, &changes), nullptr);
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    EXPECT_EQ(MmGetPageState(page, &state, &fixes, &changes), nullptr);
    EXPECT_EQ(Read(b), std::vector<uint8_t>(10, 2));
}

// Record access keeps up to three pages (a record's, an index's root and
// a leaf): a fix of a fourth replaces the one reached least lately that no
// caller holds. Each kept page still takes new records (its hint's page),
// lets its records move and counts only its callers; a small cache keeps
// one page; a flush leaves none fixed.
TEST_P(DbPage, SeveralPagesAreKeptEachHeldOnlyByItsCallers)
{
    // One record of 3,000 bytes per page.
    std::vector<dba> records;
    for (uint8_t i = 0; i < 4; ++i)
        records.push_back(Create(3000, i));
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_EQ(DbaPage(records[i]), i + 1);
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(Read(records[i]).size(), 3000u);
    EXPECT_EQ(FixesBeside(records[0]), 2);
    EXPECT_EQ(FixesBeside(records[1]), 2);
    EXPECT_EQ(FixesBeside(records[2]), 2);
    // Reached again, the first page stays; the second goes for the fourth.
    ASSERT_EQ(Read(records[0]).size(), 3000u);
    ASSERT_EQ(Read(records[3]).size(), 3000u);
    EXPECT_EQ(FixesBeside(records[0]), 2);
    EXPECT_EQ(FixesBeside(records[1]), 1);
    EXPECT_EQ(FixesBeside(records[2]), 2);
    EXPECT_EQ(FixesBeside(records[3]), 2);

    // A kept page that is not the last one reached still takes a record
    // made near it, and its records still move.
    const dba near = Create(500, 9, records[2]);
    EXPECT_EQ(DbaPage(near), 3u);
    EXPECT_EQ(DbpTestMark(kDbpMarkHeldSkipped), 0u);
    ASSERT_EQ(Read(records[3]).size(), 3000u);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, records[0], 3100, &bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    EXPECT_TRUE(DbpDeleteRecord(kFile, near)) << _db_error;

    // A caller's fix of a kept page refuses a move there, and counts as
    // its only holder for a resize of its own.
    ASSERT_EQ(Read(records[2]).size(), 3000u);
    uint8_t* held = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(kFile, records[2], &held, &length));
    ASSERT_EQ(Read(records[3]).size(), 3000u);
    EXPECT_TRUE(DbpOnlyHolder(DbpPageOfRecord(held), 1));
    EXPECT_FALSE(DbpResizeRecord(kFile, records[2], 3001, &bytes));
    EXPECT_EQ(_db_error, kDbErrPageHeld);
    ASSERT_TRUE(DbpReleaseRecord(held));

    // A flush leaves no page fixed.
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    for (const dba address : records)
        EXPECT_EQ(FixesBeside(address), 1);

    // An eight-page cache keeps one page only.
    ASSERT_TRUE(DbCloseDatabase()) << _db_error;
    ASSERT_TRUE(MmSetCacheSize(8));
    Open(kDbOpenWrite);
    ASSERT_EQ(Read(records[0]).size(), 3100u);
    ASSERT_EQ(Read(records[1]).size(), 3000u);
    EXPECT_EQ(FixesBeside(records[0]), 1);
    EXPECT_EQ(FixesBeside(records[1]), 2);
}

// A page kept for record access that nobody else holds takes new records
// through its entry and stays kept; held by a caller, it is passed over as
// any held page is; full of slots, it is passed over and its counts stay
// as they were.
TEST_P(DbPage, AKeptPageTakesNewRecordsThroughItsEntry)
{
    const dba kept = Create(10, 2);
    DbpTestResetMarks();
    ASSERT_EQ(Read(kept).size(), 10u);
    const dba near = Create(20, 3, kept);
    EXPECT_EQ(DbaPage(near), DbaPage(kept));
    EXPECT_EQ(DbpTestMark(kDbpMarkKeptTaken), 1u);
    EXPECT_EQ(FixesBeside(kept), 2);
    EXPECT_EQ(Read(near), std::vector<uint8_t>(20, 3));

    uint8_t* held = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(kFile, kept, &held, &length));
    const dba away = Create(20, 4, kept);
    EXPECT_NE(DbaPage(away), DbaPage(kept));
    EXPECT_EQ(DbpTestMark(kDbpMarkKeptTaken), 1u);
    EXPECT_GT(DbpTestMark(kDbpMarkHeldSkipped), 0u);
    ASSERT_TRUE(DbpReleaseRecord(held));

    // Records of one byte until the page has every slot an address names,
    // each put there through the entry; the one that finds it full goes to
    // the other kept page, also through its entry.
    uint32_t taken = 1;
    dba one = Create(1, 5, kept);
    for (; DbaPage(one) == DbaPage(kept); one = Create(1, 5, kept))
        ++taken;
    EXPECT_EQ(DbaPage(one), DbaPage(away));
    EXPECT_GT(taken, 1000u);
    EXPECT_EQ(DbpTestMark(kDbpMarkKeptTaken), taken + 1);
    EXPECT_GT(DbpTestMark(kDbpMarkSlotLimit), 0u);
    ASSERT_EQ(Read(kept).size(), 10u);
    EXPECT_EQ(FixesBeside(kept), 2);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, kept, 30, &bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    EXPECT_EQ(FixesBeside(kept), 1);
}

// Kept pages of the same number in two data files are told apart: each
// fix gets its own file's record, whichever page was reached last.
TEST_P(DbPage, KeptPagesOfTwoFilesAreToldApart)
{
    const dba inOne = Create(10, 1);
    dba inZero = 0;
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpCreateRecord(0, inOne, 10, &inZero, &bytes)) << _db_error;
    std::memset(bytes, 7, 10);
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    ASSERT_EQ(DbaPage(inZero), DbaPage(inOne));
    for (int i = 0; i < 3; ++i) {
        uint16_t length = 0;
        ASSERT_TRUE(DbpFixRecord(0, inZero, &bytes, &length)) << _db_error;
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), std::vector<uint8_t>(10, 7));
        ASSERT_TRUE(DbpReleaseRecord(bytes));
        EXPECT_EQ(Read(inOne), std::vector<uint8_t>(10, 1));
    }
    EXPECT_TRUE(DbpDeleteRecord(0, inZero)) << _db_error;
}

// A free-space update on the space map page the cache keeps, already
// changed, is made there without a fix of its own: it is in the map at
// once and reaches the file at the next flush, also after earlier flushes.
// A page the cache does not keep, or keeps unchanged, goes the general way.
TEST_P(DbPage, AFreeSpaceChangeOnTheKeptMapPageReachesTheFile)
{
    const dba a = Create(10, 1);
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    EXPECT_EQ(DbpChangeKeptMapPage(kFile, 1), nullptr);  // not the kept one
    for (const uint16_t size : {30, 12, 200}) {
        SCOPED_TRACE(size);
        uint8_t* bytes = nullptr;
        ASSERT_TRUE(DbpResizeRecord(kFile, a, size, &bytes)) << _db_error;
        ASSERT_TRUE(DbpReleaseRecord(bytes));
        // One record and its slot on a page with 4 bytes of overhead.
        EXPECT_EQ(DbMapFree(MapEntry(1)), 4096 - 4 - 2 - size);
        EXPECT_NE(DbpChangeKeptMapPage(kFile, 0), nullptr);
        ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    }
    ASSERT_TRUE(DbCloseDatabase()) << _db_error;
    Open(kDbOpenWrite);
    EXPECT_EQ(DbMapFree(MapEntry(1)), 4096 - 4 - 2 - 200);
    // Kept again but not changed yet: the update marks it changed itself.
    EXPECT_EQ(DbpChangeKeptMapPage(kFile, 0), nullptr);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, a, 50, &bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    Reopen(kDbOpenWrite);
    EXPECT_EQ(DbMapFree(MapEntry(1)), 4096 - 4 - 2 - 50);
    EXPECT_EQ(Read(a).size(), 50u);
}

// A record its caller holds is resized without being released: in place,
// the page's other records moved and intact, the caller's fixes kept,
// whether record access keeps the page or the page cache alone holds it.
// Anybody else's fix refuses it (6), as does a page without room (3) and
// a pointer that is not the address's record (5), and nothing changes.
TEST_P(DbPage, ARecordHeldByItsCallerAloneIsResizedWhereItStands)
{
    for (const bool kept : {true, false}) {
        const dba a = Create(10, 1), b = Create(10, 2);
        ASSERT_EQ(DbaPage(a), DbaPage(b));
        if (!kept)
            DbpDropMapCache();
        uint8_t* bytes = nullptr;
        uint16_t length = 0;
        ASSERT_TRUE(DbpFixRecord(kFile, a, &bytes, &length));
        uint8_t* const page = DbpPageOfRecord(bytes);
        const uint16_t freeBefore = DbMapFree(MapEntry(DbaPage(a)));

        uint8_t* other = nullptr;
        ASSERT_TRUE(DbpFixRecord(kFile, b, &other, &length));
        EXPECT_FALSE(DbpResizeFixedRecord(kFile, a, 30, 1, &bytes)) << kept;
        EXPECT_EQ(_db_error, kDbErrPageHeld);
        EXPECT_FALSE(DbpResizeFixedRecord(kFile, b, 30, 2, &bytes)) << kept;
        EXPECT_EQ(_db_error, kDbErrBadSlot);
        ASSERT_TRUE(DbpReleaseRecord(other));
        EXPECT_FALSE(DbpResizeFixedRecord(kFile, a, 4090, 1, &bytes)) << kept;
        EXPECT_EQ(_db_error, kDbErrNoRoom);
        EXPECT_EQ(DbMapFree(MapEntry(DbaPage(a))), freeBefore);

        uint8_t* const before = bytes;
        ASSERT_TRUE(DbpResizeFixedRecord(kFile, a, 30, 1, &bytes)) << kept << " " << _db_error;
        EXPECT_EQ(bytes, before);
        std::vector<uint8_t> grown(10, 1);
        grown.resize(30, 0);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 30), grown);
        uint8_t state = 0;
        int16_t fixes = 0, changes = 0;
        ASSERT_NE(MmGetPageState(page, &state, &fixes, &changes), nullptr);
        EXPECT_GT(changes, 0);
        ASSERT_TRUE(DbpReleaseRecord(bytes));
        EXPECT_EQ(Read(a), grown);
        EXPECT_EQ(Read(b), std::vector<uint8_t>(10, 2));
        EXPECT_EQ(DbMapFree(MapEntry(DbaPage(a))), freeBefore - 20);
        EXPECT_TRUE(dbtest::PageInvariantsHold(kFile));
        if (!kept)
            DbpMapCacheOn();
    }
}

TEST_P(DbPage, MarkRootSetsAllThreeMarks)
{
    const dba a = Create(10), b = Create(10);
    ASSERT_TRUE(DbpMarkRoot(kFile, a)) << _db_error;
    EXPECT_NE(MapEntry(1) & kDbMapRootMark, 0);
    EXPECT_NE(HeaderEntry(0) & kDbMapRootMark, 0);
    uint8_t* page = DbpGetPage(kFile, a, MM_FIX);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(ClSlotDirectory(page).Entry(1) & kSlotRootMark, 0);
    EXPECT_EQ(ClSlotDirectory(page).Entry(2) & kSlotRootMark, 0);
    MmHeldPage(page, 1, MM_RELEASE_KEEP);
    EXPECT_FALSE(DbpMarkRoot(kFile, DbaMake(1, 3)));
    EXPECT_EQ(_db_error, kDbErrBadSlotOrSize);
    ASSERT_TRUE(DbpDeleteRecord(kFile, a));
    EXPECT_FALSE(DbpMarkRoot(kFile, a));
    EXPECT_EQ(_db_error, kDbErrBadSlot);
    EXPECT_EQ(Read(b).size(), 10u);
}

TEST_P(DbPage, NoPageGetsA1024thSlot)
{
    std::vector<dba> made;
    for (int i = 0; i < 1100; ++i) {
        const dba a = Create(0);
        ASSERT_NE(a, 0u) << i << " " << _db_error;
        ASSERT_GE(DbaSlot(a), 1u);
        ASSERT_LE(DbaSlot(a), kDbaMaxSlot);
        made.push_back(a);
    }
    EXPECT_EQ(made[1022], DbaMake(1, 1023));
    EXPECT_EQ(made[1023], DbaMake(2, 1));
    EXPECT_GE(DbpTestMark(kDbpMarkSlotLimit), 1u);
}

TEST_P(DbPage, PagesAndSpaceMapsRollOverWithATinyCache)
{
    ASSERT_TRUE(DbCloseDatabase());
    ASSERT_TRUE(MmSetCacheSize(6));
    Open(kDbOpenWrite);
    std::vector<dba> made;
    for (uint32_t i = 0; i < 2050; ++i) {
        const dba a = Create(4090, static_cast<uint8_t>(i));
        ASSERT_NE(a, 0u) << i << " " << _db_error;
        made.push_back(a);
    }
    EXPECT_EQ(DbaPage(made[2047]), 2048u);
    EXPECT_EQ(DbaPage(made[2048]), 2049u);  // the first data page of space map 1
    EXPECT_GE(DbpTestMark(kDbpMarkMapCreated), 2u);
    EXPECT_GE(DbpTestMark(kDbpMarkMapExhausted), 1u);
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 2050u + 2 + 1);  // header, two space maps, 2050 data pages
    for (size_t i : {size_t{0}, size_t{1000}, size_t{2047}, size_t{2049}})
        EXPECT_EQ(Read(made[i]), std::vector<uint8_t>(4090, static_cast<uint8_t>(i))) << i;
    EXPECT_TRUE(dbtest::PageInvariantsHold(kFile));

    // Emptying space map 1 cuts it off at the next flush.
    ASSERT_TRUE(DbpDeleteRecord(kFile, made[2048]));
    ASSERT_TRUE(DbpDeleteRecord(kFile, made[2049]));
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 2048u + 2);
    EXPECT_NE(HeaderEntry(1) & kDbMapMissing, 0);
    EXPECT_EQ(Create(4090, 5), made[2048]);  // space map 1 is made anew
}

// A file of two space maps keeps both at hand: reading the map of a page
// under one and then of a page under the other gives neither back to the
// page cache, each fixed there once, by its entry.
TEST_P(DbPage, TheMapsOfAFileOfTwoSpaceMapsStayKeptTogether)
{
    for (uint32_t i = 0; i < 2049; ++i)
        ASSERT_NE(Create(4090), 0u) << i << " " << _db_error;
    Reopen(kDbOpenWrite);
    uint8_t* maps[2] = {};
    for (uint32_t m = 0; m < 2; ++m) {
        maps[m] = DbpGetMapPage(kFile, m, MM_FIX);
        ASSERT_NE(maps[m], nullptr);
        ASSERT_TRUE(DbpReleaseMapPage(maps[m], MM_RELEASE_KEEP));
    }
    uint16_t entry = 0;
    ASSERT_TRUE(DbpReadMapEntry(kFile, 0, 0, &entry));
    ASSERT_TRUE(DbpReadMapEntry(kFile, 1, 0, &entry));
    for (uint32_t m = 0; m < 2; ++m) {
        uint8_t state = 0;
        int16_t fixes = 0, changes = 0;
        ASSERT_NE(MmGetPageState(maps[m], &state, &fixes, &changes), nullptr);
        EXPECT_EQ(fixes, 1) << "space map " << m;
    }
    EXPECT_EQ(DbpTestMapCacheUses(), 0);
}

// The search for room passes runs of full pages by their bounds; a page
// that gains room behind the point a search reached, by a delete, a shrink
// or a delete of the whole page, is still the first one taken.
TEST_P(DbPage, FirstPageWithRoomIsTakenAfterEarlierSearchesPassedIt)
{
    std::vector<dba> full;
    for (uint32_t i = 0; i < 100; ++i)
        full.push_back(Create(4090));
    ASSERT_EQ(DbaPage(full.back()), 100u);
    EXPECT_EQ(DbaPage(Create(3000)), 101u);  // every run before it is now known full
    ASSERT_TRUE(DbpDeleteRecord(kFile, full[69]));
    EXPECT_EQ(DbaPage(Create(200)), 70u);
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpResizeRecord(kFile, full[19], 3000, &bytes));
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    EXPECT_EQ(DbaPage(Create(500)), 20u);
    EXPECT_EQ(DbaPage(Create(500)), 20u);
    EXPECT_EQ(DbaPage(Create(500)), 70u);  // page 20 has 86 bytes left
    Reopen(kDbOpenWrite);
    ASSERT_TRUE(DbpDeleteRecord(kFile, full[4]));
    EXPECT_EQ(DbaPage(Create(1000)), 5u);
    EXPECT_EQ(DbaPage(Create(4000)), 102u);
}

TEST_P(DbPage, ARecordGoesToItsHintsPageWhenThatHasRoom)
{
    const dba small = Create(100);
    const dba big = Create(4000);  // page 1 has 3990 bytes left
    ASSERT_EQ(DbaPage(small), 1u);
    ASSERT_EQ(DbaPage(big), 2u);
    // Page 2 has 90 bytes left; page 1, the first with room, far more.
    EXPECT_EQ(DbaPage(Create(50, 0, big)), 2u);
    EXPECT_EQ(DbaPage(Create(50, 0, big)), 1u);  // 38 left on page 2
    EXPECT_EQ(DbaPage(Create(50, 0, small)), 1u);
    EXPECT_EQ(DbaPage(Create(30, 0, big)), 2u);
    EXPECT_EQ(DbaPage(Create(30)), 1u);  // without a hint: the first page with room
}

TEST_P(DbPage, RecordsMadeTogetherShareAPageWithRoomForGrowthLeft)
{
    ASSERT_EQ(DbaPage(Create(4096 - 4 - 2 - 100)), 1u);  // page 1 has 100 bytes left
    const uint16_t sizes[3] = {5, 10, 4};
    dba made[3] = {};
    uint8_t* bytes[3] = {};
    // 19 bytes and 3 slot entries: page 1 has room for them and 60 more, not 80 more.
    ASSERT_TRUE(DbpCreateRecords(kFile, 0, sizes, 3, 80, 1, made, bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes[0]));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DbaPage(made[i]), 2u);
        EXPECT_EQ(Read(made[i]), std::vector<uint8_t>(sizes[i], 0));
    }
    EXPECT_EQ(DbMapFree(MapEntry(2)), 4096 - 4 - 19 - 6);
    EXPECT_NE(MapEntry(2) & kDbMapRootMark, 0);
    EXPECT_NE(HeaderEntry(0) & kDbMapRootMark, 0);
    ASSERT_TRUE(DbpCreateRecords(kFile, 0, sizes, 3, 60, kDbpNoRoot, made, bytes)) << _db_error;
    ASSERT_TRUE(DbpReleaseRecord(bytes[0]));
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(DbaPage(made[i]), 1u);
    EXPECT_EQ(MapEntry(1), 100 - 19 - 6);  // no root mark
    // More than one page can take, or more records than a group holds: refused.
    const uint16_t tooLong[2] = {4000, 89};  // with their slot entries, one byte more than a page
    EXPECT_FALSE(DbpCreateRecords(kFile, 0, tooLong, 2, 0, kDbpNoRoot, made, bytes));
    EXPECT_EQ(_db_error, kDbErrBadSlotOrSize);
    const uint16_t many[kDbpMaxGroup + 1] = {};
    EXPECT_FALSE(DbpCreateRecords(kFile, 0, many, kDbpMaxGroup + 1, 0, kDbpNoRoot, made, bytes));
    EXPECT_EQ(_db_error, kDbErrBadSlotOrSize);
}

TEST_P(DbPage, FlushCutsFilesAfterTheirLastUsedPage)
{
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 2u);  // nothing allocated: header and space map 0
    const dba a = Create(4090), b = Create(4090), c = Create(4090);
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 3u + 2);
    ASSERT_TRUE(DbpDeleteRecord(kFile, c));
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 2u + 2);
    ASSERT_TRUE(DbpDeleteRecord(kFile, a));
    ASSERT_TRUE(DbpDeleteRecord(kFile, b));
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 2u);
}

// A damaged header that names space map pages past the end of the file
// (they read as zeros: every page full) must not make the flush's cut
// lengthen the file to hold them.
TEST_P(DbPage, FlushNeverLengthensAFileForADamagedHeader)
{
    Create(4090);
    Reopen(kDbOpenWrite);
    ASSERT_EQ(FilePages(), 1u + 2);
    uint8_t* header = MmGetHeaderPage(kFile, MM_FIX | MM_CHANGED);
    ASSERT_NE(header, nullptr);
    for (uint32_t m = 1; m < 10; ++m)
        DbSetMapWord(header, m, 0);
    MmReleasePage(header, MM_RELEASE_KEEP | MM_CHANGED);
    Reopen(kDbOpenWrite);
    EXPECT_EQ(FilePages(), 1u + 2);
    header = MmGetHeaderPage(kFile, MM_FIX | MM_CHANGED);
    ASSERT_NE(header, nullptr);
    for (uint32_t m = 1; m < 10; ++m)
        DbSetMapWord(header, m, kDbHeaderEntryEmpty);
    MmReleasePage(header, MM_RELEASE_KEEP | MM_CHANGED);
}

// A damaged header, or a hint into a space map never made, must not make a
// new record send the file gigabytes past its end: maps are made in order,
// so a missing map is made only when the one before it is in the file.
TEST_P(DbPage, ANewRecordNeverSendsTheFileFarPastItsEnd)
{
    Create(4090);
    Reopen(kDbOpenWrite);
    ASSERT_EQ(FilePages(), 1u + 2);
    const uint64_t mapSpan = DbMapPagePhysical(1);
    // A hint into map 300: the record is made near the file's end.
    EXPECT_NE(Create(100, 0, DbaMake(DbDataPageOf(300, 0), 0)), 0u);
    EXPECT_LE(FilePages(), mapSpan + 2);
    // A header that says maps 0 to 9 have no room: map 9 lies past the
    // end, so map 10 is not made, and there is no room anywhere.
    uint8_t* header = MmGetHeaderPage(kFile, MM_FIX | MM_CHANGED);
    ASSERT_NE(header, nullptr);
    const uint16_t mapZero = DbMapWord(header, 0);
    for (uint32_t m = 0; m < 10; ++m)
        DbSetMapWord(header, m, 0);
    MmReleasePage(header, MM_RELEASE_KEEP | MM_CHANGED);
    const uint64_t before = FilePages();
    EXPECT_EQ(Create(100), 0u);
    EXPECT_EQ(_db_error, kDbErrNoRoom);
    EXPECT_EQ(FilePages(), before);
    header = MmGetHeaderPage(kFile, MM_FIX | MM_CHANGED);
    ASSERT_NE(header, nullptr);
    DbSetMapWord(header, 0, mapZero);
    for (uint32_t m = 1; m < 10; ++m)
        DbSetMapWord(header, m, kDbHeaderEntryEmpty);
    MmReleasePage(header, MM_RELEASE_KEEP | MM_CHANGED);
}

TEST_P(DbPage, DamagedPageIsAReadError)
{
    const dba a = Create(10);
    uint8_t* page = DbpGetPage(kFile, a, MM_FIX | MM_CHANGED);
    ASSERT_NE(page, nullptr);
    const uint16_t terminator = ClSlotDirectory(page).Entry(2);
    page[2 * 2045] = 0xFF;  // the terminator's low byte: end beyond the directory
    page[2 * 2045 + 1] = 0xCF;
    MmHeldPage(page, 1, MM_RELEASE_KEEP);
    // A page is checked when it is read from its file: the damage goes to
    // the file and comes back from it.
    Reopen(kDbOpenWrite);
    TestClearCorruptPlace();
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    EXPECT_FALSE(DbpFixRecord(kFile, a, &bytes, &length));
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    EXPECT_NE(TestLastCorruptPlace().m_file, nullptr);
    // A page chosen for a new record is checked too.
    EXPECT_EQ(Create(10), 0u);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    EXPECT_EQ(DbpTestMapCacheUses(), 0);  // nothing left fixed by the failures

    page = MmGetPage(_db_current->File(kFile), DbDataPagePhysical(1), 1, MM_FIX | MM_CHANGED);
    ASSERT_NE(page, nullptr);
    page[2 * 2045] = static_cast<uint8_t>(terminator);
    page[2 * 2045 + 1] = static_cast<uint8_t>(terminator >> 8);
    MmHeldPage(page, 1, MM_RELEASE_KEEP);
    EXPECT_EQ(Read(a).size(), 10u);
}

// Random creates, resizes and deletes against an in-memory model of every
// record's bytes.
TEST_P(DbPage, RandomOperationsAgreeWithAModel)
{
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::map<dba, std::vector<uint8_t>> model;
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(random() % 10);
        if (op < 5 || model.empty()) {
            const uint16_t size = static_cast<uint16_t>(random() % (random() % 4 == 0 ? 4091 : 200));
            const uint8_t fill = static_cast<uint8_t>(random());
            dba hint = model.empty() ? 0 : std::next(model.begin(), random() % model.size())->first;
            const dba a = Create(size, fill, hint);
            ASSERT_NE(a, 0u) << "step " << step << " error " << _db_error;
            ASSERT_EQ(model.count(a), 0u);
            model[a] = std::vector<uint8_t>(size, fill);
            continue;
        }
        auto it = std::next(model.begin(), random() % model.size());
        if (op < 8) {
            const uint16_t size = static_cast<uint16_t>(random() % 300);
            uint8_t* bytes = nullptr;
            if (DbpResizeRecord(kFile, it->first, size, &bytes)) {
                it->second.resize(size, 0);
                ASSERT_TRUE(DbpReleaseRecord(bytes));
            } else {
                ASSERT_EQ(_db_error, kDbErrNoRoom) << "step " << step;
            }
        } else {
            ASSERT_TRUE(DbpDeleteRecord(kFile, it->first)) << "step " << step << " error " << _db_error;
            model.erase(it);
        }
    }
    for (const auto& [address, bytes] : model)
        ASSERT_EQ(Read(address), bytes) << address;
    Reopen(kDbOpenRead);
    for (const auto& [address, bytes] : model)
        ASSERT_EQ(Read(address), bytes) << address;
}

INSTANTIATE_TEST_SUITE_P(Forms, DbPage, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
