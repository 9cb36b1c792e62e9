// The store base over a maker-made store: reference counting and the
// final release, the shared full-name string, free field ids (and the
// refusal when no sub-position is left), deletion by document and by
// field (and its failure, recorded in the document group), the walk over
// all documents both ways, the writable test that empties the chain,
// open tests, saving and reusing the open parameters, and lookups by id
// and address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"

namespace {

using enginetest::ChainCodes;
using enginetest::ClTestStore;
using enginetest::StoreTest;

using StoreBaseTest = StoreTest;

const std::vector<ClDocId> kDocument7 = {{6, 0x00050000}, {7, 0x00020005}, {7, 0x0002FFFF}, {7, 0x00030000},
                                         {8, 0}};

TEST_F(StoreBaseTest, ReleaseClosesAnOpenStoreBeforeDeletingIt)
{
    Make();
    for (bool open : {true, false}) {
        ClTestStore::s_finalReleases = 0;
        ClTestStore* store = new ClTestStore("RefBook", 8);
        if (open) {
            ASSERT_TRUE(store->_OpenDb(Folder().c_str(), ACC_OPEN_READ, 0));
        }
        EXPECT_EQ(store->AddRef(), 1);  // the count before
        EXPECT_EQ(store->Release(), 1);
        EXPECT_EQ(ClTestStore::s_finalReleases, 0);
        EXPECT_EQ(store->Release(), 0);
        EXPECT_EQ(ClTestStore::s_finalReleases, 1);
        EXPECT_EQ(ClTestStore::s_openAtFinalRelease, open);
    }
}

TEST_F(StoreBaseTest, FullNameSharesOneString)
{
    ClTestStore* a = new ClTestStore("Attrib", 4);
    ClTestStore* b = new ClTestStore("RefBook", 8);
    a->SetDbPath("C:\\base");
    b->SetDbPath("C:\\base\\");
    const char* first = a->GetFullDBName("Docid.dat");
    EXPECT_STREQ(first, "C:\\base\\Docid.dat");
    const char* second = b->GetFullDBName("Docid.dat");
    EXPECT_EQ(second, first);
    EXPECT_STREQ(b->GetFullDBName(nullptr), "C:\\base\\RefBook");
    EXPECT_STREQ(first, "C:\\base\\RefBook");  // the earlier answer now holds the later text
    a->Release();
    b->Release();
}

struct UniqueCase {
    const char* name;
    ClDocId id;
    uint32_t result;
    std::vector<uint16_t> chain;
};

TEST_F(StoreBaseTest, NewUniqueFieldIds)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add(kDocument7);
    const UniqueCase cases[] = {
        {"a field without records", {7, 0x00040000}, 0x0004FFFF, {}},
        {"another document's field", {8, 0x00020000}, 0x0002FFFF, {}},
        {"below the smallest sub-position", {7, 0x00020123}, 0x00020004, {}},
        // Sub-position 0 leaves nothing below: refused, never all ones silently.
        {"nothing left below 0", {7, 0x00030000}, 0xFFFFFFFF, {4217}},
    };
    for (const UniqueCase& c : cases) {
        EXPECT_EQ(m_store->GetNewUniqueField(c.id), c.result) << c.name;
        EXPECT_EQ(ChainCodes(), c.chain) << c.name;
        CleareError();
    }
}

struct DeleteCase {
    const char* name;
    ClDocId id;
    std::vector<ClDocId> left;
};

TEST_F(StoreBaseTest, DeletingByDocumentAndByField)
{
    const DeleteCase cases[] = {
        {"every part of a document", {7, 0}, {{6, 0x00050000}, {8, 0}}},
        {"every record of one field", {7, 0x00020007}, {{6, 0x00050000}, {7, 0x00030000}, {8, 0}}},
        {"a document without records", {9, 0}, kDocument7},
        {"a field without records", {7, 0x00040000}, kDocument7},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        Open(ACC_OPEN_EDIT);
        Add(kDocument7);
        EXPECT_TRUE(m_store->DeleteDoc(c.id));
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
        EXPECT_EQ(Ids(), c.left);
        EXPECT_EQ(Db()->GetNumberFields(), c.left.size());
        EXPECT_EQ(m_store->DbFlush(), 1);
    }
}

