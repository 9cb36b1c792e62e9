// The bookmarks store over its schema in plain files and NAME.STG: one
// record per target and position bytes (compared byte for byte), each new
// one with a field id of its own, names and positions, documents and
// folders of other stores pasted in as bookmarks, and the failures that
// leave nothing behind (no free field id, a record that cannot be
// indexed). Each store ends with the checker's verdict.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/dbdocmark.h"
#include "engine/tests/datedstorekit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"

namespace {

using datedtest::DatedStoreTest;
using enginetest::ChainCodes;

using enginetest::kOtherBase;
// Serves as a handle that names no record: ConvertToBookmark refuses it and Paste passes over it.
constexpr uint32_t kBadHandle = 0xFFFFFF00u;

// Opens a new bookmarks store before each test, in the form the parameter names. The base fixture
// owns it through m_store, and Marks only casts that same pointer. Tests that copy from elsewhere
// call MakeSource, which fills m_source, a second store this fixture releases and has checked
// itself.
class DocMarkTest : public DatedStoreTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the store folder, so it has to come before Make, which writes the
        // store there.
        DatedStoreTest::SetUp();
        Make("bookmrk", "BookMrk");
        ASSERT_TRUE(Open(new DB_DOC_MARK, ACC_OPEN_DEFAULT)) << testing::PrintToString(ChainCodes());
    }
    void TearDown() override
    {
        if (m_source) {
            m_source->Release();
            m_source = nullptr;
            if (!HasFailure()) {
                EXPECT_TRUE(checktest::BaseIsSound("/other/PORTFOL.DBS"));
            }
        }
        DatedStoreTest::TearDown();
    }
    DB_DOC_MARK* Marks() const { return static_cast<DB_DOC_MARK*>(m_store); }
    // The target goes in with field id 0x10000, but the record gets a field id of its own, so the
    // id read back differs: the first bookmark of document 12 reads as (12, 0x1FFFF). The position
    // is passed with its length, so zero bytes inside it count.
    uint32_t Mark(uint32_t folder, uint32_t document, const std::string& position)
    {
        const ClDocId target(document, 0x10000);
        const uint32_t mark = Marks()->CreateBookMark(folder, &target, position.data(),
                                                      static_cast<uint32_t>(position.size()));
        EXPECT_NE(mark, 0u) << testing::PrintToString(ChainCodes());
        return mark;
    }
    std::string Position(uint32_t mark)
    {
        const void* bytes = nullptr;
        const uint32_t length = Marks()->GetBookMarkPosition(mark, &bytes);
        // A null pointer becomes "(none)", which keeps a position that cannot be read apart from
        // one of zero length.
        return bytes ? std::string(static_cast<const char*>(bytes), length) : std::string("(none)");
    }
    // The ids of every record of the store.
    std::vector<ClDocId> Records()
    {
        std::vector<ClDocId> ids;
        // Starting from an empty id makes the walk begin at the lowest record, and the ids come
        // out in ascending order.
        m_store->SetStartEnumerateDoc(ClDocId());
        while (m_store->EnumerateDoc(ACC_MODE_NEXT))
            ids.push_back(m_store->GetDocId());
        return ids;
    }
    // (document number, name, position) of a folder's bookmarks.
    std::set<std::string> Marked(uint32_t folder)
    {
        // Handles are left out of the strings, so two folders compare equal when their bookmarks
        // say the same. Equal entries collapse in the set, which is why tests count the records
        // separately through Records.
        std::set<std::string> marks;
        DBA_ARRAY records;
        EXPECT_NE(m_store->GetAllSubDoc(folder, &records, nullptr), nullptr);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            const char* name = Marks()->GetBookMarkName(records[i]);
            marks.insert(std::to_string(m_store->GetDocId(records[i]).GetArtId()) + "|" + (name ? name : "(none)") +
                         "|" + Position(records[i]));
        }
        return marks;
    }
    // A binders store in "/other/" with a folder "Дела" under its root
    // holding documents 1 and 3 and a sub-folder "Архив" holding 4.
    void MakeSource()
    {
        ASSERT_EQ(m_env.MakeDir("/other"), 0);
        ASSERT_EQ(enginetest::MakeStore("portfol", "/other/", "Portfol", GetParam()), "");
        m_source = new DB_PORTFOLIO;
        m_source->SetRefBookInfo(&m_info);
        ASSERT_TRUE(m_source->OpenDb("/other/", ACC_OPEN_DEFAULT, 0));
        const uint32_t root = m_source->GetRootFolder();
        m_cases = m_source->CreateFolder("Дела", EMPTY_BOOK_ID);
        m_archive = m_source->CreateFolder("Архив", EMPTY_BOOK_ID);
        ASSERT_TRUE(m_source->AttachSubFolder(root, m_cases));
        ASSERT_TRUE(m_source->AttachSubFolder(m_cases, m_archive));
        for (uint32_t number : {1u, 3u}) {
            // m_docs keeps the handles in the source store, not the document numbers: [0] is
            // document 1, [1] is document 3 and [2], added after the loop, is document 4.
            m_docs.push_back(m_source->CreateDoc(ClDocId(number, 0x10000)));
            ASSERT_TRUE(m_source->AttachDoc(m_cases, m_docs.back()));
        }
        m_docs.push_back(m_source->CreateDoc(ClDocId(4, 0x10000)));
        ASSERT_TRUE(m_source->AttachDoc(m_archive, m_docs.back()));
    }

    DB_PORTFOLIO* m_source = nullptr;
    uint32_t m_cases = 0;
    uint32_t m_archive = 0;
    std::vector<uint32_t> m_docs;
};

