// Folder store records and indexes: ids and order numbers handed out, the
// largest id kept in "Reserved", names normalised on write and lookup, in
// every container (the cabinet form read only); the optional "Order" pair
// and "FolderField"; short stored ids; the folder cursor; and the codes a
// dictionary missing one object fails with. Every store ends with the
// checker on its closed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/tests/allockit.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/refbookidkit.h"
#include "engine/tests/refbookkit.h"
#include "engine/tests/storekit.h"
#include "recdb/dba.h"
#include "tools/cabform.h"

namespace {

using enginetest::ChainCodes;
using foldertest::DropLine;
using foldertest::EditedSchema;
using foldertest::FolderStoreTest;

using enginetest::Id;

std::vector<uint8_t> Key(const REF_BOOK_ID& id)
{
    std::vector<uint8_t> key(6);
    id.GetBuff(key.data());
    return key;
}

using refbooktest::Container;

class FolderContainers : public FolderStoreTest, public ::testing::WithParamInterface<Container> {
protected:
    // A "refbook" store in the parameter's container (a cabinet is packed
    // from plain files on Reopen) opened for editing.
    void MakeAndOpen()
    {
        MakeText(SchemaText("refbook"),
                 GetParam() == Container::kStg ? ClBaseForm::kCompoundFile : ClBaseForm::kPlainFiles);
        ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    }
    // Flushes, closes and opens the store again read only.
    void Reopen()
    {
        ASSERT_EQ(Db()->DbFlush(), 1);
        Close();
        std::string folder = Path();
        if (GetParam() == Container::kCabinet) {
            std::string error;
            ASSERT_TRUE(ClPackCabinet(Path(), "REFBOOK", m_packed.Path(), &error)) << error;
            folder = m_packed.Path();
        }
        ASSERT_TRUE(Open(ACC_OPEN_READ, folder)) << testing::PrintToString(ChainCodes());
    }
    void TearDown() override
    {
        Close();  // the checker reads the packed files before they go
        FolderStoreTest::TearDown();
    }

    containertest::TempFolder m_packed;
};

TEST_P(FolderContainers, IdsOrdersAndNamesSurviveReopening)
{
    MakeAndOpen();
    const uint32_t root = Root();
    EXPECT_EQ(Reserved(), std::vector<uint8_t>{}) << "the root's id is never kept";
    std::vector<uint32_t> folders;
    for (const char* name : {"one", "two", "  ab   cd "})
        folders.push_back(Folder(name, root));
    EXPECT_EQ(Reserved(), Key(Id(0, 3)));
    EXPECT_EQ(SystemOrder(), 4u);
    // Attaching a sub-folder again changes nothing.
    EXPECT_TRUE(m_parent.AttachSubFolder(root, folders[0]));
    Reopen();
    EXPECT_EQ(Db()->FindFolderById(ROOT_BOOK_ID), root);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Db()->FindFolderById(Id(0, i + 1)), folders[i]);
        EXPECT_EQ(Db()->GetFolderId(folders[i]), Id(0, i + 1));
        EXPECT_EQ(Db()->GetFolderRecord()->GetOrder(folders[i]), i + 2);
    }
    EXPECT_EQ(Db()->GetFolderRecord()->GetOrder(root), 1u);
    EXPECT_STREQ(Db()->GetFolderRecord()->GetName(folders[2]), "ab cd");
    EXPECT_EQ(Db()->FindFolderByName("ab cd", true), folders[2]);
    EXPECT_EQ(Db()->FindFolderByName("  ab   cd ", true), folders[2]);
    EXPECT_EQ(Db()->FindFolderByName("ab  c", false), folders[2]) << "the first name at or after it";
    EXPECT_EQ(Db()->FindFolderByName("ab c", true), 0u);
    ASSERT_TRUE(m_parent.Open(root));
    EXPECT_EQ(m_parent.FindSubFolder(" ab cd"), folders[2]);
    EXPECT_EQ(Db()->GetFolderRecord()->GetNumSubFolder(), 0u) << "the store's record is not the cursor's";
    EXPECT_TRUE(Db()->GetFolderRecord()->SetDba(root) == 0);
    EXPECT_EQ(Db()->GetFolderRecord()->GetNumSubFolder(), 3u);
    EXPECT_EQ(Reserved(), Key(Id(0, 3)));
    EXPECT_EQ(SystemOrder(), 4u);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
    // Open for reading, a folder cannot be deleted, and that is said.
    EXPECT_EQ(Db()->GetFolderRecord()->Delete(folders[1]), -1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2672});
    CleareError();
    EXPECT_EQ(Db()->FindFolderById(Id(0, 2)), folders[1]);
}

