// The folder-tree store's own life: opening an empty store creates its
// root through a writable reopen, opening twice, a failed open leaving
// only 7029; folders created with ids and names (codes 7072, 7033/7071,
// 7048), renamed (the root renames the title), found by name and id; the
// rule that operations fail at once while an error is pending, with its
// exceptions; the idle cache of the root's sub-folders; and the stream of
// a folder's closure. Every store ends with the checker.
#include <gtest/gtest.h>

#include <functional>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"
#include "engine/tests/dbfolderkit.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/basemaker.h"

namespace {

using dbfoldertest::ClTestFolderStore;
using dbfoldertest::DbFolderTest;
using enginetest::ChainCodes;
using Codes = std::vector<uint16_t>;

// Whether an operation made an object (which is deleted).
template <typename T>
bool Made(T* made)
{
    // The object is owned from the first line on, so a table row can ask for an array or a stream
    // and keep only the yes or no; a null result leaves nothing to delete.
    std::unique_ptr<T> owned(made);
    return made != nullptr;
}

TEST_F(DbFolderTest, AnEmptyStoreOpenedForReadingGetsItsRoot)
{
    MakeAndOpen();
    // MakeAndOpen opened for writing; now from scratch, read only.
    m_folder = std::make_unique<containertest::TempFolder>();
    ClBaseRequest request;
    request.m_schemaText = dbtest::SchemaText("refbook");
    request.m_folder = m_folder->Path();
    request.m_name = "RefBook";
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
    // Close runs the checker on Dbs(), which is built from m_folder and so names the new base by
    // now; that base has to be made before this call.
    Close();
    ASSERT_TRUE(Open(ACC_OPEN_READ)) << testing::PrintToString(ChainCodes());
    EXPECT_EQ(ChainCodes(), Codes{});
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE)) << "reopened as asked";
    const uint32_t root = m_store->GetRootFolder();
    ASSERT_NE(root, 0u);
    EXPECT_STREQ(m_store->GetFolderName(root), "Рубрикатор");
    EXPECT_EQ(m_store->GetFolderId(root), ROOT_BOOK_ID);
    EXPECT_TRUE(m_store->IsDbOpen(m_folder->Path().c_str(), ACC_OPEN_READ));

    // The same path and mode: nothing happens; another mode reopens.
    DOC_BASE* before = m_store->GetDb();
    EXPECT_TRUE(m_store->_OpenDb(m_folder->Path().c_str(), ACC_OPEN_READ, 0));
    EXPECT_EQ(m_store->GetDb(), before);
    EXPECT_TRUE(m_store->_OpenDb(m_folder->Path().c_str(), ACC_OPEN_EDIT, 0));
    EXPECT_TRUE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    // An equal address shows that the writable open found the root made earlier and did not add a
    // second one.
    EXPECT_EQ(m_store->GetRootFolder(), root);
}

