// The name vocabularies read from NAME.DBV of an open database: lists in
// reverse file order with field values copied from the dictionary, name
// lookup with letter case where the later of two equal names wins, empty
// chains, and a field or record type missing from the dictionary reported
// with the class codes while the entries read so far stay in the list.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dictionaryfield.h"
#include "recdb/dictionarynames.h"
#include "recdb/dictionaryvoc.h"
#include "recdb/tests/dbopenkit.h"

namespace {

using containertest::Kind;
using containertest::ReadHostFile;
using containertest::TempFolder;
using containertest::WriteHostFile;

class RecordingSink : public DbvErrorSink {
public:
    void Report(int code) override { m_codes.push_back(code); }
    bool HasErrors() const override { return !m_codes.empty(); }
    std::vector<int> m_codes;
};

std::vector<std::string> Names(const DBV_VOC_LIST& list)
{
    std::vector<std::string> names;
    for (const DB_HNDL* h = list.m_first.get(); h; h = h->m_next.get())
        names.push_back(h->m_name);
    return names;
}

class NameVocabulary : public ::testing::Test {
protected:
    // Makes the base, lets edit change its NAME.DBV bytes, opens it.
    void OpenLibrary(void (*edit)(std::vector<uint8_t>* dbv) = nullptr, const char* schema = "library")
    {
        ASSERT_EQ(dbtest::MakeBase(schema, m_folder.Path(), Kind::kPlain), "");
        if (edit) {
            std::vector<uint8_t> dbv = ReadHostFile(m_folder.Path() + "DB.DBV");
            edit(&dbv);
            WriteHostFile(m_folder.Path() + "DB.DBV", dbv);
        }
        ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenRead, 0), nullptr) << _db_error;
        m_closer.Add(_db_current);
    }

    TempFolder m_folder;
    dbtest::DbCloser m_closer;
    RecordingSink m_errors;
};

TEST_F(NameVocabulary, RecordTypesInReverseOrderWithTheirFields)
{
    OpenLibrary();
    DBV_VOC_LIST types;
    ASSERT_TRUE(DbvReadRecordVoc(&types, &m_errors));
    EXPECT_TRUE(m_errors.m_codes.empty());
    EXPECT_EQ(types.m_database, _db_current);
    EXPECT_EQ(types.m_count, 3);
    EXPECT_EQ(Names(types), (std::vector<std::string>{"BOOK", "SHELF", "SYSTEM"}));
    const DB_HNDL* book = DbvFindName(types, "BOOK");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->m_number, 2);
    ASSERT_NE(book->m_fields, nullptr);
    EXPECT_EQ(book->m_fields->m_count, 5);
    EXPECT_EQ(book->m_fields->m_first->m_name, std::string("shelf"));  // the last field comes first
    const DB_FIELD_HNDL* title = DbvFindField(*book->m_fields, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_number, 1);
    EXPECT_EQ(title->m_maxLength, 80u);
    EXPECT_EQ(title->m_type, kDbTypeString);
    EXPECT_EQ(title->m_flags, kDbFieldFixed | kDbFieldKey | kDbFieldVariable);
    EXPECT_EQ(DbvFindName(types, "book"), nullptr);  // letter case counts
    EXPECT_EQ(DbvFindField(*book->m_fields, "nosuch"), nullptr);
}

TEST_F(NameVocabulary, IndexAndLinkChains)
{
    OpenLibrary();
    DBV_VOC_LIST indexes, links;
    ASSERT_TRUE(DbvReadIndexVoc(&indexes, &m_errors));
    ASSERT_TRUE(DbvReadLinkVoc(&links, &m_errors));
    EXPECT_EQ(Names(indexes), std::vector<std::string>{"BY_TITLE"});
    EXPECT_EQ(Names(links), std::vector<std::string>{"ON_SHELF"});
    EXPECT_EQ(DbvFindName(links, "ON_SHELF")->m_number, 0);
    EXPECT_TRUE(m_errors.m_codes.empty());
}

TEST_F(NameVocabulary, EmptyChainsGiveEmptyLists)
{
    OpenLibrary(nullptr, "minimal");
    DBV_VOC_LIST indexes, links;
    EXPECT_TRUE(DbvReadIndexVoc(&indexes, &m_errors));
    EXPECT_TRUE(DbvReadLinkVoc(&links, &m_errors));
    EXPECT_EQ(indexes.m_count, 0);
    EXPECT_EQ(links.m_first, nullptr);
}

TEST_F(NameVocabulary, TheLaterOfTwoEqualNamesIsFound)
{
    // SYSTEM (type 0) renamed BOOK: the file's later BOOK (type 2) wins.
    OpenLibrary([](std::vector<uint8_t>* dbv) {
        std::memset(dbv->data() + 8 + 2, 0, kDbvNameSize);
        std::memcpy(dbv->data() + 8 + 2, "BOOK", 4);
    });
    DBV_VOC_LIST types;
    ASSERT_TRUE(DbvReadRecordVoc(&types, &m_errors));
    EXPECT_EQ(DbvFindName(types, "BOOK")->m_number, 2);
}

TEST_F(NameVocabulary, FieldOutsideTheDictionaryIsReportedAndStops)
{
    // The first field entry of SHELF (the second record type) names field 200.
    OpenLibrary([](std::vector<uint8_t>* dbv) {
        const uint32_t shelf = DbvEntry{dbv->data() + 8}.Next();
        LeStore16(dbv->data() + shelf + kDbvEntrySize, 200);
    });
    DBV_VOC_LIST types;
    EXPECT_FALSE(DbvReadRecordVoc(&types, &m_errors));
    EXPECT_EQ(m_errors.m_codes, (std::vector<int>{kDbvErrFieldMissing, kDbvErrRecordType, kDbvErrTypeVoc}));
    // SYSTEM and SHELF were read; BOOK was not.
    EXPECT_EQ(Names(types), (std::vector<std::string>{"SHELF", "SYSTEM"}));
    EXPECT_EQ(types.m_first->m_fields->m_count, 6);
}

TEST_F(NameVocabulary, RecordTypeOutsideTheDictionaryIsReported)
{
    OpenLibrary([](std::vector<uint8_t>* dbv) { LeStore16(dbv->data() + 8, 9); });
    DBV_VOC_LIST types;
    EXPECT_FALSE(DbvReadRecordVoc(&types, &m_errors));
    EXPECT_EQ(m_errors.m_codes, (std::vector<int>{kDbvErrRecordType, kDbvErrTypeVoc}));
    EXPECT_EQ(types.m_count, 1);
}

TEST_F(NameVocabulary, ChainReadersStopOnAnEarlierError)
{
    OpenLibrary();
    m_errors.Report(1);
    DBV_VOC_LIST links;
    EXPECT_FALSE(DbvReadLinkVoc(&links, &m_errors));
    EXPECT_EQ(m_errors.m_codes.back(), kDbvErrChain);
    EXPECT_EQ(links.m_count, 1);  // the entry read stays in the list
}

}  // namespace
