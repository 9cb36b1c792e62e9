// The found-documents folder over the fixture base's query history: the
// root's list shows every saved search and the documents filed under the
// root, and only it may be edited and copied from; a search's list shows
// its documents, each row carrying the highlight data of its stored
// inquiry (none for a search without one); copied searches are marked to
// be pasted without the searches below them.
#include "storage/objects/tavfoundfolder.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/model/inquirydump.h"
#include "common/model/orvdocparam.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/tests/tavfolderkit.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {
namespace {

// Each test builds its own tree of searches with Search and File directly in the history's store,
// then looks at it through List, which asks the folder's view. Objects handed out with a reference
// go onto m_objects instead of being released in the tests.
class TavFoundFolderTest : public TavFolderTest {
protected:
    void SetUp() override
    {
        TavFolderTest::SetUp();
        // The id in this string is the one pGetAttrib is asked for below, so the two must change
        // together. The attribute is added before OpenWith, because the base has to know it when
        // m_history is fetched.
        AddAttr("History", "TypeId = 16");
        OpenWith();
        m_history = Base()->pGetAttrib(16)->GetAccRefBook();
        m_found = tavtest::NewObject<TavAttr>(RUNTIME_CLASS(ClTavFoundFolder), IID_TavAttr);
        ASSERT_NE(m_found, nullptr);
        m_objects.push_back(m_found);
        ASSERT_EQ(InitOn(m_found, "History"), S_OK);
        m_view = Query<TavFolderView>(m_found, IID_TavFolderView);
        m_root = m_history->GetRootFolder();
    }
    // The returned pointer is borrowed: callers must not release it, and it is usable only while
    // another reference, here the one kept on m_objects, holds the object.
    template <typename Interface>
    static Interface* Query(IUnknown* object, const IID& iid)
    {
        Interface* out = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&out)), S_OK);
        if (out)
            out->Release();  // the object keeps it alive
        return out;
    }
    // A negative hilightId leaves the search without a stored inquiry. Otherwise a dump holding
    // that id and the three bytes "abc" becomes the folder's user data. The parent may be the root
    // or another search.
    uint32_t Search(uint32_t parent, const char* name, LONG hilightId)
    {
        const uint32_t folder = m_history->CreateFolder(name, REF_BOOK_ID());
        EXPECT_TRUE(folder && m_history->AttachSubFolder(parent, folder));
        if (hilightId >= 0) {
            ClInqDump dump;
            ClHilightData data;
            const BYTE bytes[] = {'a', 'b', 'c'};
            EXPECT_TRUE(data.SetData(hilightId, bytes, sizeof bytes));
            EXPECT_TRUE(dump.SetHilightData(data));
            BYTE* mini = nullptr;
            const int length = dump.GetMiniDump(&mini);
            EXPECT_TRUE(m_history->SetUserData(folder, mini, static_cast<uint32_t>(length)));
        }
        return folder;
    }
    void File(uint32_t folder, uint32_t number)
    {
        const uint32_t record = m_history->CreateDoc(ClDocId(number, 0));
        // A failed ASSERT leaves only File, so the calling test goes on. Search returns a value
        // and therefore has to use EXPECT.
        ASSERT_TRUE(record && m_history->AttachDoc(folder, record));
    }
    TavDList* List(uint32_t folder)
    {
        // Folder 0 gives the root's list, although documents are filed there under m_root. The
        // result is null when the call failed.
        TavDList* list = nullptr;
        EXPECT_EQ(m_view->GetDocList(folder, &list), S_OK);
        if (list)
            m_objects.push_back(list);
        return list;
    }

    ACCESS_FOLDER* m_history = nullptr;
    TavAttr* m_found = nullptr;
    TavFolderView* m_view = nullptr;
    uint32_t m_root = 0;
};

