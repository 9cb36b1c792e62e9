// The folder cursor and the walks around it: sub-folders attached,
// detached, listed and looked up; documents held directly (with and
// without "FolderField") and in a folder's closure; the parents of a
// folder and the folders of a document over the container links; the
// sub-folder walk by order number; and the codes a dictionary missing one
// object fails with. Every store ends with the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/storekit.h"

namespace {

using enginetest::ChainCodes;
using foldertest::DropLine;
using foldertest::EditedSchema;
using foldertest::FolderStoreTest;

std::vector<uint32_t> Of(const DBA_ARRAY* array)
{
    std::vector<uint32_t> out;
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
        out.push_back((*array)[i]);
    return out;
}

std::vector<uint32_t> Sorted(std::vector<uint32_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(FolderStoreTest, CursorAttachesDetachesAndLists)
{
    Make();
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    const uint32_t root = Root();
    const uint32_t b = Folder("b", root), a = Folder("a", root), c = Folder("c", root);
    // A folder under two parents.
    ASSERT_TRUE(m_parent.AttachSubFolder(a, c));

    std::unique_ptr<DBA_ARRAY> subs(m_parent.GetAllSubFolder(root, nullptr));
    EXPECT_EQ(Of(subs.get()), (std::vector<uint32_t>{a, b, c})) << "by name";
    m_parent.GetAllSubFolder(a, subs.get());
    EXPECT_EQ(Of(subs.get()), (std::vector<uint32_t>{a, b, c})) << "no address twice";

    ASSERT_TRUE(m_parent.Open(root));
    EXPECT_EQ(m_parent.GetSubFolder(kFldrStepLast), c);
    EXPECT_EQ(m_parent.GetSubFolder(kFldrStepPrev), b);
    EXPECT_EQ(m_parent.FindSubFolder("a"), a);
    EXPECT_EQ(m_parent.FindSubFolder("d"), 0u);
    EXPECT_TRUE(m_parent.SetCurrentSubFolder(root, b));
    EXPECT_EQ(m_parent.GetSubFolder(kFldrStepNext), c);
    EXPECT_FALSE(m_parent.SetCurrentSubFolder(b, a));

    INVERT_FOLDER_FOLDER parents;
    ASSERT_EQ(parents.Create(Db()), 0);
    ASSERT_EQ(parents.OpenConnection(c), 0);
    std::vector<uint32_t> seen;
    for (uint32_t p = parents.GetParent(kFldrStepFirst); p; p = parents.GetParent(kFldrStepNext))
        seen.push_back(p);
    EXPECT_EQ(Sorted(seen), Sorted({root, a}));
    bool failed = true;
    EXPECT_TRUE(parents.HasOtherParent(root, &failed));
    EXPECT_TRUE(parents.FindParent(a, &failed));
    EXPECT_FALSE(parents.FindParent(b, &failed));
    EXPECT_FALSE(failed);
    parents.Close();

    ASSERT_TRUE(m_parent.DettachSubFolder(a, c));
    ASSERT_EQ(parents.OpenConnection(c), 0);
    EXPECT_FALSE(parents.HasOtherParent(root, &failed));
    EXPECT_FALSE(failed);
    parents.Close();
    // The one-argument forms work on the open folder; the count is written on close.
    ASSERT_TRUE(m_parent.Open(b));
    ASSERT_TRUE(m_parent.AttachSubFolder(a));
    ASSERT_TRUE(m_parent.Close());
    FOLDER_RECORD* record = Db()->GetFolderRecord();
    ASSERT_EQ(record->SetDba(b), 0);
    EXPECT_EQ(record->GetNumSubFolder(), 1u);
    ASSERT_EQ(record->SetDba(a), 0);
    EXPECT_EQ(record->GetNumSubFolder(), 0u) << "attach then detach";

    // Not open: the one-argument forms fail with their codes.
    EXPECT_EQ(m_parent.FindSubFolder("a"), 0u);
    EXPECT_FALSE(m_parent.AttachSubFolder(c));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7201, 7205, 7202}));
    CleareError();
    EXPECT_FALSE(m_parent.Open(0));
    EXPECT_EQ(ChainCodes().back(), 7203);
    CleareError();
    ASSERT_EQ(Db()->DbFlush(), 1);
}