TEST_P(FolderContainers, ExplicitIdsAndOrdersRaiseWhatComesNext)
{
    MakeAndOpen();
    const uint32_t root = Root();
    Folder("a", root);
    const uint32_t ten = Folder("ten", root, Id(0, 10));
    EXPECT_EQ(Reserved(), Key(Id(0, 10)));
    EXPECT_EQ(Db()->NewFolderId(), Id(0, 11));
    Folder("lower", root, Id(0, 5));
    EXPECT_EQ(Reserved(), Key(Id(0, 10))) << "a smaller id leaves the largest";

    FOLDER_RECORD* record = Db()->GetFolderRecord();
    EXPECT_EQ(record->SetOrder(ten, 100), 100u);
    EXPECT_EQ(SystemOrder(), 100u);
    const uint32_t next = Folder("next", root);
    EXPECT_EQ(record->GetOrder(next), 101u);
    EXPECT_EQ(record->SetOrder(next, 7), 7u) << "a smaller number is set, the system's kept";
    EXPECT_EQ(SystemOrder(), 101u);
    EXPECT_EQ(record->SetOrder(ten, 0), 102u) << "0 hands out the next number";
    EXPECT_STREQ(record->GetName(ten), "ten") << "setting an order keeps the name";

    // A taken id is refused and nothing is written.
    EXPECT_EQ(Db()->CreateFolderRecord("again", Id(0, 10)), 0u);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{7352});
    CleareError();
    EXPECT_EQ(Db()->FindFolderByName("again", true), 0u);

    Reopen();
    record = Db()->GetFolderRecord();
    EXPECT_EQ(Reserved(), Key(Id(0, 11))) << "\"next\" took (0, 11)";
    EXPECT_EQ(Db()->FindFolderById(Id(0, 11)), Db()->FindFolderByName("next", true));
    EXPECT_EQ(SystemOrder(), 102u);
    EXPECT_EQ(Db()->NewFolderId(), Id(0, 12));
    EXPECT_EQ(record->GetOrder(Db()->FindFolderByName("ten", true)), 102u);
    EXPECT_EQ(record->GetOrder(Db()->FindFolderByName("next", true)), 7u);
    EXPECT_EQ(Db()->FindFolderById(Id(0, 5)), Db()->FindFolderByName("lower", true));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
}

INSTANTIATE_TEST_SUITE_P(AllContainers, FolderContainers,
                         ::testing::Values(Container::kPlain, Container::kStg, Container::kCabinet),
                         [](const auto& info) {
                             return info.param == Container::kPlain ? "plain"
                                    : info.param == Container::kStg ? "stg"
                                                                    : "cabinet";
                         });

TEST_F(FolderStoreTest, WithoutTheOrderPairEveryOrderIsZero)
{
    const std::string refbook = SchemaText("refbook");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"neither", SchemaText("folderbare")},
        {"no SYSTEM Order", DropLine(refbook, "  field Order u32", 0)},
        {"no Folder Order", DropLine(refbook, "  field Order u32", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeText(c.text);
        ASSERT_TRUE(Open(ACC_OPEN_EDIT)) << testing::PrintToString(ChainCodes());
        EXPECT_FALSE(Db()->IsOrderActual());
        const uint32_t root = Root();
        const uint32_t a = Folder("a", root);
        FOLDER_RECORD* record = Db()->GetFolderRecord();
        EXPECT_EQ(record->GetOrder(a), 0u);
        EXPECT_EQ(record->SetOrder(a, 12), 0u);
        EXPECT_EQ(record->GetOrder(root), 0u);
        EXPECT_EQ(Db()->GetFolderId(a), Id(0, 1));
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
        EXPECT_EQ(Db()->DbFlush(), 1);
        Close();
    }
}