// What a document of a store without positions becomes: four zero bytes.
const std::string kNoPosition(4, '\0');

TEST_P(DocMarkTest, NamesItsFilesAndTitlesItsRootAndOpensForEditing)
{
    EXPECT_STREQ(m_store->GetDbName(), "BookMrk");
    EXPECT_STREQ(m_store->GetTitle(), "Закладки");
    EXPECT_TRUE(m_store->IsDbOpen(datedtest::kFolder, ACC_OPEN_EDIT));
    // The environment's clock stands still, so the root's date can be compared exactly.
    EXPECT_EQ(m_store->GetFolderDate(m_root), datedtest::kEnvStart);
}

// The second Mark finds the record made by the first and attaches it to the other folder too. One
// record is left, and as the first for document 12 it holds the highest field id, 0x1FFFF.
TEST_P(DocMarkTest, SameTargetAndPositionInTwoFoldersIsOneRecord)
{
    const uint32_t a = Folder("А", m_root);
    const uint32_t b = Folder("Б", m_root);
    const uint32_t first = Mark(a, 12, "pos");
    EXPECT_EQ(Mark(b, 12, "pos"), first);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(Marked(a), Marked(b));
    EXPECT_EQ(m_store->GetDocId(first), ClDocId(12, 0x1FFFF));
}

// The positions hold zero bytes, so a comparison that stopped at the first zero would take all but
// the empty one for "p". The lengths 2 and 4 show that a shorter or longer position is also a
// different one.
TEST_P(DocMarkTest, PositionsAreComparedByteForByte)
{
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {std::string("p\0s", 3), true},
        {std::string("p\0t", 3), false},
        {std::string("p\0", 2), false},
        {std::string("p\0s\0", 4), false},
        {"", false},
    };
    const uint32_t folder = Folder("Папка", m_root);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.other));
        // From the second round on this finds the record of the first round again, since only the
        // other bookmark is deleted at the end of a round. That is also why one record remains
        // after the loop.
        const uint32_t first = Mark(folder, 7, std::string("p\0s", 3));
        const uint32_t second = Mark(folder, 7, c.other);
        EXPECT_EQ(second == first, c.same);
        EXPECT_EQ(Position(second), c.other);
        if (!c.same) {
            EXPECT_NE(m_store->GetDocId(second).GetFieldId(), m_store->GetDocId(first).GetFieldId());
            EXPECT_EQ(m_store->GetDocId(second).GetArtId(), 7u);
            ASSERT_TRUE(Marks()->DeleteBookMark(folder, second)) << testing::PrintToString(ChainCodes());
        }
    }
    EXPECT_EQ(Records().size(), 1u);
}

TEST_P(DocMarkTest, TwoPositionsAreTwoRecordsWithTheirOwnFieldIds)
{
    const uint32_t folder = Folder("Папка", m_root);
    const uint32_t first = Mark(folder, 5, "one");
    const uint32_t second = Mark(folder, 5, "two");
    EXPECT_NE(first, second);
    // Field ids are handed out downwards from 0x1FFFF: "one" gets 0x1FFFF and "two" gets 0x1FFFE.
    // The walk runs upwards, so the later bookmark is listed first.
    EXPECT_EQ(Records(), (std::vector<ClDocId>{ClDocId(5, 0x1FFFE), ClDocId(5, 0x1FFFF)}));
    // A bookmark whose name was never set reads as an empty name, not as a null pointer.
    EXPECT_EQ(Marked(folder), (std::set<std::string>{"5||one", "5||two"}));
}