TEST_F(DbFolderTest, AFailedOpenLeavesOnly7029)
{
    MakeAndOpen();
    Close();
    // This store is the test's own and not m_store, so TearDown neither releases it nor runs the
    // checker for it; the test has to release it by hand.
    auto* store = new ClTestFolderStore();
    const std::string missing = m_folder->Path() + "nothing-here";
    EXPECT_FALSE(store->_OpenDb(missing.c_str(), ACC_OPEN_READ, 0));
    // ChainCodes lists the oldest error first and the newest last, so 7029 was set first and 7040
    // was put on top of it.
    EXPECT_EQ(ChainCodes(), (Codes{7029, 7040}));
    CleareError();
    EXPECT_FALSE(store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
    store->Release();
}

TEST_F(DbFolderTest, CreateFolderWithIdsAndNames)
{
    // Each pass makes a base of its own, because the folders made under one setting would change
    // the ids and answers under the other. MakeAndOpen closes and checks the base of the pass
    // before.
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "unique names" : "names may repeat");
        MakeAndOpen("", unique);
        const REF_BOOK_ID ten(sBOOK_ID{0, 10});
        const uint32_t folder = m_store->CreateFolder("Папка", ten);
        ASSERT_NE(folder, 0u);
        // The rows run in order on one store. The used id with the same name, blanks at the ends
        // ignored, gives the folder silently; a name that differs in case gives it with 7072;
        // another name gives nothing, with 7033 and 7071. A taken name with a free or an empty id
        // makes a second folder, or with unique names gives the first one with 7048.
        const struct {
            const char* name;
            REF_BOOK_ID id;
            bool same;        // the existing folder is the answer
            Codes codes;      // left on the chain
        } cases[] = {
            {"Папка", ten, true, {}},
            {"  Папка ", ten, true, {}},
            {"пАПКА", ten, true, {7072}},
            {"Другая", ten, false, {7033, 7071}},
            {"Папка", REF_BOOK_ID(sBOOK_ID{0, 11}), unique, unique ? Codes{7048} : Codes{}},
            {"Папка", EMPTY_BOOK_ID, unique, unique ? Codes{7048} : Codes{}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const uint32_t got = m_store->CreateFolder(c.name, c.id);
            EXPECT_EQ(ChainCodes(), c.codes);
            // A code left by one row would make CreateFolder fail at once in the next.
            CleareError();
            // The flag is tested before the codes because a code does not always mean failure:
            // 7072 and 7048 come together with the existing folder, while 7033 and 7071 come with
            // 0.
            if (c.same) {
                EXPECT_EQ(got, folder);
            } else if (!c.codes.empty()) {
                EXPECT_EQ(got, 0u);
            } else {
                EXPECT_NE(got, 0u);
                EXPECT_NE(got, folder);
            }
        }
        // A fresh name is made with a new id, after the largest one.
        const uint32_t fresh = m_store->CreateFolder("Новая", EMPTY_BOOK_ID);
        // Where names may repeat, the last two rows made folders 11 and 12, so the new one gets
        // 13. With unique names they made none, the largest id is still 10 and the new one is 11.
        EXPECT_EQ(m_store->GetFolderId(fresh), REF_BOOK_ID(sBOOK_ID{0, unique ? 11u : 13u}));
        EXPECT_EQ(m_store->FindFolderById(ten), folder);
        EXPECT_STREQ(m_store->GetRefItemName(ten), "Папка");
        // An unknown id is answered with an empty string, not with null as GetFolderName answers a
        // bad address.
        EXPECT_STREQ(m_store->GetRefItemName(REF_BOOK_ID(sBOOK_ID{0, 99})), "");
        // A closed store.
        ClTestFolderStore closed;
        EXPECT_EQ(closed.CreateFolder("x", EMPTY_BOOK_ID), 0u);
        EXPECT_EQ(ChainCodes(), (Codes{7033, 7026}));
        CleareError();
        EXPECT_EQ(m_store->DbFlush(), 1);
    }
}

