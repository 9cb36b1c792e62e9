// The containers, all through one parameterised test: the same data files
// are read through plain files, NAME.STG and NAME.CBS with its cabinet
// (stored "MSCF", "OSCF" and MSZIP, blocks of 1000 bytes so that pages
// straddle blocks); pages come back whole, tails past the end of a file
// read as zeros whatever the buffer held, names are found whatever their
// case, and readers share while a writer is shut out. Writes run over the
// two writable forms: pages written through the cache survive flush and
// reopen, growing a file zeros the new page, undo reverts NAME.STG and is
// refused on plain files with nothing dropped, and a close without flush
// keeps plain-file changes but throws NAME.STG changes away.
#include <gtest/gtest.h>

#include <cstring>

#include "recdb/containercab.h"
#include "recdb/containerdir.h"
#include "recdb/containerset.h"
#include "recdb/containerstg.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/pagecachekit.h"

using namespace containertest;
using pagecachetest::NoTrim;

namespace {

const std::vector<DataFile>& Files()
{
    // DATA0: three whole pages and 100 bytes; DATA1: one page.
    static const std::vector<DataFile> files = {
        {"DATA0.dat", Pattern(3 * kDbPageSize + 100, 1)},
        {"DATA1.dat", Pattern(kDbPageSize, 2)},
    };
    return files;
}

const std::vector<std::string> kDataNames = {"DATA0.dat", "DATA1.dat"};

Bytes ExpectedPage(const Bytes& file, uint32_t page)
{
    Bytes out(kDbPageSize, 0);
    const size_t start = size_t{page} * kDbPageSize;
    if (start < file.size())
        std::memcpy(out.data(), file.data() + start, std::min<size_t>(kDbPageSize, file.size() - start));
    return out;
}

class ContainerTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeStore(GetParam(), m_folder.Path(), Files())) << KindName(GetParam());
    }
    void TearDown() override
    {
        for (DbFileSet* set : {&m_set, &m_other}) {
            if (set->m_container)
                DbCloseFileSet(*set, false, NoTrim);
        }
        while (MmTestOpenCount() > 0)
            MmStop();
        MmSetCacheSize(4096);
    }
    std::string Stem() const { return m_folder.Path() + "DB"; }
    bool Open(DbFileSet* set, DWORD mode, const std::vector<std::string>& names = kDataNames)
    {
        return DbOpenFileSet(Stem(), m_folder.Path(), mode, 7, names, set);
    }

    TempFolder m_folder;
    DbFileSet m_set;
    DbFileSet m_other;
};

class ContainerReadTest : public ContainerTest {};
class ContainerWriteTest : public ContainerTest {};

TEST_P(ContainerReadTest, OpensItsFormAndReadsEveryPageWhole)
{
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    DB_CONTAINER* container = m_set.m_container.get();
    switch (GetParam()) {
    case Kind::kPlain: EXPECT_NE(dynamic_cast<DB_DIR_CONTAINER*>(container), nullptr); break;
    case Kind::kStg: EXPECT_NE(dynamic_cast<DB_STG_CONTAINER*>(container), nullptr); break;
    default: EXPECT_NE(dynamic_cast<DB_CAB_CONTAINER*>(container), nullptr); break;
    }
    ASSERT_EQ(m_set.m_files.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        DB_DATA_FILE& file = *m_set.m_files[i];
        EXPECT_EQ(file.GetParam(), 7u);
        EXPECT_STREQ(file.GetName(), kDataNames[i].c_str());
        EXPECT_EQ(file.GetSize(), Files()[i].bytes.size());
        for (uint32_t page = 0; page < file.PageCount(); ++page) {
            Bytes buffer(kDbPageSize, 0xCC);
            ASSERT_EQ(file.ReadPage(page, buffer.data()), DB_DATA_FILE::PageIo::kOk);
            EXPECT_EQ(buffer, ExpectedPage(Files()[i].bytes, page)) << "file " << i << " page " << page;
        }
    }
}

TEST_P(ContainerReadTest, ReadThatCrossesBlocksDeliversBothParts)
{
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    DB_DATA_FILE& file = *m_set.m_files[0];
    const Bytes& bytes = Files()[0].bytes;
    for (uint64_t start : {990u, 1999u, 12000u}) {
        Bytes buffer(2500, 0);
        uint32_t done = 0;
        ASSERT_EQ(file.Seek(start), start);
        ASSERT_TRUE(file.Read(buffer.data(), 2500, &done));
        const size_t expected = std::min<size_t>(2500, bytes.size() - start);
        ASSERT_EQ(done, expected);
        EXPECT_EQ(0, std::memcmp(buffer.data(), bytes.data() + start, expected)) << start;
    }
}