TEST_P(DocMarkTest, NamesAndPositionsAreWrittenAndRead)
{
    const uint32_t folder = Folder("Папка", m_root);
    const uint32_t mark = Mark(folder, 9, "old");
    ASSERT_TRUE(Marks()->SetBookMarkName(mark, "Глава 3"));
    EXPECT_STREQ(Marks()->GetBookMarkName(mark), "Глава 3");
    // 1024 bytes is the longest position accepted; one more is refused further down.
    const std::string longest(1024, '\x7F');
    ASSERT_TRUE(Marks()->SetBookMarkPosition(mark, longest.data(), 1024));
    EXPECT_EQ(Position(mark), longest);

    // No bytes, or more than the field holds, are refused and change nothing.
    const std::string longer(1025, 'x');
    const struct {
        const void* bytes;
        uint32_t length;
    } refused[] = {{nullptr, 4}, {longer.data(), 1025}};
    for (const auto& c : refused) {
        // Errors pile up in a chain, so it is emptied before the call to see this call's code
        // alone, and again before the position is read back.
        CleareError();
        EXPECT_FALSE(Marks()->SetBookMarkPosition(mark, c.bytes, c.length));
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{7050});
        CleareError();
        EXPECT_EQ(Position(mark), longest);
    }
    const ClDocId target(9, 0x10000);
    // Creating a bookmark checks the length as well, and the refusal must come without a record:
    // the count stays at the one made above.
    EXPECT_EQ(Marks()->CreateBookMark(folder, &target, longer.data(), 1025), 0u);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{7050});
    CleareError();
    EXPECT_EQ(Records().size(), 1u);
}

TEST_P(DocMarkTest, ConvertToBookmarkGivesIdNameAndPosition)
{
    const uint32_t folder = Folder("Папка", m_root);
    const uint32_t mark = Mark(folder, 21, "where");
    ASSERT_TRUE(Marks()->SetBookMarkName(mark, "Имя"));
    ClDocId id;
    const char* name = nullptr;
    const void* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(Marks()->ConvertToBookmark(mark, 0, &id, &name, &data, &length));
    EXPECT_EQ(id, ClDocId(21, 0x1FFFF));
    EXPECT_STREQ(name, "Имя");
    // The length is that of the position bytes alone, 5 for "where", with no terminating zero
    // counted.
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), "where");

    // An unknown handle fails with two codes in the chain, where the refused positions above leave
    // just one.
    EXPECT_FALSE(Marks()->ConvertToBookmark(kBadHandle, 0, &id, &name, &data, &length));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7060, 7470}));
    CleareError();
}

TEST_P(DocMarkTest, PastedDocumentsBecomeBookmarksAndAnInvalidOneIsLeftOut)
{
    MakeSource();
    const uint32_t folder = Folder("Сюда", m_root);
    // The bad handle stands in the middle on purpose: document 3 after it still arrives, so Paste
    // goes on past an invalid entry, answers true and leaves no error.
    const uint32_t documents[] = {m_docs[0], kBadHandle, m_docs[1]};
    EXPECT_TRUE(m_store->Paste(folder, m_source, 0, nullptr, 3, documents, 0, nullptr, nullptr));
    EXPECT_TRUE(ChainCodes().empty()) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(Marked(folder), (std::set<std::string>{"1||" + kNoPosition, "3||" + kNoPosition}));
    // Pasted again, the same bookmarks are found.
    EXPECT_TRUE(m_store->Paste(folder, m_source, 0, nullptr, 3, documents, 0, nullptr, nullptr));
    EXPECT_EQ(Records().size(), 2u);
}

TEST_P(DocMarkTest, PastedBookmarksKeepTheirNamesAndPositions)
{
    const uint32_t from = Folder("Откуда", m_root);
    const uint32_t to = Folder("Куда", m_root);
    const uint32_t mark = Mark(from, 30, "here");
    ASSERT_TRUE(Marks()->SetBookMarkName(mark, "Начало"));
    const uint32_t other = Mark(from, 31, "there");
    const uint32_t documents[] = {mark, other};
    // Source and target are the same store here, so the copies find the existing records by target
    // and position. Both folders then share two records, and the name comes along because it
    // belongs to the record.
    EXPECT_TRUE(m_store->Paste(to, m_store, 0, nullptr, 2, documents, 0, nullptr, nullptr));
    EXPECT_EQ(Marked(to), (std::set<std::string>{"30|Начало|here", "31||there"}));
    EXPECT_EQ(Records().size(), 2u);
}

