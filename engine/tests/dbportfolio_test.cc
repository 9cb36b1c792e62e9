// The binders store over its schema in plain files and NAME.STG: it opens
// for editing by default, dates its folders from the OS seam's clock and
// shows them in local time, reads and copies dates, makes a folder whole
// or not at all, and compacts a large, mostly empty compound file when a
// writable store closes. Each store ends with the checker's verdict.
#include <gtest/gtest.h>

#include <algorithm>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"
#include "engine/tests/datedstorekit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"

namespace {

using datedtest::DatedStoreTest;
using datedtest::kEnvStart;
using datedtest::LocalDate;
using enginetest::ChainCodes;

// 7422 is the code expected when a folder's date cannot be read. The failing double below raises
// the same code, so an injected failure looks like a real one in the error chain.
constexpr uint16_t kFldrGetDate = 7422;
constexpr uint16_t kFldrPortfolioCreate = 7423;

// A binders store whose date step fails once armed.
class ClFailingDateDb : public PORTFOLIO_DATA_BASE {
public:
    using PORTFOLIO_DATA_BASE::PORTFOLIO_DATA_BASE;
    // While unarmed this forwards to the real write, so the root and earlier folders get proper
    // dates. Once armed it records 7422 and returns false without calling the base, so nothing
    // reaches the date field.
    bool WriteFolderDate(uint32_t address, uint32_t date) override
    {
        if (!s_armed)
            return PORTFOLIO_DATA_BASE::WriteFolderDate(address, date);
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return false;
    }
    // Static because the store builds its own database object in NewDataBase, and the test can set
    // the flag without having that object. All instances share it, so a test that arms it must set
    // it back to false.
    static bool s_armed;
};
bool ClFailingDateDb::s_armed = false;

class ClFailingDateStore : public DB_PORTFOLIO {
protected:
    // This is the hook through which the store obtains its database. Overriding it alone puts the
    // failing date step under an otherwise ordinary DB_PORTFOLIO.
    PORTFOLIO_DATA_BASE* NewDataBase(DB_OPEN_FLAG flag, int32_t param) override
    {
        return new ClFailingDateDb(GetFullDBName(nullptr), flag, param);
    }
};

class PortfolioTest : public DatedStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the store's files are made after it, so each test
        // starts with an existing base and only has to open it.
        DatedStoreTest::SetUp();
        Make("portfol", "Portfol");
    }
};

TEST_P(PortfolioTest, NamesItsFilesAndTitlesItsRoot)
{
    ASSERT_TRUE(Open(new DB_PORTFOLIO, ACC_OPEN_DEFAULT)) << testing::PrintToString(ChainCodes());
    EXPECT_STREQ(m_store->GetDbName(), "Portfol");
    EXPECT_STREQ(m_store->GetTitle(), "Подшивки");
    EXPECT_STREQ(m_store->GetFolderName(m_root), "Подшивки");
    EXPECT_TRUE(m_store->IsDateActual());
}

