// Every store kind, made from its schema, in every container: filled
// through the store base, flushed, changed and undone, closed and
// reopened, and ended with the checker on the closed files. Plain files
// and NAME.STG are written through the engine; the cabinet form is packed
// from a filled plain-file store and read only. Closing without a flush
// keeps the record database's rule: plain files keep the changes,
// NAME.STG drops them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/refbookkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/containerkit.h"
#include "tools/cabform.h"

namespace {

using enginetest::ClTestStore;
using enginetest::StoreKind;

using refbooktest::Container;

// The result ends the test's name, where only letters, digits and underscores are allowed.
const char* ContainerName(Container c)
{
    return c == Container::kPlain ? "plain" : c == Container::kStg ? "stg" : "cabinet";
}

// The parameter pairs an index into kStoreKinds with a container. m_store holds the test's one
// reference to the store and is null while no store object is alive.
class StoreContainers : public ::testing::TestWithParam<std::tuple<size_t, Container>> {
protected:
    void SetUp() override { CleareError(); }
    void TearDown() override
    {
        // A failed ASSERT leaves the test before its Close, so the store may still be held here;
        // after Close the pointer is null and nothing is released twice.
        if (m_store)
            m_store->Release();
        CleareError();
    }
    const StoreKind& Kind() const { return enginetest::kStoreKinds[std::get<0>(GetParam())]; }
    Container Form() const { return std::get<1>(GetParam()); }
    // The folder is put in front as it stands, so it has to end with a separator; "RefNum" gives
    // the folder followed by REFNUM.DBS.
    std::string Dbs(const std::string& folder) const { return folder + ToUpper(Kind().name) + ".DBS"; }
    static std::string ToUpper(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    void Open(const std::string& folder, ACC_OPEN_FLAG mode)
    {
        m_store = new ClTestStore(Kind().name, Kind().files);
        ASSERT_TRUE(m_store->_OpenDb(folder.c_str(), mode, 0)) << testing::PrintToString(enginetest::ChainCodes());
    }
    void Close()
    {
        EXPECT_TRUE(m_store->CloseDb());
        m_store->Release();
        m_store = nullptr;
    }
    // Every document record's id, in walk order.
    std::vector<ClDocId> Walk()
    {
        std::vector<ClDocId> ids;
        m_store->SetStartEnumerateDoc(ClDocId());
        while (m_store->EnumerateDoc(ACC_MODE_NEXT))
            ids.push_back(m_store->GetDocId());
        // The loop ends on any 0 answer, so an empty error chain is what tells the end of the
        // records from a failed step.
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
        return ids;
    }
    void AddAll(const std::vector<ClDocId>& ids)
    {
        for (const ClDocId& id : ids)
            EXPECT_NE(m_store->CreateDoc(id), 0u) << id.GetArtId() << "/" << id.GetFieldId();
    }

    containertest::TempFolder m_folder;
    containertest::TempFolder m_packed;
    ClTestStore* m_store = nullptr;
};

TEST_P(StoreContainers, FilledFlushedUndoneReopenedAndSound)
{
    // The cabinet case runs as plain files until it is packed, so it takes the plain branches
    // below.
    const bool stg = Form() == Container::kStg;
    ASSERT_EQ(enginetest::MakeStore(Kind().schema, m_folder.Path(), Kind().name,
                                    stg ? ClBaseForm::kCompoundFile : ClBaseForm::kPlainFiles),
              "");
    // Listed in ascending order of document, then field, which is the order Walk is expected to
    // return. The highest document is 7, so the empty id created further down becomes 8.
    const std::vector<ClDocId> kept = {{1, 0}, {1, 0x00020005}, {1, 0x0002FFFF}, {2, 0}, {7, 0x00030000}};
    SBaseParam param{};
    param.m_projectId = 13;
    std::snprintf(param.m_projectName, sizeof param.m_projectName, "Проект");
    param.m_version = 5;
    param.m_verPrivate = 6;
    param.m_typeDb = 3;

    Open(m_folder.Path(), ACC_OPEN_EDIT);
    AddAll(kept);
    EXPECT_NE(m_store->CreateDoc(ClDocId()), 0u);  // document 8
    // Set before the flush, so the undo of a compound file leaves these values in place for the
    // comparison after reopening.
    ASSERT_TRUE(m_store->SetBaseParam(&param));
    EXPECT_EQ(m_store->DbFlush(), 1);
    AddAll({{20, 0}, {21, 0x00010000}});
    // Since the flush there are two new ids and one deletion: an undo must return to six records,
    // while keeping the changes gives 6 + 2 - 1 = 7.
    EXPECT_TRUE(m_store->DeleteDoc(ClDocId(2, 0)));
    std::vector<ClDocId> expected = kept;
    expected.push_back(ClDocId(8, 0));
    if (stg) {
        EXPECT_EQ(m_store->DbUndo(), 1);
    } else {
        // Only a compound file can drop changes: the undo fails (2612) and
        // the changes stay, to be written back on close.
        EXPECT_EQ(m_store->DbUndo(), 0);
        EXPECT_EQ(enginetest::ChainCodes(), (std::vector<uint16_t>{2612}));
        // The 2612 entry has to go before Walk, which expects an empty chain.
        CleareError();
        expected = {{1, 0}, {1, 0x00020005}, {1, 0x0002FFFF}, {7, 0x00030000}, {8, 0}, {20, 0}, {21, 0x00010000}};
    }
    EXPECT_EQ(Walk(), expected);
    Close();

    std::string folder = m_folder.Path();
    if (Form() == Container::kCabinet) {
        std::string error;
        // Packing comes after Close, because closing is what writes the unflushed changes of the
        // plain files.
        ASSERT_TRUE(ClPackCabinet(m_folder.Path(), ToUpper(Kind().name), m_packed.Path(), &error)) << error;
        folder = m_packed.Path();
    }
    Open(folder, ACC_OPEN_READ);
    EXPECT_EQ(Walk(), expected);
    SBaseParam read{};
    ASSERT_TRUE(m_store->GetBaseParam(&read));
    EXPECT_EQ(read.m_projectId, 13);
    EXPECT_STREQ(read.m_projectName, "Проект");
    // m_numberFields was left 0 in the values set above, so this is the store's own count of
    // records: 6 for the compound file, 7 for the others.
    EXPECT_EQ(read.m_numberFields, expected.size());
    EXPECT_EQ(read.m_version, 5u);
    EXPECT_EQ(read.m_typeDb, 3);
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_EQ(m_store->DbFlush(), 1);  // nothing to do on a read-only store
    Close();
    EXPECT_TRUE(checktest::BaseIsSound(Dbs(folder)));
}

TEST_P(StoreContainers, CloseWithoutFlushKeepsTheContainersRule)
{
    if (Form() == Container::kCabinet)
        GTEST_SKIP() << "a cabinet store is never written";
    const bool stg = Form() == Container::kStg;
    ASSERT_EQ(enginetest::MakeStore(Kind().schema, m_folder.Path(), Kind().name,
                                    stg ? ClBaseForm::kCompoundFile : ClBaseForm::kPlainFiles),
              "");
    Open(m_folder.Path(), ACC_OPEN_EDIT);
    AddAll({{3, 0}});
    EXPECT_EQ(m_store->DbFlush(), 1);
    // These ids come after the last flush, so what Close does with them is where the two forms
    // differ.
    AddAll({{4, 0}, {4, 0x00010000}});
    Close();
    Open(m_folder.Path(), ACC_OPEN_READ);
    if (stg)
        EXPECT_EQ(Walk(), (std::vector<ClDocId>{{3, 0}}));
    else
        EXPECT_EQ(Walk(), (std::vector<ClDocId>{{3, 0}, {4, 0}, {4, 0x00010000}}));
    Close();
    EXPECT_TRUE(checktest::BaseIsSound(Dbs(m_folder.Path())));
}

INSTANTIATE_TEST_SUITE_P(AllStores, StoreContainers,
                         ::testing::Combine(::testing::Range<size_t>(0, enginetest::kStoreKindCount),
                                            ::testing::Values(Container::kPlain, Container::kStg,
                                                              Container::kCabinet)),
                         [](const auto& info) {
                             const StoreKind& k = enginetest::kStoreKinds[std::get<0>(info.param)];
                             // The schema is part of the name because "RefBook" occurs under two
                             // schemas and test names must be unique. Nine kinds and three
                             // containers give 27 instances of each test, such as
                             // refbook_RefNum_stg.
                             return std::string(k.schema) + "_" + k.name + "_" +
                                    ContainerName(std::get<1>(info.param));
                         });

}  // namespace
