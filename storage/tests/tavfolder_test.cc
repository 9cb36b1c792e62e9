// The folder object over the fixture base's classifier: its tree slots
// (the root by id, sub-folders sorted and not, the null array, images of
// tree items, sub-folder tests, new and deleted folders), the folder as a
// current object, Init's refusal without a reference book, and copy, cut
// and paste: the formats a data source renders (exact sizes), the
// refusals, moves completed through the performed effect, a failed store
// paste that leaves the source alone, hostile blocks of every format, the
// non-empty folder notice and the release event. Data from another base
// comes through the storage master, whose entry for the other base's id
// leads back to this same storage.
#include "storage/objects/tavfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/srvname.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/coord.h"
#include "common/model/docid.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "engine/folders/accessfolder.h"
#include "platform/com/ocidl.h"
#include "platform/win/lebytes.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/tests/tavfolderkit.h"

namespace attribtest {
namespace {

std::vector<BYTE> Bytes(IDataObject* data, const char* format)
{
    std::vector<BYTE> bytes;
    EXPECT_TRUE(DataObjectGetBytes(data, RegisterClipboardFormat(format), &bytes)) << format;
    return bytes;
}

std::vector<BYTE> Effect(uint32_t effect, size_t size = 4)
{
    std::vector<BYTE> bytes(4);
    LeStore32(bytes.data(), effect);
    bytes.resize(size);
    return bytes;
}

TEST_F(TavFolderTest, TreeSlots)
{
    OpenWith();
    TavFolderView* view = View(Folder());
    const uint32_t root = view->GetRootFolder();
    ASSERT_NE(root, 0u);
    const uint32_t b = Make(root, "Бета");
    const uint32_t a = Make(root, "Альфа");
    const uint32_t a1 = Make(a, "Первая");
    EXPECT_EQ(view->FindFolderById(0xFFFFFFFF), root);
    EXPECT_EQ(view->GetSubFolders(root, nullptr, 1), E_INVALIDARG);
    DBA_ARRAY subs;
    subs.Add(77);
    // The classifier keeps order numbers: the sort by them answers false
    // as it succeeds, and the listing comes in their order.
    ASSERT_TRUE(Store()->IsOrderActual());
    ASSERT_EQ(view->GetSubFolders(root, &subs, 1), S_OK);
    ASSERT_EQ(subs.GetSize(), 2);
    EXPECT_EQ(subs[0], b);
    EXPECT_EQ(subs[1], a);
    EXPECT_EQ(view->GetCurrentFolder(), root);
    ASSERT_EQ(view->GetSubFolders(b, &subs, 0), S_OK);
    EXPECT_EQ(subs.GetSize(), 0);
    EXPECT_TRUE(view->HasSubFolders(a));
    EXPECT_FALSE(view->HasSubFolders(b));
    EXPECT_TRUE(view->IsFolderEmpty(b));
    EXPECT_FALSE(view->IsFolderEmpty(a));
    EXPECT_TRUE(view->IsSubFolder(a, a1, 0));
    EXPECT_FALSE(view->IsSubFolder(0, a1, 0));  // 0 stands for the root
    EXPECT_TRUE(view->IsSubFolder(0, a, 0));
    const struct {
        int m_expanded;
        int m_selected;
        int m_image;
    } images[] = {{1, 1, 2}, {0, 1, 2}, {1, 0, 1}, {0, 0, 0}};
    for (const auto& i : images)
        EXPECT_EQ(view->GetFolderImageIndex(a, i.m_expanded, i.m_selected), i.m_image)
            << i.m_expanded << i.m_selected;
    ULONG made = 0;
    ASSERT_EQ(view->NewFolder(b, &made), S_OK);
    EXPECT_TRUE(view->IsSubFolder(b, made, 0));
    EXPECT_EQ(view->DeleteFolder(b, made), S_OK);
    EXPECT_TRUE(view->IsFolderEmpty(b));
    void* reserved = nullptr;
    EXPECT_EQ(view->Reserved11(reserved, reserved), E_NOTIMPL);
}

TEST_F(TavFolderTest, TheCurrentFolderAsCurrentObjectAndItsName)
{
    OpenWith();
    ClTavFolder* folder = Folder();
    TavFolderView* view = View(folder);
    const uint32_t a = Make(view->GetRootFolder(), "Альфа");
    auto* current = static_cast<TavCurObj*>(folder->GetInterface(&IID_TavCurObj));
    EXPECT_FALSE(current->IsFolder());
    ASSERT_EQ(view->SetCurrentFolder(a), S_OK);
    EXPECT_TRUE(current->IsFolder());
    EXPECT_EQ(current->GetAttrSource(), Store());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(current->GetDocId()), a);
    ClDocId id(5, 6);
    EXPECT_EQ(current->CopyDocId(&id), E_NOTIMPL);
    EXPECT_TRUE(id.IsUndef());
    EXPECT_EQ(current->CopyDocId(nullptr), E_POINTER);
    EXPECT_EQ(current->IsBaseDocument(), 1);
    EXPECT_EQ(current->GetFileName(), nullptr);
    auto* names = static_cast<ISrvName*>(folder->GetInterface(&IID_ISrvName));
    EXPECT_STREQ(names->GetName(), "Альфа");
    // Its own interfaces through ISrvGetInterface; no marks without a source.
    auto* get = static_cast<ISrvGetInterface*>(folder->GetInterface(&IID_ISrvGetInterface));
    void* out = nullptr;
    EXPECT_EQ(get->GetInterface(IID_OrvCopyPaste, &out, nullptr, 0, nullptr), S_OK);
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(get->GetInterface(IID_TavMarks, &out, nullptr, 0, nullptr), E_UNEXPECTED);
    EXPECT_EQ(get->GetInterface(IID_TavFind, &out, nullptr, 0, nullptr), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(view->GetOverlayIndex(a), 0);
}

TEST_F(TavFolderTest, InitNeedsAReferenceBookAndReadsThePasteSetting)
{
    OpenWith("CanPasteFromAnotherDB = 0x1");
    EXPECT_EQ(Folder()->GetCanPasteFromAnotherDB(), 1u);
    auto* folder = new ClTavFolder;
    auto* attr = static_cast<TavAttr*>(folder->GetInterface(&IID_TavAttr));
    m_objects.push_back(attr);
    EXPECT_EQ(InitOn(attr, "Author"), E_FAIL);
}

// The anchor attribute's macro (null: none) and the id taken from it.
class TavFolderAnchorTest : public TavFolderTest,
                            public ::testing::WithParamInterface<std::pair<const char*, int32_t>> {};

TEST_P(TavFolderAnchorTest, TheAnchorAttributeMustBeDefined)
{
    const char* macro = GetParam().first;
    m_moreMacros = macro ? std::string("|_AnchorAttrId=") + macro : "";
    OpenWith();
    EXPECT_EQ(Folder()->GetAnchorAttrId(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Macros, TavFolderAnchorTest,
                         ::testing::Values(std::make_pair(nullptr, 0), std::make_pair("0xA", 10),
                                           std::make_pair("012", 10), std::make_pair("999", 0)));

// The tree of the copy tests: root with A (holding A1) and B.
class TavFolderCopyTest : public TavFolderTest {
protected:
    void Build(const std::string& more = "")
    {
        OpenWith(more);
        m_folder = Folder();
        m_view = View(m_folder);
        m_copy = CopyPaste(m_folder);
        m_root = m_view->GetRootFolder();
        m_a = Make(m_root, "A");
        m_a1 = Make(m_a, "A1");
        m_b = Make(m_root, "B");
    }
    // The data source of folder copied from parent.
    COleDataSource* Copied(uint32_t parent, uint32_t folder, int cut)
    {
        EXPECT_EQ(m_view->SetCurrentFolder(folder), S_OK);
        EXPECT_EQ(m_copy->AddToCopy(parent), S_OK);
        COleDataSource* source = nullptr;
        EXPECT_EQ(m_copy->GetDataSource(cut, 0, &source), S_OK);
        return source;
    }

    ClTavFolder* m_folder = nullptr;
    TavFolderView* m_view = nullptr;
    OrvCopyPaste* m_copy = nullptr;
    uint32_t m_root = 0, m_a = 0, m_a1 = 0, m_b = 0;
};

TEST_F(TavFolderCopyTest, TheDataSourcesFormats)
{
    Build();
    EXPECT_EQ(m_copy->GetAllowedEffects(), 3u);
    COleDataSource* none = nullptr;
    EXPECT_EQ(m_copy->GetDataSource(0, 0, &none), E_FAIL);  // nothing copied yet
    COleDataSource* source = Copied(m_root, m_a, 1);
    ASSERT_NE(source, nullptr);
    IDataObject* data = source->GetIDataObject(FALSE);
    const std::vector<BYTE> list = Bytes(data, "OrvCFSTR_ObjList");
    ASSERT_EQ(list.size(), 36u);
    TAV_OBJ_LIST read;
    ASSERT_TRUE(TavReadObjList(list.data(), list.size(), &read));
    EXPECT_TRUE(IsEqualGUID(read.m_dbid, Store()->GetDBID()));
    EXPECT_EQ(read.m_typeId, 13u);
    EXPECT_EQ(read.m_flags, 1u);
    EXPECT_EQ(read.m_folders, std::vector<uint32_t>{m_a});
    EXPECT_TRUE(read.m_documents.empty());
    const std::vector<BYTE> from = Bytes(data, "OrvCFSTR_SourceFolder");
    ASSERT_EQ(from.size(), 24u);
    EXPECT_EQ(LeLoad32(from.data() + 20), m_root);
    EXPECT_EQ(Bytes(data, "OrvCFSTR_PreferredDropEffect"), Effect(1));
    EXPECT_TRUE(m_copy->CanPaste(data, 0));
    EXPECT_EQ(m_copy->GetPreferredEffect(data, 0), 1u);
    EXPECT_FALSE(m_copy->CanPaste(nullptr, 0));
    source->InternalRelease();
}

TEST_F(TavFolderCopyTest, RefusedPastesChangeNothing)
{
    Build();
    COleDataSource* source = Copied(m_root, m_a, 0);
    IDataObject* data = source->GetIDataObject(FALSE);
    EXPECT_EQ(m_copy->Paste(0, data, 1, m_a1), ORV_E_PASTE_FOLDERMOVE);  // below itself
    EXPECT_EQ(m_copy->Paste(0, data, 1, m_a), ORV_E_PASTE_FOLDERMOVE);   // into itself
    EXPECT_EQ(m_copy->Paste(0, data, 1, m_root), ORV_E_PASTE_SAMEPLACE);
    EXPECT_EQ(m_copy->Paste(0, data, 1, 0), E_FAIL);
    EXPECT_EQ(Names(m_root), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Names(m_a), std::vector<std::string>{"A1"});
    // From another base while the setting is 0.
    std::vector<BYTE> other = ObjList(0, {m_a});
    other[0] ^= 0xFF;
    EXPECT_EQ(m_copy->Paste(0, Source("OrvCFSTR_ObjList", other), 1, m_b), ORV_E_PASTE_OTHERBASE);
    EXPECT_TRUE(Names(m_b).empty());
    source->InternalRelease();
}

TEST_F(TavFolderCopyTest, ACutMovesOnlyWhenTheTargetReportsIt)
{
    Build();
    // A copy drop of cut data keeps the source where it was.
    COleDataSource* source = Copied(m_root, m_b, 1);
    ASSERT_EQ(m_copy->Paste(0, source->GetIDataObject(FALSE), DROPEFFECT_COPY, m_a1), S_OK);
    EXPECT_EQ(Names(m_a1), std::vector<std::string>{"B"});
    EXPECT_EQ(Names(m_root), (std::vector<std::string>{"A", "B"}));
    source->InternalRelease();
    // A move drop and a clipboard paste delete it at the source, even a non-empty one.
    for (int effect : {static_cast<int>(DROPEFFECT_MOVE), 0}) {
        SCOPED_TRACE(effect);
        const uint32_t moved = effect ? m_a1 : m_b;
        const uint32_t from = effect ? m_a : m_root;
        source = Copied(from, moved, 1);
        const uint32_t target = Make(m_root, effect ? "T1" : "T2");
        ASSERT_EQ(m_copy->Paste(0, source->GetIDataObject(FALSE), effect, target), S_OK);
        EXPECT_EQ(Names(target), std::vector<std::string>{effect ? "A1" : "B"});
        EXPECT_FALSE(m_view->IsSubFolder(from, moved, 0));
        source->InternalRelease();
    }
}

TEST_F(TavFolderCopyTest, AFailedStorePasteLeavesSourceAndTarget)
{
    Build();
    // The store's paste fails writing nothing: no move is reported, so the
    // cut folder stays.
    COleDataSource* cut = Copied(m_a, m_a1, 1);
    m_folder->TestFailStorePaste(true);
    EXPECT_EQ(m_copy->Paste(0, cut->GetIDataObject(FALSE), DROPEFFECT_MOVE, m_b), E_FAIL);
    EXPECT_TRUE(Names(m_b).empty());
    EXPECT_EQ(Names(m_a), std::vector<std::string>{"A1"});
    m_folder->TestFailStorePaste(false);
    cut->InternalRelease();
    // A cut pasted fine reports the move.
    ClRecordingSource* source = Source("OrvCFSTR_ObjList", ObjList(1, {m_a1}));
    EXPECT_EQ(m_copy->Paste(0, source, DROPEFFECT_MOVE, m_b), S_OK);
    EXPECT_EQ(source->m_set, std::vector<std::vector<BYTE>>{Effect(1)});
    // Another tree of the base that has no store.
    source = Source("OrvCFSTR_ObjList", ObjList(0, {m_a1}, 10));
    EXPECT_EQ(m_copy->Paste(0, source, DROPEFFECT_COPY, m_b), E_FAIL);
}

TEST_F(TavFolderCopyTest, HostileBlocksAreRefused)
{
    Build("CanPasteFromAnotherDB = 1");
    std::vector<BYTE> huge = ObjList(1, {m_a1});
    LeStore32(huge.data() + 24, 0xFFFFFFFF);  // N past the block
    std::vector<BYTE> wrapping = ObjList(1, {m_a1});
    LeStore32(wrapping.data() + 24, 0x40000000);  // 4(N + M) wraps to 0 in 32 bits
    LeStore32(wrapping.data() + 28, 0xC0000000);
    std::vector<BYTE> shortList = ObjList(1, {});
    shortList.pop_back();
    std::vector<BYTE> missingHandle = ObjList(1, {m_a1});
    missingHandle.pop_back();
    for (const std::vector<BYTE>* bytes : {&huge, &wrapping, &shortList, &missingHandle}) {
        ClRecordingSource* source = Source("OrvCFSTR_ObjList", *bytes);
        EXPECT_EQ(m_copy->Paste(0, source, DROPEFFECT_MOVE, m_b), E_FAIL) << bytes->size();
        EXPECT_TRUE(source->m_set.empty());
    }
    EXPECT_TRUE(Names(m_b).empty());
    EXPECT_EQ(m_copy->GetPreferredEffect(Source("OrvCFSTR_PreferredDropEffect", Effect(2, 2)), 0), 0u);
    EXPECT_EQ(m_copy->GetPreferredEffect(Source("OrvCFSTR_PreferredDropEffect", Effect(2)), 0), 2u);
    // A short source folder is no source folder: the paste goes on.
    ClRecordingSource* source = Source("OrvCFSTR_ObjList", ObjList(0, {m_a1}));
    source->CacheData(RegisterClipboardFormat("OrvCFSTR_SourceFolder"), ObjList(0, {}).data(), 23);
    EXPECT_EQ(m_copy->Paste(0, source, DROPEFFECT_COPY, m_b), S_OK);
    // A 2-byte performed effect set on a cut's source deletes nothing.
    COleDataSource* cut = Copied(m_root, m_b, 1);
    FORMATETC format = GlobalFormat(RegisterClipboardFormat("OrvCFSTR_PerfomedDropEffect"));
    const std::vector<BYTE> twoBytes = Effect(1, 2);
    STGMEDIUM medium{TYMED_HGLOBAL, GlobalCopyBytes(twoBytes.data(), twoBytes.size()), nullptr};
    cut->SetData(&format, &medium, TRUE);
    EXPECT_EQ(Names(m_root), (std::vector<std::string>{"A", "B"}));
    cut->InternalRelease();
}

TEST_F(TavFolderCopyTest, DataOfAnotherBaseIsCopiedOnlyIntoBookmarks)
{
    AddAttr("Mark", "TypeId = 15\nCanPasteFromAnotherDB = 1");
    Build("CanPasteFromAnotherDB = 1");
    std::vector<BYTE> bytes = ObjList(1, {m_a});
    bytes[0] ^= 0xFF;
    GUID other{};
    std::memcpy(&other, bytes.data(), sizeof other);
    // Without a storage master the other base cannot be reached.
    ClNfStorageMaster* previous = ClOrvParam::GetSMaster();
    ClOrvParam::SetSMaster(nullptr);
    EXPECT_EQ(m_copy->Paste(0, Source("OrvCFSTR_ObjList", bytes), DROPEFFECT_MOVE, m_b), E_FAIL);
    ClNfStorageMaster master;
    auto* storage = new ClNfStorageInfo(&master);
    m_pStorage->AddRef();
    storage->m_pStorage = m_pStorage;
    auto* entry = new ClNfDataBase;
    entry->m_guidDb = other;
    entry->m_pStorage = storage;
    storage->m_arrDataBases.Add(entry);
    master.m_arrStorages.Add(storage);
    ClOrvParam::SetSMaster(&master);
    // An ordinary tree takes nothing and answers S_OK; a cut stays at its source.
    ClRecordingSource* source = Source("OrvCFSTR_ObjList", bytes);
    EXPECT_EQ(m_copy->Paste(0, source, DROPEFFECT_MOVE, m_b), S_OK);
    EXPECT_TRUE(Names(m_b).empty());
    EXPECT_TRUE(source->m_set.empty());
    // A bookmark tree copies the folder with what it holds.
    ClTavFolder* marks = Folder("Mark");
    TavFolderView* view = View(marks);
    const uint32_t root = view->GetRootFolder();
    source = Source("OrvCFSTR_ObjList", bytes);
    EXPECT_EQ(CopyPaste(marks)->Paste(0, source, DROPEFFECT_MOVE, root), S_OK);
    EXPECT_TRUE(source->m_set.empty());
    DBA_ARRAY subs;
    ASSERT_EQ(view->GetSubFolders(root, &subs, 0), S_OK);
    ASSERT_EQ(subs.GetSize(), 1);
    view->SetCurrentFolder(subs[0]);
    EXPECT_STREQ(static_cast<ISrvName*>(marks->GetInterface(&IID_ISrvName))->GetName(), "A");
    EXPECT_TRUE(view->HasSubFolders(subs[0]));
    ClOrvParam::SetSMaster(previous);
}

TEST_F(TavFolderCopyTest, ACutOfAReadOnlyTreeIsRefused)
{
    AddAttr("Rubric", "TypeId = 13");
    Open(false);
    OrvCopyPaste* copy = CopyPaste(Folder());
    EXPECT_EQ(copy->GetAllowedEffects(), 0u);
    TavFolderView* view = View(Folder());
    ASSERT_EQ(view->SetCurrentFolder(view->GetRootFolder()), S_OK);
    ASSERT_EQ(copy->AddToCopy(1), S_OK);
    COleDataSource* source = nullptr;
    EXPECT_EQ(copy->GetDataSource(1, 0, &source), E_FAIL);
    EXPECT_EQ(source, nullptr);
}

TEST_F(TavFolderCopyTest, DeleteSelectionOfANonEmptyFolder)
{
    Build();
    const struct {
        unsigned m_flags;
        bool m_notice;
        int m_deleted;
    } cases[] = {{1, true, 0}, {0x101, false, 0}, {0, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_flags);
        ClScriptedBoxes boxes;
        ASSERT_EQ(m_view->SetCurrentFolder(m_a), S_OK);
        ASSERT_EQ(m_copy->AddToCopy(m_root), S_OK);
        EXPECT_EQ(m_copy->DeleteSelection(c.m_flags), c.m_deleted);
        ASSERT_EQ(boxes.m_calls.size(), c.m_notice ? 1u : 0u);
        if (c.m_notice) {
            EXPECT_EQ(boxes.m_calls[0].m_text, "Папка \"A\" не пустая.\nУдаление невозможно.");
            EXPECT_EQ(boxes.m_calls[0].m_type, 0x30u);
        }
        EXPECT_EQ(m_folder->GetCopiedFolder(), 0u);
    }
    EXPECT_EQ(Names(m_root), std::vector<std::string>{"B"});
}

TEST_F(TavFolderCopyTest, SinksHearChangesAndTheSourcesEnd)
{
    Build();
    ClListSink sink;
    auto* container = static_cast<IConnectionPointContainer*>(m_folder->GetInterface(&IID_IConnectionPointContainer));
    ASSERT_NE(container, nullptr);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_TavListEvents, &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    COleDataSource* source = Copied(m_root, m_b, 0);
    IDataObject* data = source->GetIDataObject(FALSE);
    ASSERT_EQ(m_copy->Paste(0, data, DROPEFFECT_COPY, m_a), S_OK);
    EXPECT_EQ(sink.m_changes, 1);
    EXPECT_TRUE(sink.m_released.empty());
    source->InternalRelease();
    EXPECT_EQ(sink.m_released, std::vector<IDataObject*>{data});
    point->Unadvise(cookie);
    point->Release();
    EXPECT_EQ(sink.m_refs, 1u);
}

}  // namespace
}  // namespace attribtest