TEST_P(DocMarkTest, FoldersAreCopiedByNameMergingIntoExistingOnes)
{
    MakeSource();
    const uint32_t target = Folder("Копии", m_root);
    // The flags narrow what is copied: 8 brings the folders without documents, 2 adds the
    // documents of the copied folder but not those of its sub-folder, and 0 takes everything. The
    // rows run from least to most because the copies add up; with 0 first, the later rows would
    // find "Архив" already filled.
    const struct {
        uint32_t flags;
        std::set<std::string> cases;
        std::set<std::string> archive;
        bool archiveCopied;
    } cases[] = {
        {8, {}, {}, true},
        {2, {"1||" + kNoPosition, "3||" + kNoPosition}, {}, true},
        {0, {"1||" + kNoPosition, "3||" + kNoPosition}, {"4||" + kNoPosition}, true},
    };
    // Each copy merges into the folders the ones before made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const uint32_t folders[] = {m_cases};
        EXPECT_TRUE(m_store->Paste(target, m_source, 1, folders, 0, nullptr, c.flags, nullptr, nullptr));
        const uint32_t copy = m_store->FindSubFolder(target, "Дела");
        ASSERT_NE(copy, 0u);
        EXPECT_EQ(Marked(copy), c.cases);
        const uint32_t archive = m_store->FindSubFolder(copy, "Архив");
        EXPECT_EQ(archive != 0, c.archiveCopied);
        if (archive) {
            EXPECT_EQ(Marked(archive), c.archive);
        }
        DBA_ARRAY subs;
        ASSERT_NE(m_store->GetAllSubFolder(target, &subs), nullptr);
        // A single sub-folder after each round shows that "Дела" was found by name and reused, not
        // made a second time.
        EXPECT_EQ(subs.GetSize(), 1);
    }
    // Documents 1, 3 and 4 have one record each, although 1 and 3 were pasted in two of the
    // rounds.
    EXPECT_EQ(Records().size(), 3u);
    // The source is left as it was.
    EXPECT_EQ(m_source->GetNumberSubDocument(m_cases), 3);
}

// A cycle on disk in the source ("Архив" holds "Дела" again): the copy
// takes each folder of the cycle once and ends.
TEST_P(DocMarkTest, ACycleInTheSourceIsCopiedOnce)
{
    MakeSource();
    // Closes the loop "Дела", "Архив", "Дела" by way of a test-only call that attaches without the
    // guard.
    ASSERT_TRUE(m_source->TestAttachSubFolderUnguarded(m_archive, m_cases));
    const uint32_t target = Folder("Копии", m_root);
    const uint32_t folders[] = {m_cases};
    EXPECT_TRUE(m_store->Paste(target, m_source, 1, folders, 0, nullptr, 0, nullptr, nullptr));
    const uint32_t cases = m_store->FindSubFolder(target, "Дела");
    ASSERT_NE(cases, 0u);
    const uint32_t archive = m_store->FindSubFolder(cases, "Архив");
    ASSERT_NE(archive, 0u);
    // The copy stops where the cycle would start over: "Архив" gets its document 4 but no second
    // "Дела" below it.
    EXPECT_TRUE(m_store->FindSubFolder(archive, "Дела") == 0);
    EXPECT_EQ(Marked(archive), std::set<std::string>{"4||" + kNoPosition});
    EXPECT_EQ(Records().size(), 3u);
    // The source's cycle goes again, so that the checker finds it sound.
    ASSERT_TRUE(m_source->DettachSubFolder(m_archive, m_cases)) << testing::PrintToString(ChainCodes());
}