TEST_F(TavFoundFolderTest, TheRootListsSearchesAndOnlyItMayBeEdited)
{
    // The nested search and documents 1 and 2 lie below this one, so the root itself holds two
    // searches and document 3.
    const uint32_t first = Search(m_root, "Первый", 7);
    Search(first, "Вложенный", 9);
    Search(m_root, "Второй", -1);
    File(m_root, 3);
    File(first, 1);
    File(first, 2);
    TavDList* root = List(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCount(), 3);  // two searches, one document
    EXPECT_EQ(root->CanEdit(), 1);
    EXPECT_EQ(Query<OrvCopyPaste>(root, IID_OrvCopyPaste)->GetAllowedEffects(), 1u);
    TavDList* search = List(first);
    EXPECT_EQ(search->GetCount(), 2);  // its documents, not the search below it
    EXPECT_EQ(search->CanEdit(), 0);
    EXPECT_EQ(Query<OrvCopyPaste>(search, IID_OrvCopyPaste)->GetAllowedEffects(), 0u);
    // The folder itself is only ever copied from.
    EXPECT_EQ(Query<OrvCopyPaste>(m_found, IID_OrvCopyPaste)->GetAllowedEffects(), 1u);
}

TEST_F(TavFoundFolderTest, EveryRowCarriesItsSearchsHighlightData)
{
    const uint32_t first = Search(m_root, "Первый", 7);
    // Its id 9 differs from the parent's 7, so a row of the parent that took the wrong inquiry
    // would show.
    Search(first, "Вложенный", 9);
    const uint32_t second = Search(m_root, "Второй", -1);
    File(first, 1);
    File(first, 2);
    File(second, 4);
    const struct {
        uint32_t m_folder;
        bool m_carries;
    } cases[] = {{first, true}, {second, false}};
    for (const auto& c : cases) {
        TavDList* list = List(c.m_folder);
        auto* state = Query<TavItemState>(list, IID_TavItemState);
        // An empty list would skip the loop and pass without checking a row.
        ASSERT_GT(list->GetCount(), 0);
        for (int row = 0; row < list->GetCount(); ++row) {
            SCOPED_TRACE(row);
            ASSERT_EQ(list->SetCurrent(row), S_OK);
            // A new record for each row keeps a flag set by the previous row from counting for
            // this one.
            ClOrvDocParam record;
            // The call succeeds for a search without an inquiry too; only the flag in the record
            // tells whether highlight data was filled in.
            EXPECT_EQ(state->FillItemState(ClOrvDocParam::kHilightHeld, &record), S_OK);
            EXPECT_EQ((record.m_dwParamFlags & ClOrvDocParam::kHilightHeld) != 0, c.m_carries);
            if (!c.m_carries)
                continue;
            EXPECT_EQ(record.m_hilightData.GetId(), 7);
            ASSERT_EQ(record.m_hilightData.GetDataLength(), 3);
            EXPECT_EQ(record.m_hilightData.GetData()[0], 'a');
        }
    }
}

TEST_F(TavFoundFolderTest, CopiedSearchesGoWithoutTheSearchesBelowThem)
{
    const uint32_t first = Search(m_root, "Первый", 7);
    Search(first, "Вложенный", 9);
    // From the tree.
    auto* copy = Query<OrvCopyPaste>(m_found, IID_OrvCopyPaste);
    ASSERT_EQ(m_view->SetCurrentFolder(first), S_OK);
    // The folder copied is the current one, not the root passed here: the object list read below
    // names only the first search.
    ASSERT_EQ(copy->AddToCopy(m_root), S_OK);
    // From the root's list.
    TavDList* root = List(0);
    // Row 0 is the first search, the only entry directly under the root.
    ASSERT_EQ(root->SetCurrent(0), S_OK);
    auto* listCopy = Query<OrvCopyPaste>(root, IID_OrvCopyPaste);
    ASSERT_EQ(listCopy->AddToCopy(0), S_OK);
    for (OrvCopyPaste* from : {copy, listCopy}) {
        COleDataSource* source = nullptr;
        ASSERT_EQ(from->GetDataSource(0, 0, &source), S_OK);
        m_objects.push_back(source);
        std::vector<BYTE> bytes;
        // Registering a format name again returns the same id, so this finds the data under the
        // name it was stored with.
        ASSERT_TRUE(DataObjectGetBytes(source, RegisterClipboardFormat("OrvCFSTR_ObjList"), &bytes));
        TAV_OBJ_LIST list;
        ASSERT_TRUE(TavReadObjList(bytes.data(), bytes.size(), &list));
        // Both ways of copying must give the same flag and name the first search alone, without an
        // entry for the nested one.
        EXPECT_EQ(list.m_flags, 2u);
        EXPECT_EQ(list.m_folders, std::vector<uint32_t>{first});
    }
}

}  // namespace
}  // namespace attribtest