TEST_F(DbFolderTest, RenameFindByNameAndFolderIssue)
{
    MakeAndOpen();
    const uint32_t a = Folder("Альфа", m_root);
    // An empty or a null name counts as success but changes nothing, as the name read back after
    // both calls shows.
    EXPECT_TRUE(m_store->RenameFolder(a, ""));
    EXPECT_TRUE(m_store->RenameFolder(a, nullptr));
    EXPECT_STREQ(m_store->GetFolderName(a), "Альфа");
    // The two blanks inside the name are stored as one, so later searches have to use the name
    // with a single blank.
    EXPECT_TRUE(m_store->RenameFolder(a, "Бета  гамма"));
    EXPECT_STREQ(m_store->GetFolderName(a), "Бета гамма");
    EXPECT_EQ(m_store->FindSubFolder(m_root, "Бета гамма"), a);
    // Renaming the root renames the tree's title too.
    EXPECT_TRUE(m_store->RenameFolder(m_root, "Корень"));
    EXPECT_STREQ(m_store->GetTitle(), "Корень");

    EXPECT_EQ(m_store->FindFolderByName("бета гамма", true), 0u) << "exact is exact";
    EXPECT_EQ(m_store->FindFolderByName("Бета гамма", true), a);
    // The inexact search goes to the first name not before the text and accepts it only if it
    // holds the text. The names in order are now "Бета гамма" and "Корень": "Бет" leads to the
    // first, which holds it, while "Бк" falls between them and leads to "Корень", which does not.
    EXPECT_EQ(m_store->FindFolderByName("Бет", false), a) << "the next name holds the text";
    EXPECT_EQ(m_store->FindFolderByName("Бк", false), 0u) << "the next name does not";
    EXPECT_EQ(ChainCodes(), Codes{});

    EXPECT_TRUE(m_store->IsFolderIssue(a));
    // The same bad address is treated in two ways. IsFolderIssue answers false and leaves the
    // chain empty; GetFolderName below returns null and leaves 7036 as the newest code, which must
    // be cleared before the store is used again.
    EXPECT_FALSE(m_store->IsFolderIssue(0xFFFFFF00u));
    EXPECT_EQ(ChainCodes(), Codes{}) << "the chain is cleared";
    EXPECT_EQ(m_store->GetFolderName(0xFFFFFF00u), nullptr);
    EXPECT_EQ(ChainCodes().back(), 7036);
    CleareError();
    Close();
    // The renamed root is found again by the stored title.
    ASSERT_TRUE(Open(ACC_OPEN_READ));
    // The new store object comes with the default title again, which no folder bears since the
    // rename; the equal address shows that the root was not looked for, or made anew, under that
    // title.
    EXPECT_EQ(m_store->GetRootFolder(), m_root);
}