TEST_P(ContainerReadTest, FindsDataFilesWhateverTheirLetterCase)
{
    ASSERT_TRUE(Open(&m_set, kDbModeRead, {"data0.DAT", "Data1.Dat"}));
    EXPECT_EQ(m_set.m_files[1]->GetSize(), kDbPageSize);
}

TEST_P(ContainerReadTest, MissingDataFileClosesEverythingItOpened)
{
    EXPECT_FALSE(Open(&m_set, kDbModeRead, {"DATA0.dat", "NOPE.dat"}));
    EXPECT_EQ(m_set.m_container, nullptr);
    EXPECT_TRUE(m_set.m_files.empty());
    // Nothing stays locked or open behind the failure.
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
}

TEST_P(ContainerReadTest, PastTheEndReadsZerosOrIsRefusedNeverOldBytes)
{
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    Bytes buffer(kDbPageSize, 0xCC);
    DB_DATA_FILE::PageIo io = m_set.m_files[1]->ReadPage(5, buffer.data());
    if (IsCabinet(GetParam())) {
        // Reading past a cabinet stream would index past its block table.
        EXPECT_EQ(io, DB_DATA_FILE::PageIo::kIoFailed);
    } else {
        ASSERT_EQ(io, DB_DATA_FILE::PageIo::kOk);
        EXPECT_EQ(buffer, Bytes(kDbPageSize, 0));
    }
}

TEST_P(ContainerReadTest, CacheOfTwoPagesServesEveryPageWithZeroedTails)
{
    // Two buffers for five pages: every fetch reuses a buffer that held
    // another page, so a short page shows any bytes left behind.
    ASSERT_TRUE(MmSetCacheSize(2));
    MmStart();
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < 2; ++i) {
            for (uint32_t page = 0; page < m_set.m_files[i]->PageCount(); ++page) {
                uint8_t* buffer = MmGetPage(m_set.m_files[i].get(), page, 1, MM_FIX);
                ASSERT_NE(buffer, nullptr) << _db_error;
                EXPECT_EQ(Bytes(buffer, buffer + kDbPageSize), ExpectedPage(Files()[i].bytes, page));
                ASSERT_NE(MmReleasePage(buffer, MM_RELEASE_KEEP), nullptr);
            }
        }
    }
}

TEST_P(ContainerReadTest, ReadersShareAndShutOutAWriter)
{
    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    ASSERT_TRUE(Open(&m_other, kDbModeRead));
    DbFileSet writer;
    // A cabinet database is never written: the write open falls through to
    // the folder, which holds no plain files for it.
    EXPECT_FALSE(Open(&writer, kDbModeWrite));
    DbCloseFileSet(m_other, false, NoTrim);
    DbCloseFileSet(m_set, false, NoTrim);
    if (!IsCabinet(GetParam())) {
        ASSERT_TRUE(Open(&writer, kDbModeWrite));
        EXPECT_FALSE(Open(&m_other, kDbModeRead));
        DbCloseFileSet(writer, true, NoTrim);
    }
}