// A deletion that fails is recorded as 8064 in the document group: here
// the search for the records fails, as every search does while an error
// is pending.
TEST_F(StoreBaseTest, AFailedDeletionIsRecordedInTheDocumentGroup)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add(kDocument7);
    SetError(1, 1, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_FALSE(m_store->DeleteDoc(ClDocId(7, 0)));
    ASSERT_NE(ERRORS::GetLastErrors(), nullptr);
    EXPECT_EQ(ERRORS::GetLastErrors()->m_code, 8064);
    EXPECT_EQ(ERRORS::GetLastErrors()->m_module, 4000);
    EXPECT_EQ(ERRORS::GetLastErrors()->get_mess(), nullptr);
    CleareError();
    EXPECT_EQ(Ids(), kDocument7);
    EXPECT_EQ(m_store->DbFlush(), 1);
}

// A read-only store deletes nothing: the deletion fails, recorded in the
// document group, and the records and their count stay.
TEST_F(StoreBaseTest, DeletingFromAReadOnlyStoreFails)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add(kDocument7);
    ASSERT_EQ(m_store->DbFlush(), 1);
    Open(ACC_OPEN_READ);
    EXPECT_FALSE(m_store->DeleteDoc(ClDocId(7, 0)));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4005, 8064}));
    ASSERT_NE(ERRORS::GetLastErrors(), nullptr);
    EXPECT_EQ(ERRORS::GetLastErrors()->m_module, 4000);
    CleareError();
    EXPECT_EQ(Ids(), kDocument7);
    EXPECT_EQ(Db()->GetNumberFields(), kDocument7.size());
}

TEST_F(StoreBaseTest, WalkingAllDocumentsBothWays)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add(kDocument7);
    EXPECT_EQ(Ids(), kDocument7);

    std::vector<ClDocId> backward;
    m_store->SetStartEnumerateDoc(ClDocId(8, 0));
    while (m_store->EnumerateDoc(ACC_MODE_PREV))
        backward.push_back(m_store->GetDocId());
    EXPECT_EQ(backward, (std::vector<ClDocId>{{7, 0x00030000}, {7, 0x0002FFFF}, {7, 0x00020005}, {6, 0x00050000}}));

    // From a position that is no record: the next record on either side.
    m_store->SetStartEnumerateDoc(ClDocId(7, 0x00020006));
    ASSERT_EQ(m_store->EnumerateDoc(ACC_MODE_NEXT), 1);
    EXPECT_EQ(m_store->GetDocId(), ClDocId(7, 0x0002FFFF));
    m_store->SetStartEnumerateDoc(ClDocId(7, 0x00020006));
    ASSERT_EQ(m_store->EnumerateDoc(ACC_MODE_PREV), 1);
    EXPECT_EQ(m_store->GetDocId(), ClDocId(7, 0x00020005));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

    for (ACC_MODE_FLAG bad : {ACC_MODE_FIRST, ACC_MODE_LAST}) {
        EXPECT_EQ(m_store->EnumerateDoc(bad), 0);
        EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4215, 4214}));
        CleareError();
    }
}

