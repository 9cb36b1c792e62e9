// DB_DATA_BASE over bases made by the base maker: the open in every
// container form with its vocabularies, the failures of the open with
// their exact texts, access checks that report or stay silent, Freez's
// rollback while an error is pending, Melt keeping the open flag, the
// reference count and MM's settings that only apply before a cache exists.
#include <gtest/gtest.h>

#include "classlib/services/errchain.h"
#include "recdb/dbdatabasemm.h"
#include "recdb/dbi.h"
#include "recdb/dblblock.h"
#include "recdb/tests/dbclasskit.h"

namespace {

using classtest::ChainCodes;
using classtest::ChainEntry;
using classtest::ClassBase;
using classtest::Item;
using classtest::Kind;

// Adds nothing to ClassBase but the container form as parameter. The base does not exist until the
// body calls Make(GetParam()), so each form gets its own base in its own temporary folder.
class DatabaseForms : public ClassBase, public ::testing::WithParamInterface<Kind> {};
INSTANTIATE_TEST_SUITE_P(Containers, DatabaseForms,
                         ::testing::Values(Kind::kPlain, Kind::kStg, Kind::kCabMscf, Kind::kCabOscf),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

TEST_P(DatabaseForms, OpensReadOnlyWithItsVocabularies)
{
    ASSERT_TRUE(Make(GetParam()));
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    // The chain must be empty after the open: with an error pending, later vocabularies are left
    // out and Freez undoes instead of closing.
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    EXPECT_TRUE(db->IsOpen());
    EXPECT_NE(db->GetSystemDba(), 0u);
    EXPECT_EQ(db->IsObjectIssue(DB_OBJECT_RECORD, "ITEM"), 1);
    EXPECT_EQ(db->IsObjectIssue(DB_OBJECT_RECORD, "item"), 0);  // letter case counts
    EXPECT_EQ(db->IsObjectIssue(DB_OBJECT_INDEX, "body_Set"), 1);
    EXPECT_EQ(db->LetRead(), 1);
    EXPECT_EQ(db->LetWrite(), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{}) << "LetWrite records nothing";
    // A refused creation shows only in the address 0; the chain stays empty, as the comparison
    // further down proves.
    EXPECT_EQ(db->DbrCreateRecord(classtest::kItemType), 0u);
    // The link and index writers stay silent too.
    CLBL link;
    link.m_sourceDba = db->GetSystemDba();
    EXPECT_EQ(db->DblInsert(&link), 0);
    EXPECT_EQ(db->DblDeleteAll(&link), 0);
    DBI_ICB index;
    db->DbiInsertRec(&index);
    EXPECT_EQ(db->DbiDelRec(&index), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // Freez closes the base but leaves the object alive, which is why IsOpen and GetSystemDba can
    // still be asked. Only the Release after them drops the last reference, answering 0.
    EXPECT_EQ(db->Freez(), 0);
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(db->GetSystemDba(), 0u);
    EXPECT_EQ(db->Release(), 0);
}

// Make is not called, so no base lies at the stem. Open still hands back an object, closed but
// usable for queries, and it has to be released like any other.
TEST_F(ClassBase, MissingBaseReportsTheOpenWithItsPath)
{
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    EXPECT_FALSE(db->IsOpen());
    // The folder differs from run to run, so the expected text is built from the object's own name
    // for its base.
    const std::string text = "Err on open DB " + std::string(db->GetDBName());
    EXPECT_EQ(classtest::Chain(), (std::vector<ChainEntry>{{2609, 2000, 3, text}}));
    EXPECT_EQ(db->LetRead(), 0);
    // The object's own error code, 2601 here, is separate from the 2609 that the failed open put
    // in the chain.
    EXPECT_EQ(db->GetDB_ERROR(), 2601);
    EXPECT_EQ(db->GetObjectVoc(DB_OBJECT_RECORD), nullptr);
    db->Release();
}

TEST_F(ClassBase, DamagedNameFileIsAnOpenFailure)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    // Three bytes replace the name file after the base was made, so the base's other files are as
    // the maker left them.
    containertest::WriteHostFile(Stem() + ".DBV", {1, 2, 3});
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    EXPECT_FALSE(db->IsOpen());
    // Asserted, not expected, because the next line reads the second entry. The chain lists the
    // oldest first, so 2609 lies on top of an earlier report.
    ASSERT_EQ(ChainCodes().size(), 2u);
    EXPECT_EQ(ChainCodes()[1], 2609) << "engine 309 becomes 2609";
    db->Release();
}

TEST_F(ClassBase, BadOpenFlagAndBadObjectKind)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(static_cast<DB_OPEN_FLAG>(3));
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2605});
    // Without this the next comparison of the whole chain would find the first 2605 as well as the
    // second.
    CleareError();
    // The object whose constructor refused the flag can still be opened: Melt with a good flag
    // answers 0.
    ASSERT_EQ(db->Melt(DB_OPEN_READ, 0), 0);
    EXPECT_EQ(db->GetObjectVoc(static_cast<DB_TYPE_OBJECT>(7)), nullptr);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2605});
    EXPECT_EQ(db->Release(), 0);
    EXPECT_EQ(ChainCodes().back(), 2606) << "the pending error keeps Freez from closing; the destructor closes";
}