// With an error pending every operation fails at once, except those that
// only look at the store or clear the chain; the store is not changed.
TEST_F(DbFolderTest, OperationsFailWhileAnErrorIsPending)
{
    MakeAndOpen();
    const uint32_t a = Folder("a", m_root);
    const uint32_t b = Folder("b", m_root);
    const uint32_t doc = Doc(1, a);
    // The arguments fit the tree built above, so a refusal comes from the pending error and not
    // from a bad call: DettachSubFolder, for one, names a pair that is really linked. Lookups
    // compare with the value they would find, so a wrong answer does not pass for work done.
    const struct {
        const char* what;
        std::function<bool(DB_FOLDER*)> works;  // true when it did its work
        bool exception;
    } cases[] = {
        {"CreateFolder", [](DB_FOLDER* s) { return s->CreateFolder("c", EMPTY_BOOK_ID) != 0; }, false},
        {"RenameFolder", [a](DB_FOLDER* s) { return s->RenameFolder(a, "z") != 0; }, false},
        {"AttachSubFolder", [a, b](DB_FOLDER* s) { return s->AttachSubFolder(a, b) != 0; }, false},
        {"DettachSubFolder", [&](DB_FOLDER* s) { return s->DettachSubFolder(m_root, b) != 0; }, false},
        {"DeleteFolder", [&](DB_FOLDER* s) { return s->DeleteFolder(m_root, b) != 0; }, false},
        {"AttachDoc", [b, doc](DB_FOLDER* s) { return s->AttachDoc(b, doc) != 0; }, false},
        {"DettachDoc", [a, doc](DB_FOLDER* s) { return s->DettachDoc(a, doc) != 0; }, false},
        {"GetFolderName", [a](DB_FOLDER* s) { return s->GetFolderName(a) != nullptr; }, false},
        {"FindFolderByName", [a](DB_FOLDER* s) { return s->FindFolderByName("a", true) == a; }, false},
        {"GetAllSubFolder", [&](DB_FOLDER* s) { return Made(s->GetAllSubFolder(m_root, nullptr)); }, false},
        {"GetAllParents", [a](DB_FOLDER* s) { return Made(s->GetAllParents(a, nullptr, 1)); }, false},
        {"GetNumberSubDocument", [a](DB_FOLDER* s) { return s->GetNumberSubDocument(a) == 1; }, false},
        {"FindSubFolderRecursive", [a](DB_FOLDER* s) { return s->FindSubFolderRecursive(a, a) != 0; }, false},
        {"IsFolderPresent", [&](DB_FOLDER* s) { return s->IsFolderPresent(m_root) != 0; }, false},
        {"CacheStep", [](DB_FOLDER* s) { return s->CacheStep() != 0; }, false},
        {"CreateSearchCon", [](DB_FOLDER* s) { return Made(s->CreateSearchCon(ROOT_BOOK_ID, nullptr)); }, false},
        {"GetSubFolder", [&](DB_FOLDER* s) { return s->GetSubFolder(m_root, ACC_MODE_FIRST) == a; }, true},
        {"FindSubFolder", [&](DB_FOLDER* s) { return s->FindSubFolder(m_root, "b") == b; }, true},
        {"GetFolderId", [a](DB_FOLDER* s) { return s->GetFolderId(a) == REF_BOOK_ID(sBOOK_ID{0, 1}); }, true},
        {"GetFolderOrder", [a](DB_FOLDER* s) { return s->GetFolderOrder(a) == 2; }, true},
        {"IsOrderActual", [](DB_FOLDER* s) { return s->IsOrderActual() != 0; }, true},
        {"OpenFolder", [a](DB_FOLDER* s) { return s->OpenFolder(a) != 0 && s->CloseFolder() != 0; }, true},
        {"CompareFolders", [a, b](DB_FOLDER* s) { return s->CompareFolders(a, b) < 0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FldrSetErrorCode(7001, nullptr);
        EXPECT_EQ(c.works(m_store), c.exception);
        // Only the oldest code is compared, since an operation may add codes of its own behind
        // 7001; the point is that it did not clear the chain.
        EXPECT_EQ(ChainCodes().front(), 7001);
        CleareError();
    }
    // Nothing changed.
    EXPECT_EQ(SubNames(m_root), (std::set<std::string>{"a", "b"}));
    // DettachDoc would have emptied the root's closure and AttachDoc would have put document 1
    // into b's, so these two sets show that neither of them ran.
    EXPECT_EQ(Closure(m_root), std::set<uint32_t>{1});
    EXPECT_EQ(Closure(b), std::set<uint32_t>{});
    // CloseDb clears the chain.
    FldrSetErrorCode(7001, nullptr);
    EXPECT_TRUE(m_store->CloseDb());
    EXPECT_EQ(ChainCodes(), Codes{});
}

TEST_F(DbFolderTest, TheRootCacheIsFilledOnceAndNeverRefreshed)
{
    MakeAndOpen();
    // The step size is static and so shared by all stores; it is saved here and put back below, or
    // later tests would fill their caches in steps of two.
    const int step = DB_FOLDER::m_nCacheStep;
    DB_FOLDER::m_nCacheStep = 2;
    std::set<std::string> names;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        Folder(name, m_root);
        names.insert(name);
    }
    // A call takes up to m_nCacheStep sub-folders and answers true once the cache is complete.
    // Five folders go in as 2, 2 and 1, so the third call is the first to answer true, and a
    // fourth just repeats it.
    EXPECT_FALSE(m_store->CacheStep());
    EXPECT_FALSE(m_store->CacheStep());
    EXPECT_TRUE(m_store->CacheStep()) << "five sub-folders in three steps of two";
    EXPECT_TRUE(m_store->CacheStep());
    DB_FOLDER::m_nCacheStep = step;
    EXPECT_EQ(SubNames(m_root), names);
    // A later sub-folder of the root: the cache misses it, the cursor does not.
    const uint32_t f = Folder("f", m_root);
    // SubNames asks GetAllSubFolder, which answers for the root from the finished cache, so f is
    // missing although it is attached. Code that needs the newest sub-folders has to walk the open
    // folder instead.
    EXPECT_EQ(SubNames(m_root), names);
    ASSERT_TRUE(m_store->OpenFolder(m_root));
    EXPECT_EQ(m_store->GetSubFolder(ACC_MODE_LAST), f);
    EXPECT_EQ(ChainCodes(), Codes{});
}

TEST_F(DbFolderTest, CacheStopsWhenItsLastFolderIsGone)
{
    MakeAndOpen();
    const int step = DB_FOLDER::m_nCacheStep;
    DB_FOLDER::m_nCacheStep = 1;
    const uint32_t a = Folder("a", m_root);
    Folder("b", m_root);
    // One step of size one leaves the cache unfinished: it holds a, and b is still to come.
    EXPECT_FALSE(m_store->CacheStep());
    // This has to come before the ASSERT below, which would leave the test on failure and keep the
    // step at one for the tests after it.
    DB_FOLDER::m_nCacheStep = step;
    ASSERT_TRUE(m_store->DeleteFolder(m_root, a));
    // The cache must be completed before it can answer for the root, but the folder it would
    // continue from, a, has been deleted. The call therefore gives up with null and 7404.
    EXPECT_EQ(m_store->GetAllSubFolder(m_root, nullptr), nullptr) << "no endless completion";
    EXPECT_EQ(ChainCodes().back(), 7404);
    CleareError();
}

TEST_F(DbFolderTest, AFoldersClosureAsAStream)
{
    MakeAndOpen();
    const uint32_t a = Folder("a", m_root);
    const uint32_t b = Folder("b", a);
    Doc(7, a);
    Doc(3, b);
    // Null has two meanings that only the chain tells apart: an unknown id leaves it empty, while
    // a stream that cannot be made leaves 4300.
    EXPECT_EQ(m_store->CreateSearchCon(REF_BOOK_ID(sBOOK_ID{0, 99}), nullptr), nullptr);
    EXPECT_EQ(ChainCodes(), Codes{}) << "no such folder is no failure";
    std::unique_ptr<SEARCH_CON> stream(m_store->CreateSearchCon(m_store->GetFolderId(a), nullptr));
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->WithCoords());
    EXPECT_EQ(stream->GetCoordHandle(), 0xFFFFFFFFu);
    // Without coordinates there is nothing to step through, and the argument comes back unchanged.
    EXPECT_EQ(stream->GetNextCoord(17), 17u);
    // The stream runs by document number and not by the order of attaching: 7 was attached first,
    // yet 3 is found first. The second Find starts at document 3 itself and moves on to 7.
    ASSERT_EQ(stream->Find(0, 0, 8), 0);
    ClDocId id;
    ASSERT_TRUE(stream->GetDocId(id));
    EXPECT_EQ(id.GetArtId(), 3u);
    ASSERT_EQ(stream->Find(3, 0x10000, 9), 0);
    ASSERT_TRUE(stream->GetDocId(id));
    EXPECT_EQ(id.GetArtId(), 7u);
    EXPECT_TRUE(stream->Reset());
    ASSERT_TRUE(stream->GetDocId(id));
    EXPECT_EQ(id.GetArtId(), 7u) << "a reset does not move";
    // This destroys the stream, unlike Reset above, which keeps both the stream and its position.
    stream.reset();
    // The count takes in the folders below: 7 hangs on a and 3 on b. The root holds no document
    // itself and still counts both.
    EXPECT_EQ(m_store->GetNumberSubDocument(a), 2);
    EXPECT_EQ(m_store->GetNumberSubDocument(m_root), 2);
}

TEST_F(DbFolderTest, AStreamThatCannotBeMadeIs4300InTheFolderGroup)
{
    // The schema is edited so that the closure field goes by another name; the root folder exists,
    // but the field its stream reads cannot be found.
    MakeAndOpen(foldertest::EditedSchema("refbook", "GrandParentFolderField", "OtherClosure"));
    EXPECT_EQ(m_store->CreateSearchCon(ROOT_BOOK_ID, nullptr), nullptr);
    ASSERT_EQ(ChainCodes().back(), 4300);
    const ERRORS* newest = ERRORS::GetLastErrors();
    // The code is no 7000 number but is filed under module 7000, and its text is the general one
    // for an unidentified error.
    EXPECT_EQ(newest->m_module, 7000);
    EXPECT_STREQ(newest->get_mess(), "Неопознанная ошибка");
    CleareError();
}

}  // namespace