TEST_F(StoreBaseTest, WritableOnlyWhenOpenForEditingAndTheChainEmptied)
{
    Make();
    ClTestStore* closed = new ClTestStore("RefBook", 8);
    EXPECT_FALSE(closed->IsAvailable(DB_PROPERTY_WRITE));
    closed->Release();

    Open(ACC_OPEN_READ);
    SetError(1, 1, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

    Open(ACC_OPEN_EDIT);
    EXPECT_TRUE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_FALSE(m_store->IsAvailable(static_cast<DB_PROPERTY>(1)));
    // A pending error withholds writing, and asking clears it.
    SetError(1, 1, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    EXPECT_TRUE(m_store->IsAvailable(DB_PROPERTY_WRITE));
}

TEST_F(StoreBaseTest, OpenTestsByModeAndFolder)
{
    Make();
    Open(ACC_OPEN_EDIT);
    const std::string folder = Folder();
    std::string upper = folder;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* path;
        ACC_OPEN_FLAG mode;
        bool open;
    } cases[] = {
        {nullptr, ACC_OPEN_DEFAULT, true},        {nullptr, ACC_OPEN_EDIT, true},
        {nullptr, ACC_OPEN_READ, false},          {folder.c_str(), ACC_OPEN_EDIT, true},
        {upper.c_str(), ACC_OPEN_DEFAULT, true},  {"C:\\elsewhere", ACC_OPEN_DEFAULT, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_store->IsDbOpen(c.path, c.mode), c.open) << (c.path ? c.path : "null") << " " << c.mode;
    EXPECT_TRUE(m_store->CloseDb());
    EXPECT_FALSE(m_store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
}

TEST_F(StoreBaseTest, SavedOpenParametersReopenTheStore)
{
    Make();
    Open(ACC_OPEN_EDIT);
    m_store->SaveOpenParm();
    EXPECT_EQ(m_store->GetSaveOpenFlags(), ACC_OPEN_EDIT);
    EXPECT_TRUE(m_store->CloseDb());
    m_store->SaveOpenParm();
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4302}));
    CleareError();
    ASSERT_TRUE(m_store->ReOpenDb());
    EXPECT_TRUE(m_store->IsDbOpen(Folder().c_str(), ACC_OPEN_EDIT));
    EXPECT_TRUE(m_store->FreezDb());
    ASSERT_TRUE(m_store->MeltDb(ACC_OPEN_READ, 0));
    EXPECT_TRUE(m_store->IsDbOpen(nullptr, ACC_OPEN_READ));
}

TEST_F(StoreBaseTest, RecordsByIdAndByAddress)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add(kDocument7);
    const uint32_t field3 = m_store->GetHandlDoc(ClDocId(7, 0x00030000));
    ASSERT_NE(field3, 0u);
    EXPECT_EQ(m_store->GetDocId(field3), ClDocId(7, 0x00030000));
    EXPECT_TRUE(m_store->FindArticle(ClDocId(7, 0x0002FFFF)));
    EXPECT_EQ(m_store->GetDocId(), ClDocId(7, 0x0002FFFF));
    EXPECT_FALSE(m_store->FindArticle(ClDocId(7, 0x00020000)));
    EXPECT_TRUE(m_store->CheckArticle(ClDocId(7, 0)));
    EXPECT_TRUE(m_store->CheckArticle(ClDocId(7, 0x00030000)));
    EXPECT_FALSE(m_store->CheckArticle(ClDocId(7, 0x00040000)));
    EXPECT_FALSE(m_store->CheckArticle(ClDocId(9, 0)));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

    // Not found while an error is pending: that error is cleared for the
    // search, and the miss is reported.
    EXPECT_EQ(m_store->GetHandlDoc(ClDocId(9, 0)), 0u);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

    std::unique_ptr<DBA_ARRAY> all(m_store->GetAllHandlDocs(ClDocId(7, 0), nullptr));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetSize(), 3);
    EXPECT_EQ((*all)[2], field3);
    DBA_ARRAY some;
    some.Add(1);
    EXPECT_EQ(m_store->GetAllHandlDocs(ClDocId(7, 0x00030000), &some), &some);
    EXPECT_EQ(some.GetSize(), 2);
    EXPECT_EQ(some[1], field3);

    // An address that holds no document record gives the zero id and an empty chain.
    EXPECT_EQ(m_store->GetDocId(0x7FFFFF00u), ClDocId());
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    EXPECT_EQ(m_store->DbFlush(), 1);
}

}  // namespace