INSTANTIATE_TEST_SUITE_P(AllForms, ContainerReadTest,
                         ::testing::Values(Kind::kPlain, Kind::kStg, Kind::kCabMscf, Kind::kCabOscf,
                                           Kind::kCabMszip),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// Writes one page through the cache: fix, fill, mark changed, release.
void WritePage(DB_DATA_FILE* file, uint32_t page, const Bytes& bytes, uint16_t extraBits = 0)
{
    uint8_t* buffer = MmGetPage(file, page, 1, MM_FIX | MM_CHANGED | extraBits);
    ASSERT_NE(buffer, nullptr) << _db_error;
    std::memcpy(buffer, bytes.data(), kDbPageSize);
    ASSERT_NE(MmReleasePage(buffer, MM_RELEASE_KEEP), nullptr);
}

Bytes ReadPageNow(DB_DATA_FILE& file, uint32_t page)
{
    Bytes buffer(kDbPageSize, 0xCC);
    EXPECT_EQ(file.ReadPage(page, buffer.data()), DB_DATA_FILE::PageIo::kOk);
    return buffer;
}

TEST_P(ContainerWriteTest, PagesWrittenThroughTheCacheSurviveFlushAndReopen)
{
    MmStart();
    ASSERT_TRUE(Open(&m_set, kDbModeWrite));
    const Bytes changed = Pattern(kDbPageSize, 9);
    WritePage(m_set.m_files[0].get(), 1, changed);
    // Page 4 lies past the end: growing the file starts it from zeros.
    uint8_t* grown = MmGetPage(m_set.m_files[0].get(), 4, 1, MM_FIX | MM_CHANGED | MM_EXTEND);
    ASSERT_NE(grown, nullptr) << _db_error;
    EXPECT_EQ(Bytes(grown, grown + kDbPageSize), Bytes(kDbPageSize, 0));
    EXPECT_EQ(m_set.m_files[0]->GetSize(), 5u * kDbPageSize);
    grown[17] = 0x42;
    ASSERT_NE(MmReleasePage(grown, MM_RELEASE_KEEP), nullptr);
    ASSERT_TRUE(DbFlushFileSet(m_set, NoTrim)) << _db_error;
    ASSERT_TRUE(DbCloseFileSet(m_set, true, NoTrim));

    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    EXPECT_EQ(ReadPageNow(*m_set.m_files[0], 1), changed);
    EXPECT_EQ(ReadPageNow(*m_set.m_files[0], 0), ExpectedPage(Files()[0].bytes, 0));
    // The partial page 3 keeps its bytes and reads zeros after them.
    EXPECT_EQ(ReadPageNow(*m_set.m_files[0], 3), ExpectedPage(Files()[0].bytes, 3));
    EXPECT_EQ(ReadPageNow(*m_set.m_files[0], 4)[17], 0x42);
}

TEST_P(ContainerWriteTest, PagePastTheEndWithoutChangeFailsWith508)
{
    MmStart();
    ASSERT_TRUE(Open(&m_set, kDbModeWrite));
    EXPECT_EQ(MmGetPage(m_set.m_files[1].get(), 1, 1, MM_FIX | MM_EXTEND), nullptr);
    EXPECT_EQ(_db_error, kDbErrBeyondEnd);
    EXPECT_EQ(m_set.m_files[1]->GetSize(), kDbPageSize);
}

TEST_P(ContainerWriteTest, UndoRevertsACompoundFileAndRefusesPlainFilesUntouched)
{
    MmStart();
    ASSERT_TRUE(Open(&m_set, kDbModeWrite));
    const Bytes changed = Pattern(kDbPageSize, 9);
    WritePage(m_set.m_files[0].get(), 0, changed);
    // Written to the file but not committed.
    MmApplyToFile(m_set.m_files[0].get(), MM_WRITE_BACK);
    WritePage(m_set.m_files[0].get(), 2, changed);  // still only in the cache

    if (GetParam() == Kind::kStg) {
        ASSERT_TRUE(DbUndoFileSet(m_set));
        ASSERT_STREQ(m_set.m_files[0]->GetName(), "DATA0.dat");
        for (uint32_t page : {0u, 2u}) {
            uint8_t* buffer = MmGetPage(m_set.m_files[0].get(), page, 1, MM_FIX);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(Bytes(buffer, buffer + kDbPageSize), ExpectedPage(Files()[0].bytes, page)) << page;
            MmReleasePage(buffer, MM_RELEASE_KEEP);
        }
    } else {
        // Refused before anything is dropped or closed: the cached change
        // is still there, and the files are still open.
        EXPECT_FALSE(DbUndoFileSet(m_set));
        ASSERT_STREQ(m_set.m_files[0]->GetName(), "DATA0.dat");
        uint8_t* buffer = MmGetPage(m_set.m_files[0].get(), 2, 1, MM_FIX);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(Bytes(buffer, buffer + kDbPageSize), changed);
        uint8_t state = 0;
        int16_t fix = 0, change = 0;
        ASSERT_NE(MmGetPageState(buffer, &state, &fix, &change), nullptr);
        EXPECT_EQ(change, 1);
        MmReleasePage(buffer, MM_RELEASE_KEEP);
    }
}

TEST_P(ContainerWriteTest, CloseWithoutFlushKeepsPlainChangesAndDropsCompoundFileChanges)
{
    MmStart();
    ASSERT_TRUE(Open(&m_set, kDbModeWrite));
    const Bytes changed = Pattern(kDbPageSize, 9);
    WritePage(m_set.m_files[1].get(), 0, changed);
    ASSERT_TRUE(DbCloseFileSet(m_set, true, NoTrim));

    ASSERT_TRUE(Open(&m_set, kDbModeRead));
    // NAME.STG is transacted: what was not committed by a flush is gone.
    const Bytes expected = GetParam() == Kind::kStg ? Files()[1].bytes : changed;
    EXPECT_EQ(ReadPageNow(*m_set.m_files[1], 0), expected);
}

INSTANTIATE_TEST_SUITE_P(WritableForms, ContainerWriteTest, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(KindName(info.param)); });

}  // namespace