TEST_P(PortfolioTest, OpenModeZeroIsEdit)
{
    // The read-only row comes after the default one, so it opens a base that has already been
    // opened for editing. The root address must be non-zero in all three modes.
    const struct {
        ACC_OPEN_FLAG asked;
        ACC_OPEN_FLAG opened;
    } cases[] = {{ACC_OPEN_DEFAULT, ACC_OPEN_EDIT}, {ACC_OPEN_READ, ACC_OPEN_READ}, {ACC_OPEN_EDIT, ACC_OPEN_EDIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ASSERT_TRUE(Open(new DB_PORTFOLIO, c.asked)) << testing::PrintToString(ChainCodes());
        EXPECT_TRUE(m_store->IsDbOpen(datedtest::kFolder, c.opened));
        EXPECT_NE(m_root, 0u);
    }
}

TEST_P(PortfolioTest, NewFoldersCarryTheClocksTime)
{
    ASSERT_TRUE(Open(new DB_PORTFOLIO, ACC_OPEN_DEFAULT));
    // The root carries the clock's starting value, because the clock has not moved since the store
    // was opened.
    EXPECT_EQ(m_store->GetFolderDate(m_root), kEnvStart);
    m_env.AdvanceMillis(90 * 1000);
    const uint32_t folder = Folder("Отчёты", m_root);
    EXPECT_EQ(m_store->GetFolderDate(folder), kEnvStart + 90);
    // The text stops at the minute: the folder is 90 seconds younger than the root, and only one
    // of those minutes shows in 03:01.
    EXPECT_STREQ(m_store->GetFldrText(folder, 2), "01/01/2020 03:01");
    EXPECT_TRUE(ChainCodes().empty());
}

TEST_P(PortfolioTest, DateTextIsLocalTime)
{
    // The last two rows are the ends of the range. Zero is a real date, not "none", and 0xFFFFFFFE
    // is the greatest one, since 0xFFFFFFFF is what GetFolderDate returns on failure. Dates are
    // unsigned: read as signed, that last row would fall before 1970.
    const struct {
        uint32_t date;
        const char* text;
    } cases[] = {
        {LocalDate(2001, 3, 3, 14, 5), "03/03/2001 14:05"},
        {LocalDate(1999, 12, 31, 23, 59), "31/12/1999 23:59"},
        {0, "01/01/1970 03:00"},
        {0xFFFFFFFEu, "07/02/2106 09:28"},
    };
    ASSERT_TRUE(Open(new DB_PORTFOLIO, ACC_OPEN_DEFAULT));
    const uint32_t folder = Folder("Папка", m_root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The date is written through the database beneath the store, replacing the one given at
        // creation. The same folder serves all rows, so each pass also proves that a date can be
        // overwritten.
        ASSERT_TRUE(m_store->GetPortfolioDb()->WriteFolderDate(folder, c.date));
        EXPECT_EQ(m_store->GetFolderDate(folder), c.date);
        EXPECT_STREQ(m_store->GetFldrText(folder, 2), c.text);
    }
    // The other kinds are any folder store's.
    EXPECT_STREQ(m_store->GetFldrText(folder, 1), "Папка");
    EXPECT_STREQ(m_store->GetFldrText(folder, 5), "2");
    EXPECT_EQ(LocalDate(2001, 3, 3, 14, 5), 983617500u);  // 11:05 UTC: the zone is three hours east
}

TEST_P(PortfolioTest, UnreadableDateIs7422AndAllOnes)
{
    ASSERT_TRUE(Open(new DB_PORTFOLIO, ACC_OPEN_DEFAULT));
    const uint32_t gone = Folder("Удалённая", m_root);
    ASSERT_TRUE(m_store->DeleteFolder(m_root, gone));
    // Two ways to have no readable date: the address of a folder that has been deleted, and an
    // address that was never given to one.
    for (uint32_t address : {gone, 0xFFFFFF00u}) {
        SCOPED_TRACE(address);
        CleareError();
        EXPECT_EQ(m_store->GetFolderDate(address), 0xFFFFFFFFu);
        EXPECT_EQ(_GetError(), kFldrGetDate) << testing::PrintToString(ChainCodes());
        // The chain is cleared between the two calls so that the second 7422 must come from
        // GetFldrText itself. That call answers a failure with an empty string, not null.
        CleareError();
        EXPECT_STREQ(m_store->GetFldrText(address, 2), "");
        EXPECT_EQ(_GetError(), kFldrGetDate);
    }
    CleareError();
}

TEST_P(PortfolioTest, FolderWhoseDateFailsIsNotMade)
{
    ASSERT_TRUE(Open(new ClFailingDateStore, ACC_OPEN_DEFAULT));
    // Made before arming, so this folder has a real date and must survive the failed creation that
    // follows.
    const uint32_t before = Folder("Прежняя", m_root);
    // Armed only around the one CreateFolder call; the later Folder call needs the real date write
    // again.
    ClFailingDateDb::s_armed = true;
    EXPECT_EQ(m_store->CreateFolder("Новая", EMPTY_BOOK_ID), 0u);
    ClFailingDateDb::s_armed = false;
    const std::vector<uint16_t> codes = ChainCodes();
    // The code is looked for anywhere in the chain, because the failing date step records a code
    // of its own during the same call.
    EXPECT_NE(std::find(codes.begin(), codes.end(), kFldrPortfolioCreate), codes.end())
        << testing::PrintToString(codes);
    CleareError();
    // A creation that fails at its date must not leave the name behind, or this lookup would find
    // a half-made folder.
    EXPECT_EQ(m_store->FindFolderByName("Новая", true), 0u);
    // The store goes on: ids and names stay usable.
    const uint32_t after = Folder("Новая", m_root);
    EXPECT_NE(after, 0u);
    EXPECT_EQ(m_store->GetFolderDate(after), kEnvStart);
    EXPECT_EQ(m_store->FindFolderByName("Прежняя", true), before);
}

TEST_P(PortfolioTest, CopyFolderParmCarriesTheDateAndLeavesTheSourceAlone)
{
    ASSERT_EQ(m_env.MakeDir("/other"), 0);
    ASSERT_EQ(enginetest::MakeStore("portfol", "/other/", "Portfol", GetParam()), "");
    // The source is opened by hand because the fixture's Open serves m_store, and this test needs
    // two stores open at once.
    auto* source = new DB_PORTFOLIO;
    source->SetRefBookInfo(&m_info);
    ASSERT_TRUE(source->OpenDb("/other/", ACC_OPEN_DEFAULT, 0));
    const uint32_t from = source->CreateFolder("Источник", EMPTY_BOOK_ID);
    ASSERT_NE(from, 0u);
    // A date in 2001 differs from the clock's, so the target can show it only if the copy carried
    // it over.
    const uint32_t date = LocalDate(2001, 3, 3, 14, 5);
    ASSERT_TRUE(source->GetPortfolioDb()->WriteFolderDate(from, date));

    ASSERT_TRUE(Open(new DB_PORTFOLIO, ACC_OPEN_DEFAULT));
    const uint32_t to = Folder("Цель", m_root);
    // The target's address comes first, then the source store and the address within it. The name
    // is copied too: the folder made as "Цель" becomes "Источник".
    EXPECT_TRUE(m_store->CopyFolderParm(to, source, from)) << testing::PrintToString(ChainCodes());
    EXPECT_STREQ(m_store->GetFolderName(to), "Источник");
    EXPECT_EQ(m_store->GetFolderDate(to), date);
    EXPECT_EQ(source->GetFolderDate(from), date);
    EXPECT_STREQ(source->GetFolderName(from), "Источник");
    // The source is released before the checker reads its base, so the check runs on closed files.
    source->Release();
    EXPECT_TRUE(checktest::BaseIsSound("/other/PORTFOL.DBS"));
}

TEST_P(PortfolioTest, WritableLargeMostlyEmptyCompoundFileIsCompactedOnClose)
{
    // Each of the first two rows lacks one condition, size or write access, and must leave the
    // file alone; only the last row meets both.
    const struct {
        const char* what;
        bool bloated;
        ACC_OPEN_FLAG mode;
        bool compacted;
    } cases[] = {
        {"small and writable", false, ACC_OPEN_EDIT, false},
        {"large and read-only", true, ACC_OPEN_READ, false},
        {"large and writable", true, ACC_OPEN_DEFAULT, true},
    };
    const std::string stg = m_name + ".STG";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is enlarged while no store has it open in this pass, and only in the compound
        // form, as plain files have no NAME.STG to enlarge.
        if (GetParam() == ClBaseForm::kCompoundFile && c.bloated)
            datedtest::Bloat(std::string(datedtest::kFolder) + stg);
        ASSERT_TRUE(Open(new DB_PORTFOLIO, c.mode));
        const size_t before = FileBytes(stg).size();
        // Clearing the log here means that a rename found afterwards can only come from Close.
        m_env.ClearLog();
        Close();
        if (GetParam() == ClBaseForm::kPlainFiles) {
            // Nothing to compact: no compound file appears.
            EXPECT_EQ(FileBytes(stg), "");
            EXPECT_EQ(FileBytes("Portfol.stg"), "");
            continue;
        }
        // Compaction is recognised by a file being renamed onto NAME.STG, so a close that merely
        // rewrites the file in place does not count.
        EXPECT_EQ(RenamedOnto(stg), c.compacted);
        if (c.compacted) {
            EXPECT_LT(FileBytes(stg).size(), before / 2);
        }
        if (c.bloated && !c.compacted) {
            // The read-only row must still be over 2,000,000 bytes, which also proves that the
            // enlarging worked and the row was a fair test.
            EXPECT_GT(FileBytes(stg).size(), 2000000u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PortfolioTest,
                         ::testing::Values(ClBaseForm::kPlainFiles, ClBaseForm::kCompoundFile), datedtest::FormName);

}  // namespace