// With names unique in the store's name index, a second folder named "a"
// is refused by the index after its record was made: the record goes
// again, so no folder stays that no index knows.
TEST_F(FolderStoreTest, AFolderTheNameIndexRefusesIsNotLeftBehind)
{
    MakeText(EditedSchema("refbook", "key SysFolder2Name file 1 parts FolderName",
                          "key SysFolder2Name file 1 unique parts FolderName"));
    ASSERT_TRUE(Open(ACC_OPEN_EDIT)) << testing::PrintToString(ChainCodes());
    const uint32_t root = Root();
    const uint32_t a = Folder("a", root);
    const REF_BOOK_ID next = Db()->NewFolderId();
    EXPECT_EQ(Db()->CreateFolderRecord("a", next), 0u);
    EXPECT_NE(ERRORS::GetLastErrors(), nullptr);
    CleareError();
    // No slot of the folders' page holds a record with the refused id.
    for (uint32_t slot = 0; slot <= kDbaMaxSlot; ++slot) {
        EXPECT_NE(Db()->GetFolderId(DbaMake(DbaPage(a), slot)), next) << "slot " << slot;
        CleareError();
    }
    EXPECT_EQ(Db()->NewFolderId(), next) << "the id was not handed out";
    // The store goes on.
    const uint32_t b = Folder("b", root);
    EXPECT_EQ(Db()->GetFolderId(b), next);
    EXPECT_EQ(Db()->FindFolderByName("a", true), a);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(Db()->DbFlush(), 1);
}

TEST_F(FolderStoreTest, ADocumentRecordThatCannotBeMadeFailsTheOpen)
{
    Make();
    alloctest::FailNextNothrowNew(sizeof(DOC_RECORD));
    EXPECT_FALSE(Open(ACC_OPEN_EDIT));
    EXPECT_FALSE(alloctest::DisarmNothrowFailure()) << "the record was asked for";
    const std::vector<uint16_t> codes = ChainCodes();
    const std::vector<uint16_t> open = {7101, 4001, 4210, 7300};
    EXPECT_NE(std::search(codes.begin(), codes.end(), open.begin(), open.end()), codes.end())
        << testing::PrintToString(codes);
    CleareError();
    // Nothing of the failure stays: the same store opens.
    EXPECT_TRUE(Open(ACC_OPEN_EDIT)) << testing::PrintToString(ChainCodes());
}

// Stored ids shorter than the key form: "Reserved" of 0 to 5 bytes reads
// as no id, so new ids come from the largest whole key of the id index; a
// Folder record's short "FolderID" reads as the empty id without an error
// (the address still holds a folder) and its key is stepped over.
TEST_F(FolderStoreTest, ShortStoredIdsReadAsTheEmptyId)
{
    std::string text = SchemaText("refbook");
    const std::string fixed = "field FolderID bytes 6\n";
    text.replace(text.find(fixed), fixed.size(), "field FolderID bytes 6 var\n");
    const uint8_t three[] = {0, 0, 0, 0, 0, 3};
    for (unsigned int length = 0; length < 6; ++length) {
        SCOPED_TRACE(length);
        MakeText(text);
        ASSERT_TRUE(Open(ACC_OPEN_EDIT));
        const uint32_t root = Root();
        Folder("one", root);
        Folder("two", root);
        const uint32_t third = Folder("three", root);
        FOLDER_RECORD* record = Db()->GetFolderRecord();
        ASSERT_EQ(record->SetDba(third), 0);
        record->m_folderId.AssignField(three, length);
        ASSERT_EQ(record->WriteRecord(0), 0) << testing::PrintToString(ChainCodes());
        ASSERT_NE(Db()->GetFolderSystemRecord()->m_reserved.AssignField(three, length), nullptr);

        EXPECT_EQ(Reserved().size(), length);
        EXPECT_EQ(Db()->GetFolderSystemRecord()->GetReservedId(), EMPTY_BOOK_ID);
        EXPECT_EQ(Db()->GetFolderId(third), EMPTY_BOOK_ID);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << "a short id is no failure";
        EXPECT_EQ(Db()->NewFolderId(), Id(0, 3)) << "the largest whole key is (0, 2)";
        const uint32_t again = Folder("three again", root);
        EXPECT_EQ(Db()->GetFolderId(again), Id(0, 3));
        EXPECT_EQ(Reserved(), Key(Id(0, 3)));
        EXPECT_EQ(Db()->DbFlush(), 1);
        Close();
    }
}

