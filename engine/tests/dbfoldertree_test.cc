// The shape of a folder tree and the closures that follow it: documents
// attached and detached (a document still held elsewhere stays in the
// closures that reach it, and its record stays), sub-folders attached
// and detached with their documents, parents and ancestors, deletion
// through one parent and through the last, the guard against cycles and a
// cycle put on disk through the test hook: walked, listed and deleted
// without hanging. Every store ends with the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "classlib/services/errchain.h"
#include "engine/tests/dbfolderkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "tools/checker.h"

namespace {

using dbfoldertest::DbFolderTest;
using enginetest::ChainCodes;
using Codes = std::vector<uint16_t>;
using Numbers = std::set<uint32_t>;

std::vector<uint32_t> Of(const DBA_ARRAY& array)
{
    std::vector<uint32_t> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

struct DocLog {
    std::vector<uint32_t> attached, detached;
};

void LogAttach(ACCESS_FOLDER*, int, const uint32_t*, uint32_t document, void* user)
{
    static_cast<DocLog*>(user)->attached.push_back(document);
}

void LogDetach(ACCESS_FOLDER*, int, const uint32_t*, uint32_t document, void* user)
{
    static_cast<DocLog*>(user)->detached.push_back(document);
}

TEST_F(DbFolderTest, ADocumentHeldElsewhereStaysInTheClosuresThatReachIt)
{
    MakeAndOpen();
    // root - A - B; the document on A and on B.
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", a);
    DocLog log;
    m_store->SetAttachDocCallback(LogAttach, &log);
    m_store->SetDetachDocCallback(LogDetach, &log);
    const uint32_t doc = Doc(1, a);
    ASSERT_TRUE(m_store->AttachDoc(b, doc));
    EXPECT_EQ(log.attached, (std::vector<uint32_t>{doc, doc}));
    EXPECT_EQ(Closure(b), Numbers{1});
    EXPECT_EQ(m_store->GetNumberSubDocument(m_root), 1) << "counted once";

    ASSERT_TRUE(m_store->DeleteRBDoc(b, doc));
    EXPECT_TRUE(m_store->IsHeldElsewhere());
    EXPECT_EQ(log.detached, std::vector<uint32_t>{doc});
    EXPECT_EQ(Closure(b), Numbers{});
    EXPECT_EQ(Closure(a), Numbers{1});
    EXPECT_EQ(Closure(m_root), Numbers{1});
    EXPECT_EQ(m_store->GetDocId(doc).GetArtId(), 1u) << "its record is kept";

    // Held nowhere else: it leaves every closure and its record goes.
    ASSERT_TRUE(m_store->DeleteRBDoc(a, doc));
    EXPECT_FALSE(m_store->IsHeldElsewhere());
    EXPECT_EQ(Closure(m_root), Numbers{});
    EXPECT_FALSE(m_store->FindArticle(ClDocId(1, 0x10000)));
    EXPECT_EQ(ChainCodes(), Codes{});
}

// A sub-folder carries its closure to the ancestors it is attached under
// and takes from the ones it leaves what no other path still holds.
TEST_F(DbFolderTest, SubFoldersCarryTheirClosures)
{
    MakeAndOpen();
    // root - P - S (documents 1, 2) ; root - Q (document 2)
    const uint32_t p = Folder("P", m_root);
    const uint32_t q = Folder("Q", m_root);
    const uint32_t s = Folder("S", 0);
    const uint32_t t = Folder("T", s);
    Doc(1, s);
    const uint32_t two = Doc(2, t);
    ASSERT_TRUE(m_store->AttachDoc(q, two));
    EXPECT_EQ(Closure(s), (Numbers{1, 2}));
    EXPECT_EQ(Closure(m_root), Numbers{2}) << "S hangs nowhere yet";

    ASSERT_TRUE(m_store->AttachSubFolder(p, s));
    EXPECT_EQ(Closure(p), (Numbers{1, 2}));
    EXPECT_EQ(Closure(m_root), (Numbers{1, 2}));
    // The one-argument forms work on the open folder.
    ASSERT_TRUE(m_store->OpenFolder(q));
    ASSERT_TRUE(m_store->AttachSubFolder(s));
    ASSERT_TRUE(m_store->CloseFolder());
    EXPECT_EQ(Closure(q), (Numbers{1, 2}));
    EXPECT_EQ(Count(q), 1u);

    ASSERT_TRUE(m_store->DettachSubFolder(p, s));
    EXPECT_EQ(Closure(p), Numbers{});
    EXPECT_EQ(Closure(m_root), (Numbers{1, 2})) << "still reached through Q";
    ASSERT_TRUE(m_store->OpenFolder(q));
    ASSERT_TRUE(m_store->DettachSubFolder(s));
    ASSERT_TRUE(m_store->CloseFolder());
    EXPECT_EQ(Closure(q), Numbers{2}) << "Q holds 2 itself";
    EXPECT_EQ(Closure(m_root), Numbers{2});
    EXPECT_EQ(Count(q), 0u);
    EXPECT_EQ(Count(p), 0u);
    EXPECT_EQ(ChainCodes(), Codes{});
    // The checker wants S under the tree again: every closure exact.
    ASSERT_TRUE(m_store->AttachSubFolder(p, s));
}

TEST_F(DbFolderTest, ParentsAncestorsAndSubtrees)
{
    MakeAndOpen();
    // root - A - C ; root - B - C ; C - D
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", m_root);
    const uint32_t c = Folder("C", a);
    ASSERT_TRUE(m_store->AttachSubFolder(b, c));
    const uint32_t d = Folder("D", c);
    DBA_ARRAY direct;
    ASSERT_NE(m_store->GetAllParents(c, &direct, false), nullptr);
    std::vector<uint32_t> parents = Of(direct);
    std::sort(parents.begin(), parents.end());
    std::vector<uint32_t> expected{a, b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(parents, expected);
    std::unique_ptr<DBA_ARRAY> all(m_store->GetAllParents(d, nullptr, true));
    ASSERT_NE(all, nullptr);
    std::vector<uint32_t> ancestors = Of(*all);
    EXPECT_EQ(ancestors.size(), 4u) << "C, A, B and the root, each once";
    EXPECT_EQ(ancestors.front(), c);
    EXPECT_TRUE(m_store->FindSubFolderRecursive(m_root, d));
    EXPECT_TRUE(m_store->FindSubFolderRecursive(b, d));
    EXPECT_TRUE(m_store->FindSubFolderRecursive(d, d));
    EXPECT_FALSE(m_store->FindSubFolderRecursive(d, a));
    EXPECT_FALSE(m_store->FindSubFolderRecursive(a, b));
    EXPECT_TRUE(m_store->IsFolderPresent(c));
    EXPECT_FALSE(m_store->IsFolderPresent(d));
    EXPECT_TRUE(m_store->IsFolderEmpty(d));
    Doc(5, d);
    EXPECT_TRUE(m_store->IsDocumentPresent(d));
    EXPECT_FALSE(m_store->IsFolderEmpty(d));
    EXPECT_EQ(ChainCodes(), Codes{});
}

// Attaching a folder under itself or under a folder below it is refused
// by both forms and changes nothing.
TEST_F(DbFolderTest, AttachRefusesACycle)
{
    MakeAndOpen();
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", a);
    const uint32_t c = Folder("C", b);
    for (const uint32_t parent : {a, b, c}) {
        EXPECT_FALSE(m_store->AttachSubFolder(parent, a));
        EXPECT_EQ(ChainCodes(), Codes{7202});
        CleareError();
        ASSERT_TRUE(m_store->OpenFolder(parent));
        EXPECT_FALSE(m_store->AttachSubFolder(a));
        EXPECT_EQ(ChainCodes(), Codes{7202});
        CleareError();
        ASSERT_TRUE(m_store->CloseFolder());
    }
    EXPECT_EQ(SubNames(c), std::set<std::string>{});
    EXPECT_EQ(Count(c), 0u);
    EXPECT_TRUE(m_store->AttachSubFolder(m_root, c)) << "a second parent above is no cycle";
}

TEST_F(DbFolderTest, DeletingThroughOneParentAndThroughTheLast)
{
    MakeAndOpen();
    // root - A - S - T, root - B - S; documents on S and T.
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", m_root);
    const uint32_t s = Folder("S", a);
    ASSERT_TRUE(m_store->AttachSubFolder(b, s));
    const uint32_t t = Folder("T", s);
    Doc(1, s);
    Doc(2, t);
    ASSERT_TRUE(m_store->DeleteFolder(a, s));
    EXPECT_EQ(SubNames(a), std::set<std::string>{});
    EXPECT_EQ(Count(a), 0u);
    EXPECT_EQ(Closure(a), Numbers{});
    EXPECT_EQ(Closure(b), (Numbers{1, 2}));
    EXPECT_EQ(SubNames(s), std::set<std::string>{"T"});

    ASSERT_TRUE(m_store->DeleteFolder(b, s));
    EXPECT_EQ(Count(b), 0u) << "the last parent's count goes down too";
    EXPECT_EQ(m_store->FindFolderByName("S", true), 0u);
    EXPECT_EQ(m_store->FindFolderByName("T", true), 0u);
    EXPECT_EQ(Closure(m_root), Numbers{});
    EXPECT_FALSE(m_store->FindArticle(ClDocId(2, 0x10000)));
    EXPECT_EQ(ChainCodes(), Codes{});

    // Unconditionally: through every parent; the root is left alone.
    const uint32_t u = Folder("U", a);
    ASSERT_TRUE(m_store->AttachSubFolder(b, u));
    ASSERT_TRUE(m_store->UnConditionalDeleteFolder(u));
    EXPECT_EQ(m_store->FindFolderByName("U", true), 0u);
    EXPECT_TRUE(m_store->UnConditionalDeleteFolder(m_root));
    EXPECT_EQ(m_store->GetRootFolder(), m_root);
    const uint32_t loose = Folder("loose", 0);
    EXPECT_FALSE(m_store->UnConditionalDeleteFolder(loose));
    EXPECT_EQ(ChainCodes(), (Codes{7065, 7064}));
    CleareError();
    ASSERT_TRUE(m_store->AttachSubFolder(m_root, loose));
}

// A pair whose first folder does not hold the second names no folder of
// the tree to delete: nothing goes, the answer is false with the wrong
// path's code (7451) and the deletion's (7035), and the tree stays whole.
TEST_F(DbFolderTest, DeletingAFolderThroughOneThatDoesNotHoldItDeletesNothing)
{
    MakeAndOpen();
    // root - A - S (document 1), root - B; a folder of no parent.
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", m_root);
    const uint32_t s = Folder("S", a);
    const uint32_t orphan = Folder("orphan", 0);
    Doc(1, s);
    const struct {
        const char* what;
        uint32_t parent;
        uint32_t folder;
    } cases[] = {
        {"the root as its own parent", m_root, m_root},
        {"a folder of no parent", b, orphan},
        {"a folder of another parent", b, s},
        {"a grandchild", m_root, s},
        {"a parent under its child", s, a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_store->DeleteFolder(c.parent, c.folder));
        EXPECT_EQ(ChainCodes(), (Codes{7451, 7035}));
        CleareError();
        EXPECT_EQ(m_store->GetRootFolder(), m_root);
        EXPECT_EQ(SubNames(m_root), (std::set<std::string>{"A", "B"}));
        EXPECT_EQ(SubNames(a), std::set<std::string>{"S"});
        EXPECT_EQ(m_store->FindFolderByName("orphan", true), orphan);
        EXPECT_EQ(Closure(m_root), Numbers{1});
        EXPECT_EQ(ChainCodes(), Codes{});
    }
    ASSERT_TRUE(m_store->AttachSubFolder(m_root, orphan));
}

int Record(uint32_t folder, uint32_t, int, void* user)
{
    static_cast<std::vector<uint32_t>*>(user)->push_back(folder);
    return 0;
}

// A cycle written by the hook (B below C below B): walked, listed and
// deleted without hanging; the checker names it while it is there.
TEST_F(DbFolderTest, ACycleOnDiskIsWalkedListedAndDeleted)
{
    MakeAndOpen();
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", a);
    const uint32_t c = Folder("C", b);
    Doc(1, c);
    ASSERT_TRUE(m_store->TestAttachSubFolderUnguarded(c, b));
    m_check = false;
    Close();
    m_check = true;
    std::vector<std::string> problems;
    EXPECT_FALSE(ClCheckDatabase(Dbs(), &problems));
    EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                           [](const std::string& p) { return p.find("below itself") != std::string::npos; }),
              problems.end())
        << testing::PrintToString(problems);
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));

    std::vector<uint32_t> seen, loops;
    DBA_ARRAY path;
    EXPECT_EQ(m_store->EnumerateFolderTree(&path, Record, &seen, 0, Record, &loops), 0u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{a, b, c}));
    EXPECT_EQ(loops, std::vector<uint32_t>{b}) << "met again below C, not descended into";
    EXPECT_EQ(ChainCodes(), Codes{}) << "7454 is cleared";

    std::unique_ptr<DBA_ARRAY> ancestors(m_store->GetAllParents(c, nullptr, true));
    ASSERT_NE(ancestors, nullptr);
    EXPECT_EQ(ancestors->GetSize(), 4) << "B, A, the root and C itself, once each";
    EXPECT_TRUE(m_store->FindSubFolderRecursive(c, a) == 0);
    EXPECT_TRUE(m_store->FindSubFolderRecursive(c, b));

    ASSERT_TRUE(m_store->DeleteFolder(a, b)) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(SubNames(a), std::set<std::string>{}) << "B had another parent: it only left A";
    ASSERT_TRUE(m_store->DeleteFolder(c, b)) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(m_store->FindFolderByName("B", true), 0u);
    EXPECT_EQ(m_store->FindFolderByName("C", true), 0u);
    EXPECT_EQ(Closure(m_root), Numbers{});
    EXPECT_EQ(ChainCodes(), Codes{});
}

}  // namespace