TEST_F(ClassBase, PendingErrorAtConstructionLeavesLaterVocabulariesOut)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    // The error is set before the object exists, so the constructor runs with it pending. The base
    // opens and the record vocabulary loads, but the index vocabulary stays null and 2603 is the
    // newest report.
    SetError(77, 1, ERROR_LEVEL_ERROR, nullptr);
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    EXPECT_TRUE(db->IsOpen());
    const std::vector<uint16_t> codes = ChainCodes();
    EXPECT_EQ(codes.front(), 77);
    EXPECT_EQ(codes.back(), 2603);
    EXPECT_NE(db->GetObjectVoc(DB_OBJECT_RECORD), nullptr);
    EXPECT_EQ(db->GetObjectVoc(DB_OBJECT_INDEX), nullptr);
    EXPECT_EQ(db->IsObjectIssue(DB_OBJECT_LINK, "x"), 0);
    EXPECT_EQ(db->GetDB_ERROR(), 2802);
    // Emptied before the release, because an error still pending would keep Freez from closing the
    // base.
    CleareError();
    db->Release();
}

TEST_F(ClassBase, MeltWithoutFlagReopensForWriting)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    ASSERT_EQ(db->Freez(), 0);
    // DB_OPEN_KEEP takes over the flag of the earlier open. That was DB_OPEN_WRITE, so LetWrite
    // answers 1 and a record can be created.
    ASSERT_EQ(db->Melt(DB_OPEN_KEEP, 0), 0);
    EXPECT_EQ(db->LetWrite(), 1);
    EXPECT_NE(db->DbrCreateRecord(classtest::kItemType), 0u);
    EXPECT_EQ(db->Melt(DB_OPEN_KEEP, 0), 1) << "an open database is not opened again";
    EXPECT_EQ(ChainCodes().back(), 2610);
    CleareError();
    db->Release();
}

TEST_F(ClassBase, FreezWithPendingErrorUndoesAndStaysOpen)
{
    // The test needs a form whose changes can be undone; plain files refuse DbUndo with 2612.
    ASSERT_TRUE(Make(Kind::kStg));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    const uint32_t kept = db->DbrCreateRecord(classtest::kItemType);
    ASSERT_NE(kept, 0u);
    // The flush fixes the point the undo goes back to: the record made before it survives, the one
    // made after it is lost.
    ASSERT_EQ(db->DbFlush(), 1);
    const uint32_t dropped = db->DbrCreateRecord(classtest::kItemType);
    ASSERT_NE(dropped, 0u);
    SetError(55, 1, ERROR_LEVEL_ERROR, nullptr);
    // With error 55 pending, Freez takes the changes back, answers -1 and does not close. Error 55
    // itself is gone afterwards, and 2607 stands alone in the chain.
    EXPECT_EQ(db->Freez(), -1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2607}) << "the undo empties the chain first";
    EXPECT_TRUE(db->IsOpen());
    CleareError();
    EXPECT_EQ(db->DbrCheckRelations(classtest::kItemType, kept), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    db->DbrCheckRelations(classtest::kItemType, dropped);
    EXPECT_FALSE(ChainCodes().empty()) << "the record made after the flush is gone";
    CleareError();
    EXPECT_EQ(db->Freez(), 0);
    // A second Freez finds the base closed already and answers with the same -1 and 2607 as the
    // refused one above.
    EXPECT_EQ(db->Freez(), -1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2607});
    db->Release();
}

TEST_F(ClassBase, UndoOfPlainFilesIsRefused)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    // Here 0 means refused, where DbFlush answers 1 for success.
    EXPECT_EQ(db->DbUndo(), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2612});
    CleareError();
    db->Release();
}

TEST_F(ClassBase, BoundObjectsHoldReferences)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    auto* first = new DB_RECORD(db, "ITEM");
    auto* second = new DB_RECORD(db, "body_Rec");
    // One reference from the creation and one from each of the two records make 3, so AddRef
    // answers 4.
    EXPECT_EQ(db->AddRef(), 4);
    EXPECT_EQ(db->Release(), 3);
    EXPECT_FALSE(*first == *second);
    // Each record gives its reference back when deleted. The count returns to 1, AddRef and
    // Release move it to 2 and back, and the last Release answers 0.
    delete first;
    delete second;
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    EXPECT_EQ(db->AddRef(), 2);
    EXPECT_EQ(db->Release(), 1);
    EXPECT_EQ(db->Release(), 0);
}

TEST_F(ClassBase, CacheSizeChangesOnlyWhileNoDatabaseIsOpen)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    // The answer 0 means the size was not taken, because the open database already uses the cache.
    // After its release the same call answers 1.
    EXPECT_EQ(MM::SetSizeCache(64), 0);
    db->Release();
    EXPECT_EQ(MM::SetSizeCache(64), 1);
    // The size is set through MM and not through a database object, so it outlasts this test; the
    // last call leaves 4096 in force instead of 64.
    EXPECT_EQ(MM::SetSizeCache(4096), 1);
}

// No base and no hook call are in play here, so the getters have nothing to answer from: null or
// 0, for number 0 as for an arbitrary one.
TEST(MmErrorHook, GettersAnswerOnlyDuringTheCall)
{
    EXPECT_EQ(MM::MmErrorHookGetFileName(0), nullptr);
    EXPECT_EQ(MM::MmErrorHookGetParam(0), 0);
    EXPECT_EQ(MM::MmErrorHookGetFileName(12345), nullptr);
}

}  // namespace