// Only a compound file can drop changes: folders, ids and order numbers
// handed out since the flush go with the undo.
TEST_F(FolderStoreTest, UndoDropsWhatCameAfterTheFlush)
{
    MakeText(SchemaText("refbook"), ClBaseForm::kCompoundFile);
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    const uint32_t root = Root();
    const uint32_t a = Folder("a", root);
    ASSERT_EQ(Db()->DbFlush(), 1);
    Folder("b", root);
    EXPECT_EQ(SystemOrder(), 3u);
    m_parent.Close();
    EXPECT_TRUE(Db()->DbUndo());
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(Db()->FindFolderByName("b", true), 0u);
    EXPECT_EQ(Db()->FindFolderByName("a", true), a);
    EXPECT_EQ(Reserved(), Key(Id(0, 1)));
    EXPECT_EQ(SystemOrder(), 2u);
    EXPECT_EQ(Db()->NewFolderId(), Id(0, 2));
    const uint32_t c = Folder("c", root);
    EXPECT_EQ(Db()->GetFolderRecord()->GetOrder(c), 3u);
    std::unique_ptr<DBA_ARRAY> subs(m_parent.GetAllSubFolder(root, nullptr));
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->GetSize(), 2);
    EXPECT_EQ(Db()->DbFlush(), 1);
}

TEST_F(FolderStoreTest, TitleRenameAndEmptiness)
{
    Make();
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    EXPECT_TRUE(Db()->IsStoreEmpty());
    EXPECT_STREQ(Db()->GetTitle(), "");
    EXPECT_TRUE(Db()->SetTitle("Рубрикатор"));
    EXPECT_FALSE(Db()->SetTitle("Рубрикатор")) << "the same title is not written";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{7302});
    CleareError();
    const uint32_t root = Folder(Db()->GetTitle(), 0, ROOT_BOOK_ID);
    EXPECT_FALSE(Db()->IsStoreEmpty());
    EXPECT_EQ(Db()->FindFolderByName("Рубрикатор", true), root);

    const uint32_t a = Folder("a", root);
    EXPECT_EQ(Db()->RenameFolder(a, "  new   name "), 1);
    FOLDER_RECORD* record = Db()->GetFolderRecord();
    EXPECT_STREQ(record->GetName(a), "new name");
    EXPECT_EQ(Db()->FindFolderByName("new name", true), a);
    EXPECT_EQ(Db()->FindFolderByName("a", true), 0u);
    ASSERT_TRUE(m_parent.Open(root));
    EXPECT_EQ(m_parent.FindSubFolder("new name"), a) << "the parent's index follows the rename";
    EXPECT_EQ(Db()->GetFolderId(a), Id(0, 1)) << "the id stays";
    EXPECT_TRUE(Db()->CompareFolderId(a, Id(0, 1)));

    bool failed = true;
    EXPECT_EQ(record->CompareName(a, " NEW  name", true, &failed), 0);
    EXPECT_FALSE(failed);
    EXPECT_GT(record->CompareName(a, "NEW name", false, &failed), 0) << "byte order: 'n' after 'N'";

    // An address that holds no folder (an empty slot of the folders' page):
    // its id is empty and the read's failure is left.
    const uint32_t none = DbaMake(DbaPage(a), kDbaMaxSlot);
    EXPECT_EQ(Db()->GetFolderId(none), EMPTY_BOOK_ID);
    EXPECT_NE(ERRORS::GetLastErrors(), nullptr);
    CleareError();
    EXPECT_EQ(Db()->RenameFolder(none, "x"), 0);
    EXPECT_EQ(ChainCodes().back(), 7301);
    CleareError();

    // A deleted folder leaves both system indexes (the checker sees the rest).
    const uint32_t z = Folder("z", 0);
    EXPECT_EQ(record->Delete(z), 0);
    EXPECT_EQ(Db()->FindFolderByName("z", true), 0u);
    EXPECT_EQ(Db()->FindFolderById(Id(0, 2)), 0u);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(Db()->DbFlush(), 1);
}

}  // namespace