// A child attached again changes nothing, whatever lookup ran in between
// (a search leaves its key in the sub-folder index's key record).
TEST_F(FolderStoreTest, AttachingAChildAlreadyThereChangesNothing)
{
    Make();
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    const uint32_t root = Root();
    const uint32_t a = Folder("a", root), b = Folder("b", root);
    const struct {
        const char* between;
        const char* search;  // a name looked up in root, or none
    } cases[] = {{"nothing", nullptr}, {"a search for another name", "b"}, {"a search for its name", "a"},
                 {"a search for no name", "zz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between);
        ASSERT_TRUE(m_parent.Open(root));
        if (c.search) {
            m_parent.FindSubFolder(c.search);
        }
        EXPECT_TRUE(m_parent.AttachSubFolder(a));
        EXPECT_TRUE(m_parent.AttachSubFolder(root, a));
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
        std::unique_ptr<DBA_ARRAY> subs(m_parent.GetAllSubFolder(root, nullptr));
        EXPECT_EQ(Of(subs.get()), (std::vector<uint32_t>{a, b}));
        FOLDER_RECORD* record = Db()->GetFolderRecord();
        ASSERT_EQ(record->SetDba(root), 0);
        EXPECT_EQ(record->GetNumSubFolder(), 2u);
        CleareError();
    }
    ASSERT_EQ(Db()->DbFlush(), 1);
}

TEST_F(FolderStoreTest, DocumentsDirectlyAndInTheClosure)
{
    for (const char* schema : {"refbook", "folderbare"}) {
        SCOPED_TRACE(schema);
        Make(schema);
        ASSERT_TRUE(Open(ACC_OPEN_EDIT));
        const bool direct = std::string(schema) == "refbook";
        EXPECT_EQ(m_parent.HasFolderField(), direct);
        EXPECT_EQ(Db()->GetInvertFolderField() != nullptr, direct);
        const uint32_t root = Root();
        const uint32_t a = Folder("a", root);
        const uint32_t d1 = m_store->CreateDoc(ClDocId(5, 0));
        const uint32_t d2 = m_store->CreateDoc(ClDocId(3, 0x00020000));
        ASSERT_NE(d1, 0u);
        ASSERT_NE(d2, 0u);
        for (uint32_t doc : {d1, d2, d1})
            EXPECT_TRUE(m_parent.AttachDoc(a, doc));
        EXPECT_TRUE(m_parent.AttachDoc(root, d1));
        ClDocIdArr ids;
        std::unique_ptr<DBA_ARRAY> docs(m_parent.GetAllSubDoc(a, nullptr, &ids));
        ASSERT_NE(docs, nullptr);
        if (direct) {
            EXPECT_EQ(Of(docs.get()), (std::vector<uint32_t>{d2, d1})) << "in document-id order, once each";
            ASSERT_EQ(ids.GetSize(), 2);
            EXPECT_EQ(ids[0], ClDocId(3, 0x00020000));
            EXPECT_EQ(m_parent.FindDoc(a, 5, 0), d1);
            EXPECT_EQ(m_parent.FindDoc(a, 5, 1), 0u);
            INVERT_FOLDER_FIELD* folders = Db()->GetInvertFolderField();
            ASSERT_EQ(folders->OpenConnection(d1), 0);
            std::vector<uint32_t> seen;
            for (uint32_t f = folders->GetParent(kFldrStepFirst); f; f = folders->GetParent(kFldrStepNext))
                seen.push_back(f);
            EXPECT_EQ(Sorted(seen), Sorted({root, a}));
            folders->Close();
            EXPECT_TRUE(m_parent.DettachDoc(a, d1));
            docs.reset(m_parent.GetAllSubDoc(a, nullptr, nullptr));
            EXPECT_EQ(Of(docs.get()), std::vector<uint32_t>{d2});
        } else {
            EXPECT_EQ(Of(docs.get()), std::vector<uint32_t>{}) << "nothing is held directly";
            EXPECT_EQ(m_parent.FindDoc(a, 5, 0), 0u);
            EXPECT_TRUE(m_parent.DettachDoc(a, d1));
        }
        // The closure index is there either way (and holds the database
        // open while it lives).
        auto closure_owner = std::make_unique<GRAND_PARENT_FOLDER_FIELD>();
        GRAND_PARENT_FOLDER_FIELD& closure = *closure_owner;
        ASSERT_EQ(closure.Create(Db()), 0);
        ASSERT_EQ(closure.Open(root), 0);
        EXPECT_EQ(Db()->GetFolderRecord()->GetDba(), root);
        EXPECT_EQ(closure.Insert(d1), 0);
        EXPECT_EQ(closure.Insert(d2), 0);
        EXPECT_EQ(closure.Insert(d1), 1) << "already there";
        ASSERT_TRUE(closure.Reset());
        ClDocId first;
        ASSERT_TRUE(closure.GetDocId(first));
        EXPECT_EQ(first, ClDocId(3, 0x00020000));
        EXPECT_EQ(closure.Find(5, 0, 9), 1) << "nothing after the last entry";
        EXPECT_EQ(closure.Delete(d1), 0);
        EXPECT_EQ(closure.Delete(d1), 0) << "a document not there counts as removed";
        EXPECT_EQ(closure.Close(), 0);
        EXPECT_EQ(Db()->GetFolderRecord()->GetDba(), 0u);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
        // The closure must be empty of d2 before the store closes: a
        // closure entry is a link the checker follows.
        ASSERT_EQ(closure.Open(root), 0);
        EXPECT_EQ(closure.Delete(d2), 0);
        EXPECT_EQ(closure.Close(), 0);
        closure_owner.reset();
        // Nor may a folder hold a document directly that its closure lacks.
        EXPECT_TRUE(m_parent.DettachDoc(a, d2));
        EXPECT_TRUE(m_parent.DettachDoc(root, d1));
        EXPECT_EQ(Db()->DbFlush(), 1);
        Close();
    }
}

TEST_F(FolderStoreTest, SubFoldersWalkByOrderNumber)
{
    Make();
    ASSERT_TRUE(Open(ACC_OPEN_EDIT));
    const uint32_t root = Root();
    const uint32_t a = Folder("a", root), b = Folder("b", root), c = Folder("c", root);
    FOLDER_RECORD* record = Db()->GetFolderRecord();
    record->SetOrder(a, 30);
    record->SetOrder(b, 10);
    record->SetOrder(c, 10);
    ClEngFolderFolder walk(record);
    ASSERT_EQ(walk.Bind(Db()), 0);
    ASSERT_EQ(walk.OpenIndex(root), 0);
    std::vector<uint32_t> seen;
    for (int16_t step = kFldrStepFirst; walk.GetRec(step, DB_STEP_RECORD) == 0; step = kFldrStepNext)
        seen.push_back(walk.GetCurrentDba());
    EXPECT_EQ(seen, (std::vector<uint32_t>{b, c, a})) << "ties in name order";
    ASSERT_EQ(walk.GetRecByDba(c), 0);
    ASSERT_EQ(walk.GetRec(kFldrStepPrev, DB_STEP_RECORD), 0);
    EXPECT_EQ(walk.GetCurrentDba(), b);
    ASSERT_EQ(walk.GetRec(kFldrStepLast, DB_STEP_RECORD), 0);
    EXPECT_EQ(walk.GetCurrentDba(), a);
    EXPECT_EQ(walk.GetRec(kFldrStepNext, DB_STEP_RECORD), 1);
    walk.CloseIndex();
    EXPECT_EQ(Db()->DbFlush(), 1);
}

// Each dictionary lacks one object: the required ones fail the open (or
// the object's creation) with their codes, the optional ones open.
TEST_F(FolderStoreTest, DictionariesMissingOneObject)
{
    enum Later { kNothing, kClosure, kParents };
    const std::string refbook = SchemaText("refbook");
    const struct {
        const char* what;
        std::string text;
        bool opens;
        std::vector<uint16_t> codes;  // the newest codes on the chain
        Later later;                  // an object made after the open, failing with 7120 or 7230
    } cases[] = {
        {"SYSTEM title", DropLine(refbook, "  field FolderName string 128 var", 0), false, {7220, 4210, 7300}},
        {"NumSubFolder", EditedSchema("refbook", "NumSubFolder", ""), false, {7406, 7300}},
        {"SysFolder2Name", EditedSchema("refbook", "SysFolder2Name", "OtherName"), false, {7002, 7300}},
        {"SysFolder2ID", EditedSchema("refbook", "SysFolder2ID", "OtherId"), false, {7011, 7300}},
        {"FolderFolder key", EditedSchema("refbook", "FolderFolder", "OtherFolder"), false, {7021, 7200}},
        {"FolderFolder link", EditedSchema("refbook", "keylink FolderFolder", ""), true, {}, kParents},
        {"FolderField key", EditedSchema("refbook", "FolderField", ""), true, {}},
        {"FolderField link", EditedSchema("refbook", "keylink FolderField", ""), true, {}},
        {"GrandParentFolderField", EditedSchema("refbook", "GrandParentFolderField", "OtherClosure"), true, {},
         kClosure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeText(c.text);
        EXPECT_EQ(Open(ACC_OPEN_EDIT), c.opens);
        // The open's codes in order (closing the half-opened database adds its own after them).
        const std::vector<uint16_t> codes = ChainCodes();
        EXPECT_TRUE(c.codes.empty() ? codes.empty()
                                    : std::search(codes.begin(), codes.end(), c.codes.begin(), c.codes.end()) !=
                                          codes.end())
            << testing::PrintToString(codes);
        for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
            if (e->m_code == 7220) {
                EXPECT_EQ(e->m_module, 4000) << "recorded through the document store's function";
                EXPECT_EQ(e->get_mess(), nullptr);
            }
        if (c.later == kClosure) {
            GRAND_PARENT_FOLDER_FIELD closure;
            EXPECT_EQ(closure.Create(Db()), -1);
            EXPECT_EQ(ChainCodes().back(), 7120);
        } else if (c.later == kParents) {
            INVERT_FOLDER_FOLDER parents;
            EXPECT_EQ(parents.Create(Db()), -1);
            EXPECT_EQ(ChainCodes().back(), 7230);
        }
        CleareError();
        Close();
    }
}

}  // namespace
