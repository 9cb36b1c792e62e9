// The query-history store over its schema in plain files and NAME.STG:
// saved parameters up to the field's length and refused beyond it, and
// unnamed folders known, listed and sorted by their bracketed local date.
// Each store ends with the checker's verdict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/dbsearch.h"
#include "engine/tests/datedstorekit.h"
#include "engine/tests/storekit.h"

namespace {

using datedtest::DatedStoreTest;
using datedtest::kEnvStart;
using datedtest::LocalDate;
using enginetest::ChainCodes;

// The code left on the chain when the parameters do not fit the field.
constexpr uint16_t kFldrParamTooLong = 7052;
// The schema's "Param" length.
constexpr uint32_t kParamMax = 3600;

// Every test starts with a new, empty query store that is already open; the test parameter chooses
// between plain files and the compound file.
class SearchTest : public DatedStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, since Make and Open work on what it prepares.
        DatedStoreTest::SetUp();
        Make("search", "Search");
        ASSERT_TRUE(Open(new DB_SEARCH, ACC_OPEN_DEFAULT)) << testing::PrintToString(ChainCodes());
    }
    // The unchecked cast holds because each Open in these tests is given a DB_SEARCH.
    DB_SEARCH* Store() const { return static_cast<DB_SEARCH*>(m_store); }
    // An unnamed query folder dated at a local time.
    uint32_t Unnamed(uint32_t date)
    {
        // CreateFolder alone neither puts the folder under the root nor gives it the wanted date:
        // it is stamped with the current clock. Hence the attaching and the date written over that
        // stamp.
        const uint32_t folder = m_store->CreateFolder("", EMPTY_BOOK_ID);
        EXPECT_NE(folder, 0u) << testing::PrintToString(ChainCodes());
        EXPECT_TRUE(m_store->AttachSubFolder(m_root, folder));
        EXPECT_TRUE(Store()->GetPortfolioDb()->WriteFolderDate(folder, date));
        return folder;
    }
    std::string Params(uint32_t folder)
    {
        uint32_t length = 0;
        const void* data = m_store->GetUserData(folder, &length);
        EXPECT_NE(data, nullptr) << testing::PrintToString(ChainCodes());
        // The text is built from the returned length, so zero bytes inside the parameters are
        // kept. A null pointer has already been recorded as a failure and becomes an empty text.
        return data ? std::string(static_cast<const char*>(data), length) : std::string();
    }
};

TEST_P(SearchTest, NamesItsFilesAndTitlesItsRootAndOpensForEditing)
{
    EXPECT_STREQ(m_store->GetDbName(), "Search");
    EXPECT_STREQ(m_store->GetTitle(), "История запросов");
    EXPECT_TRUE(m_store->IsDbOpen(datedtest::kFolder, ACC_OPEN_EDIT));
    EXPECT_TRUE(m_store->IsDateActual());
}

TEST_P(SearchTest, ParametersUpToTheFieldsLengthAreKeptAndLongerOnesRefused)
{
    const uint32_t folder = Folder("Запрос", m_root);
    // A folder without parameters gives a non-null pointer with length 0 and no error.
    EXPECT_EQ(Params(folder), "");
    EXPECT_TRUE(ChainCodes().empty()) << testing::PrintToString(ChainCodes());
    const std::string first(100, '\x01');
    ASSERT_TRUE(m_store->SetUserData(folder, first.data(), static_cast<uint32_t>(first.size())));
    EXPECT_EQ(Params(folder), first);

    // The bytes i * 7 + 3 run through all 256 values, zero included (i = 219 gives 1536, which is
    // 6 * 256), so a copy that stops at a zero or drops high bytes would be noticed.
    std::string full(kParamMax, 0);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<char>(i * 7 + 3);
    ASSERT_TRUE(m_store->SetUserData(folder, full.data(), kParamMax)) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(Params(folder), full);

    // One byte over the limit, 3601, is refused whole and not cut: the 3600 bytes stored before
    // are read back unchanged afterwards.
    const std::string longer(kParamMax + 1, 'x');
    EXPECT_FALSE(m_store->SetUserData(folder, longer.data(), kParamMax + 1));
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{kFldrParamTooLong});
    CleareError();
    EXPECT_EQ(Params(folder), full);
}

TEST_P(SearchTest, ParametersSurviveReopening)
{
    const uint32_t folder = Folder("Запрос", m_root);
    // The length 9 is given explicitly because the text starts with a zero byte and would
    // otherwise be taken as empty. It counts the two zeros, 0xFF and six letters.
    const std::string params("\0\xFFparams\0", 9);
    ASSERT_TRUE(m_store->SetUserData(folder, params.data(), static_cast<uint32_t>(params.size())));
    ASSERT_EQ(m_store->DbFlush(), 1);
    ASSERT_TRUE(Open(new DB_SEARCH, ACC_OPEN_READ));
    // The folder is looked up by name in the new store, so the test does not depend on the old
    // handle.
    EXPECT_EQ(Params(m_store->FindFolderByName("Запрос", true)), params);
}

TEST_P(SearchTest, UnnamedFolderIsKnownByItsBracketedDate)
{
    const uint32_t named = Folder("Налоги", m_root);
    const uint32_t unnamed = Unnamed(LocalDate(2002, 1, 5, 9, 30));
    const struct {
        uint32_t folder;
        const char* name;
    } cases[] = {{unnamed, "<05/01/2002 09:30>"}, {named, "Налоги"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(m_store->GetFolderName(c.folder), c.name);
        EXPECT_STREQ(m_store->GetFldrText(c.folder, 1), c.name);
    }
    // Column 2 is the date without brackets; column 1, checked above, is the same text as the
    // folder's name.
    EXPECT_STREQ(m_store->GetFldrText(unnamed, 2), "05/01/2002 09:30");
    EXPECT_TRUE(ChainCodes().empty());
}

TEST_P(SearchTest, FolderMadeUnderTheClockCarriesItsTime)
{
    m_env.AdvanceMillis(30 * 60 * 1000);
    const uint32_t folder = m_store->CreateFolder("", EMPTY_BOOK_ID);
    ASSERT_NE(folder, 0u);
    // Half an hour is 1800 seconds. The folder is never attached or dated by the test, so the date
    // can only come from its creation.
    EXPECT_EQ(m_store->GetFolderDate(folder), kEnvStart + 1800);
    EXPECT_STREQ(m_store->GetFolderName(folder), "<01/01/2020 03:30>");
}

TEST_P(SearchTest, UnnamedFoldersSortByTheirText)
{
    // By name the bracketed dates compare as texts: day first, then month.
    const uint32_t march = Unnamed(LocalDate(2002, 3, 1, 8, 0));
    const uint32_t january = Unnamed(LocalDate(2002, 1, 5, 9, 30));
    const uint32_t named = Folder("Архив", m_root);
    DBA_ARRAY folders;
    // The folders go in as the exact reverse of the expected order, so a sort that does nothing
    // would fail.
    for (uint32_t folder : {named, january, march})
        folders.Add(folder);
    EXPECT_TRUE(m_store->SortFolders(&folders, 1));
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < folders.GetSize(); ++i)
        names.push_back(m_store->GetFolderName(folders[i]));
    // March stands before January because "01" is less than "05", and both precede the named
    // folder because "<" sorts before the Cyrillic letters.
    EXPECT_EQ(names, (std::vector<std::string>{"<01/03/2002 08:00>", "<05/01/2002 09:30>", "Архив"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, SearchTest, ::testing::Values(ClBaseForm::kPlainFiles, ClBaseForm::kCompoundFile),
                         datedtest::FormName);

}  // namespace