namespace {

TEST_F(DbFolderTest, TheFoldersOfADocument)
{
    MakeAndOpen();
    const uint32_t a = Folder("A", m_root);
    const uint32_t b = Folder("B", m_root);
    const uint32_t c = Folder("C", a);
    const uint32_t doc = Doc(1, a);
    ASSERT_TRUE(m_store->AttachDoc(c, doc));
    ASSERT_TRUE(m_store->AttachDoc(m_root, doc));
    const uint32_t part = m_store->CreateDoc(ClDocId(1, 0x20000));
    ASSERT_TRUE(m_store->AttachDoc(b, part));
    Doc(2, m_root);

    const std::string names = m_store->GetAllParentNamesByDocId(ClDocId(1, 0x10000));
    EXPECT_TRUE(names == "A\nC" || names == "C\nA") << names;
    EXPECT_STREQ(m_store->GetAllParentNamesByDocId(ClDocId(2, 0x10000)), "") << "the root is left out";
    EXPECT_STREQ(m_store->GetAllParentNamesByDocId(ClDocId(9, 0)), "") << "an unknown document";

    const struct {
        int mode;
        size_t count;  // folder ids found (the root left out)
    } cases[] = {{4, 3}, {5, 2}, {6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DBA_ARRAY documents;
        std::unique_ptr<REF_BOOK_ID_ARRAY> ids(m_store->GetAllParentIdByDocId(ClDocId(1, 0x10000), &documents, nullptr, c.mode));
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(static_cast<size_t>(ids->GetSize()), c.count);
        EXPECT_EQ(documents.GetSize(), ids->GetSize()) << "the two arrays run parallel";
        for (INT_PTR i = 0; i < ids->GetSize(); ++i)
            EXPECT_NE((*ids)[i], ROOT_BOOK_ID);
    }
    EXPECT_EQ(m_store->GetAllParentIdByDocId(ClDocId(1, 0x10000), nullptr, nullptr, 7), nullptr);
    EXPECT_EQ(ChainCodes(), Codes{7073});
    CleareError();
}

// The checker's folder pass names each kind of damage.
TEST_F(DbFolderTest, TheCheckerNamesEachDamage)
{
    const struct {
        const char* what;
        std::function<void(uint32_t a, uint32_t b, uint32_t held, uint32_t loose)> damage;
        const char* problem;
    } cases[] = {
        {"a stale count",
         [this](uint32_t a, uint32_t, uint32_t, uint32_t) {
             FOLDER_RECORD* record = m_store->GetFolderDb()->GetFolderRecord();
             ASSERT_EQ(record->SetDba(a), 0);
             record->SetNumSubFolder(5);
             ASSERT_EQ(record->Flush(), 0);
         },
         "NumSubFolder 5 but 1 sub-folders"},
        {"a closure too large",
         [this](uint32_t, uint32_t b, uint32_t, uint32_t loose) {
             GRAND_PARENT_FOLDER_FIELD closure;
             ASSERT_EQ(closure.Create(m_store->GetFolderDb()), 0);
             ASSERT_EQ(closure.Open(b), 0);
             ASSERT_EQ(closure.Insert(loose), 0);
             ASSERT_EQ(closure.Close(), 0);
         },
         "documents attached neither to it nor below it"},
        {"a closure too small",
         [this](uint32_t a, uint32_t, uint32_t held, uint32_t) {
             GRAND_PARENT_FOLDER_FIELD closure;
             ASSERT_EQ(closure.Create(m_store->GetFolderDb()), 0);
             ASSERT_EQ(closure.Open(a), 0);
             ASSERT_EQ(closure.Delete(held), 0);
             ASSERT_EQ(closure.Close(), 0);
         },
         "its closure lacks 1 documents"},
        {"an id above Reserved",
         [this](uint32_t, uint32_t, uint32_t, uint32_t) {
             ASSERT_EQ(m_store->GetFolderDb()->GetFolderSystemRecord()->SetReservedId(REF_BOOK_ID(sBOOK_ID{0, 1})), 0);
         },
         "its id lies above Reserved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAndOpen();
        const uint32_t a = Folder("A", m_root);
        const uint32_t b = Folder("B", a);
        const uint32_t held = Doc(1, b);
        const uint32_t loose = Doc(2, 0);
        c.damage(a, b, held, loose);
        ASSERT_EQ(m_store->DbFlush(), 1);
        m_check = false;
        Close();
        m_check = true;
        std::vector<std::string> problems;
        EXPECT_FALSE(ClCheckDatabase(Dbs(), &problems));
        EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                               [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }),
                  problems.end())
            << testing::PrintToString(problems);
    }
}

}  // namespace