// With kOtherBase set, both base pointers are needed. Given null for them, Paste and
// CopyFolderRecursive answer false without an error in the chain, and do so before a folder or
// record is made in the target.
TEST_P(DocMarkTest, AnotherBaseWithoutItsAssemblyPastesNothing)
{
    MakeSource();
    const uint32_t target = Folder("Копии", m_root);
    const uint32_t folders[] = {m_cases};
    EXPECT_FALSE(
        m_store->Paste(target, m_source, 1, folders, 2, m_docs.data(), kOtherBase, nullptr, nullptr));
    EXPECT_FALSE(Marks()->CopyFolderRecursive(target, m_source, m_cases, kOtherBase, nullptr, nullptr));
    EXPECT_TRUE(ChainCodes().empty());
    EXPECT_TRUE(m_store->IsFolderEmpty(target));
    EXPECT_TRUE(Records().empty());
}

TEST_P(DocMarkTest, RecordThatCannotBeIndexedIs7360InTheFolderGroupAndLeavesNothing)
{
    const ClDocId id(40, 0x1FFFF);
    // AddDoc answers 0 on success and -1 on failure. Adding the same id twice provokes the
    // failure, as an id can be indexed only once.
    ASSERT_EQ(Marks()->GetBookMarkDb()->AddDoc(id), 0);
    EXPECT_EQ(Marks()->GetBookMarkDb()->AddDoc(id), -1);
    const ERRORS* found = nullptr;
    // Other errors may stand in the chain beside 7360, so it is searched from the latest one
    // backwards instead of being compared as a whole.
    for (const ERRORS* e = ERRORS::GetLastErrors(); e && !found; e = e->get_prev_error())
        if (e->m_code == 7360)
            found = e;
    ASSERT_NE(found, nullptr) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(found->m_module, 7000);
    EXPECT_EQ(found->m_level, ERROR_LEVEL_ERROR);
    EXPECT_STREQ(found->get_mess(), "Ошибка при создании записи закладки");
    CleareError();
    // Only the record of the first AddDoc is there; the failed second one left no trace.
    EXPECT_EQ(Records(), std::vector<ClDocId>{id});
}

TEST_P(DocMarkTest, NoFreeFieldIdCreatesNothing)
{
    const uint32_t folder = Folder("Папка", m_root);
    // A record at sub-position 0 leaves no field id below it.
    const ClDocId last(5, 0x10000);
    // Field ids go downwards, so the next one for document 5 would have to lie below 0x10000, the
    // lowest there is. Free ids above it, such as 0x1FFFF, are not looked for.
    ASSERT_EQ(Marks()->GetBookMarkDb()->AddDoc(last), 0);
    EXPECT_EQ(m_store->CreateDoc(last), 0u);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{4217});
    const ClDocId target(5, 0x10000);
    EXPECT_EQ(Marks()->CreateBookMark(folder, &target, "x", 1), 0u);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4217, 7050}));
    CleareError();
    EXPECT_EQ(Records(), std::vector<ClDocId>{last});
    // The failed bookmark must be neither stored nor attached: the store keeps its one record and
    // the folder stays empty.
    EXPECT_TRUE(m_store->IsFolderEmpty(folder));
}

TEST_P(DocMarkTest, LargeMostlyEmptyCompoundFileIsCompactedOnClose)
{
    if (GetParam() != ClBaseForm::kCompoundFile)
        GTEST_SKIP() << "plain files have nothing to compact";
    Mark(Folder("Папка", m_root), 1, "kept");
    ASSERT_EQ(m_store->DbFlush(), 1);
    // Bloat opens the compound file for exclusive use, so the store has to let go of it first.
    Close();
    const std::string stg = m_name + ".STG";
    datedtest::Bloat(std::string(datedtest::kFolder) + stg);
    // Measured after the bloating. Nearly all of the file is then the 3000000 bytes of destroyed
    // waste, so a compacted file falls well below half of it.
    const size_t before = FileBytes(stg).size();
    ASSERT_TRUE(Open(new DB_DOC_MARK, ACC_OPEN_DEFAULT));
    // Cleared just before closing, so a rename found in the log can only come from this Close.
    m_env.ClearLog();
    Close();
    EXPECT_TRUE(RenamedOnto(stg));
    EXPECT_LT(FileBytes(stg).size(), before / 2);
    // Opened once more, for reading, to show that the bookmark survived the compaction.
    ASSERT_TRUE(Open(new DB_DOC_MARK, ACC_OPEN_READ));
    EXPECT_EQ(Marked(m_store->FindFolderByName("Папка", true)), std::set<std::string>{"1||kept"});
}

INSTANTIATE_TEST_SUITE_P(Forms, DocMarkTest, ::testing::Values(ClBaseForm::kPlainFiles, ClBaseForm::kCompoundFile),
                         datedtest::FormName);

}  // namespace
