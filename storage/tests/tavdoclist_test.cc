// The document list over the fixture base's classifier, handed out by the
// folder object: rows mapped to positions in every sort mode, the empty
// list, the mark following its item through a sort, order numbers made
// for documents without one, copy and cut of rows, the delete question,
// row decorations, and the paste of a folder file storage's files on the
// real file system (links need it): directories and files imported, paths
// and entries that leave the storage's root refused or skipped, and
// clipboard blocks that do not hold their layout.
#include "storage/objects/tavdoclist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/hilightdata.h"
#include "common/model/namespacetable.h"
#include "common/model/orvdocparam.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attrvaluelist.h"
#include "platform/com/oleclipboard.h"
#include "platform/win/lebytes.h"
#include "platform/win/winpath.h"
#include "recdb/tests/containerkit.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/tests/tavfolderkit.h"

namespace attribtest {
namespace {

// The list's own state, open to the tests.
class ClDocListProbe : public ClTavDocList {
public:
    using ClTavDocList::m_bAscending;
    using ClTavDocList::m_bFoldersKeepOrder;
    using ClTavDocList::m_bMixed;
};

// A folder file storage as the name-space table holds it: its root only.
class ClFileRootDouble : public TavFileRoot {
public:
    explicit ClFileRootDouble(std::string root) : m_root(std::move(root)) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // Only these two interfaces are answered; for others the output is cleared, as COM
        // requires.
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavFileRoot))
            return (*out = nullptr), E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    // Counts but never deletes, because the fixture owns the double through a unique_ptr; a delete
    // here would destroy it twice.
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetRootPath)(const char** out) override
    {
        if (!out)
            return E_POINTER;
        *out = m_root.c_str();
        return S_OK;
    }

    ULONG m_refs = 1;
    std::string m_root;
};

// FileRoot registers the double under this name and FileList writes it into each block, so a paste
// can get from the block to the root.
constexpr const char* kStorageName = "@FILE:test@";

// Builds folders and documents in the classifier and hands out their lists. File paste tests also
// call FileRoot, Write and FileList, in that order, to set up a real directory and a clipboard
// block that refers to it.
class TavDocListTest : public TavFolderTest {
protected:
    void SetUp() override
    {
        TavFolderTest::SetUp();
        // The folder's anchor attribute: the author.
        m_moreMacros = "|_AnchorAttrId=10";
        // The attributes and the macro above must be set before OpenWith, which opens the base
        // with them.
        AddAttr("Title", "TypeId = 1");
        AddAttr("Order", "TypeId = 5");
        OpenWith();
        m_root = Store()->GetRootFolder();
    }
    void TearDown() override
    {
        // The table was given a bare pointer to the double, so the entry must go before the
        // fixture destroys it. Tests that never called FileRoot have nothing to unregister.
        if (m_fileRoot)
            OvcNameSpaceTable.UnRegister(kStorageName);
        TavFolderTest::TearDown();
    }
    // A document record of number filed in folder.
    void File(uint32_t folder, uint32_t number)
    {
        // The folder holds the record made here, so record and number are different values:
        // CreateDoc takes the document number and AttachDoc the record.
        const uint32_t record = Store()->CreateDoc(ClDocId(number, 0));
        ASSERT_NE(record, 0u);
        ASSERT_TRUE(Store()->AttachDoc(folder, record));
    }
    // The list of folder as the folder object hands it out.
    TavDList* List(uint32_t folder)
    {
        // One folder object serves all lists of a test, so a cut from one list and a paste into
        // another run through the same object.
        if (!m_folder)
            m_folder = Folder();
        TavDList* list = nullptr;
        EXPECT_EQ(View(m_folder)->GetDocList(folder, &list), S_OK);
        // m_objects takes over the reference, so the tests do not release the list themselves.
        if (list)
            m_objects.push_back(list);
        return list;
    }
    // Returns a borrowed pointer: the query's reference is dropped at once, and the result is good
    // only while the list is held.
    template <typename Interface>
    static Interface* As(TavDList* list, const IID& iid)
    {
        Interface* out = nullptr;
        EXPECT_EQ(list->QueryInterface(iid, reinterpret_cast<void**>(&out)), S_OK);
        out->Release();  // the list keeps it alive
        return out;
    }
    // The document number of the row (0 for a folder row).
    uint32_t RowNumber(TavDList* list, int index)
    {
        // This moves the list's current row, and so does RowOf, which calls it. A test that
        // depends on the current row must set it after using either.
        EXPECT_EQ(list->SetCurrent(index), S_OK);
        ClDocId id;
        As<TavCurObj>(list, IID_TavCurObj)->CopyDocId(&id);
        return id.GetArtId();
    }
    // The row whose document is number; -1 when none.
    int RowOf(TavDList* list, uint32_t number)
    {
        for (int i = 0; i < list->GetCount(); ++i) {
            if (RowNumber(list, i) == number)
                return i;
        }
        return -1;
    }
    // The first value of the order attribute; -1 for none.
    int64_t OrderOf(uint32_t number)
    {
        const uint8_t* values = Base()->pGetAccAttr()->GetAttribValue(ClDocId(number, 0), 5);
        // No value at all and a list of zero values both count as no order.
        if (!values || AttrListCount(values) == 0)
            return -1;
        // The first value follows the header as a little-endian 32-bit number, read as signed and
        // widened to the return type.
        return static_cast<int32_t>(LeLoad32(values + kAttrValueHeader));
    }
    // A root folder for file pastes in the run's temporary folder, served
    // under kStorageName; its Windows path.
    std::string FileRoot()
    {
        m_files = m_kit.TmpDir() + "files";
        std::filesystem::create_directories(m_files);
        std::string win;
        EXPECT_TRUE(WinPathFromHost(m_files, &win));
        // The registered root ends in a backslash, while the returned path does not, so callers
        // add their own separator.
        m_fileRoot = std::make_unique<ClFileRootDouble>(win + "\\");
        EXPECT_EQ(OvcNameSpaceTable.Register(kStorageName, m_fileRoot.get(), 0), S_OK);
        return win;
    }
    void Write(const std::string& relative, const std::string& text)
    {
        // Creates missing parent directories, so "b/c/v.htm" needs no preparation. A path with
        // "../" lands beside the root, still inside the run's temporary folder.
        std::filesystem::create_directories(std::filesystem::path(m_files + "/" + relative).parent_path());
        std::ofstream(m_files + "/" + relative, std::ios::binary) << text;
    }
    // Packs the paths into a block of the clipboard layout and offers it under the file list
    // format, just as a copying storage would.
    ClRecordingSource* FileList(const std::vector<std::string>& directories, const std::vector<std::string>& files,
                                uint32_t flags = 0)
    {
        TAV_FILE_LIST list;
        list.m_storageName = kStorageName;
        list.m_flags = flags;
        list.m_directories = directories;
        list.m_files = files;
        return Source("OrvCFSTR_FileList", TavWriteFileList(list));
    }
    uint32_t Sub(uint32_t parent, const char* name)
    {
        return Store()->FindSubFolder(parent, name);
    }
    // Counts only the folder's own documents. In the import test, "b" gives 1 although its
    // subfolder "c" holds another.
    size_t DocsIn(uint32_t folder)
    {
        DBA_ARRAY records;
        ClDocIdArr ids;
        EXPECT_NE(Store()->GetAllSubDoc(folder, &records, &ids), nullptr);
        return static_cast<size_t>(ids.GetSize());
    }

    ClTavFolder* m_folder = nullptr;
    uint32_t m_root = 0;
    std::string m_files;
    std::unique_ptr<ClFileRootDouble> m_fileRoot;
};

TEST_F(TavDocListTest, RowsMapToPositionsAndBackInEveryMode)
{
    const uint32_t folder = Make(m_root, "Папка");
    Make(folder, "A");
    Make(folder, "B");
    File(folder, 1);
    File(folder, 2);
    File(folder, 4);
    // Created directly rather than through the folder object, because the test needs the probe's
    // access to the sort flags. m_objects takes over the reference from its creation.
    auto* list = new ClDocListProbe;
    m_objects.push_back(static_cast<IUnknown*>(list->GetInterface(&IID_TavDList)));
    ASSERT_EQ(list->Init(Base(), 13, folder, 0), S_OK);
    ASSERT_EQ(list->GetCount(), 5);
    // Positions 0 and 1 are the folders, 2 to 4 the documents. Descending turns each group round
    // by itself, so row 2 is position 4; with the folders' order kept only the documents turn, and
    // in a mixed list all five do, so row 0 is position 4.
    const struct {
        int m_ascending, m_mixed, m_keep;
        std::vector<int> m_positions;
    } cases[] = {
        {1, 0, 0, {0, 1, 2, 3, 4}},
        {0, 0, 0, {1, 0, 4, 3, 2}},
        {0, 0, 1, {0, 1, 4, 3, 2}},
        {0, 1, 0, {4, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_ascending << c.m_mixed << c.m_keep);
        list->m_bAscending = c.m_ascending;
        list->m_bMixed = c.m_mixed;
        list->m_bFoldersKeepOrder = c.m_keep;
        for (int index = 0; index < 5; ++index) {
            EXPECT_EQ(list->IndexToPosition(index), c.m_positions[static_cast<size_t>(index)]) << index;
            // The two mappings must undo each other in every mode, or a row picked on screen would
            // lead to another item.
            EXPECT_EQ(list->PositionToIndex(list->IndexToPosition(index)), index);
        }
    }
}

TEST_F(TavDocListTest, AnEmptyList)
{
    TavDList* list = List(Make(m_root, "Пустая"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCurrent(), -1);
    EXPECT_EQ(list->SetCurrent(0), E_FAIL);
    EXPECT_EQ(list->SetMark(0), E_FAIL);
    // The refused SetMark did not leave a mark behind; -1 means there is none.
    EXPECT_EQ(list->GetMark(), -1);
    COleDataSource* source = nullptr;
    EXPECT_EQ(As<OrvCopyPaste>(list, IID_OrvCopyPaste)->GetDataSource(0, 0, &source), E_FAIL);
    EXPECT_EQ(source, nullptr);
    // Null data is reported as a wrong argument, not as a failed paste.
    EXPECT_EQ(As<OrvCopyPaste>(list, IID_OrvCopyPaste)->Paste(0, nullptr, 1, -1), E_INVALIDARG);
}

TEST_F(TavDocListTest, TheMarkFollowsItsItemThroughASort)
{
    const uint32_t folder = Make(m_root, "Папка");
    for (uint32_t number : {1u, 2u, 4u})
        File(folder, number);
    TavDList* list = List(folder);
    ASSERT_EQ(list->Sort(Attr("Title"), 1, 0), S_OK);
    // "второй", "Первый", "четвёртый" by title, letter case aside.
    ASSERT_EQ(RowNumber(list, 1), 1u);
    // The mark is set on document 1 while it is in the middle row, so a mark kept as a mere row
    // number would point to another document after the next sort.
    ASSERT_EQ(list->SetMark(1), S_OK);
    ASSERT_EQ(list->Sort(Attr("Order"), 1, 0), S_OK);
    int foldersByStoredOrder = -1, byOrder = -1, mixed = -1;
    ASSERT_EQ(list->GetOrderState(&foldersByStoredOrder, &byOrder, &mixed), S_OK);
    EXPECT_EQ(byOrder, 1);
    // Orders 10, 20, 30: document 1 is now the last row.
    EXPECT_EQ(list->GetMark(), 2);
    EXPECT_EQ(RowNumber(list, 2), 1u);
    // Row 2 is now both the marked row and, after RowNumber, the current one; index -1 must give
    // the same key.
    EXPECT_EQ(list->GetItemKey(-1), list->GetItemKey(2));
    // Descending, the same item is found at its new row.
    ASSERT_EQ(list->Sort(Attr("Order"), 0, 0), S_OK);
    // Reversing three rows takes row 2 to row 0, and the mark goes with it.
    EXPECT_EQ(list->GetMark(), 0);
    EXPECT_EQ(RowNumber(list, 0), 1u);
    // A key of -1 removes the mark.
    EXPECT_EQ(list->SetMarkKey(-1), S_OK);
    EXPECT_EQ(list->GetMark(), -1);
}

TEST_F(TavDocListTest, SwappingDocumentsWithoutOrderGivesThemNewOrdersAboveAll)
{
    const uint32_t folder = Make(m_root, "Папка");
    // Documents made this way have no order value yet, unlike those of the fixture base.
    const ClDocId a = Base()->CreateDoc("a.htm");
    const ClDocId b = Base()->CreateDoc("b.htm");
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(b.IsEmpty());
    File(folder, 1);  // order 30
    File(folder, a.GetArtId());
    File(folder, b.GetArtId());
    TavDList* list = List(folder);
    // The rows are looked up, so the test does not depend on how documents without an order are
    // arranged.
    const int rowA = RowOf(list, a.GetArtId());
    const int rowB = RowOf(list, b.GetArtId());
    ASSERT_GE(rowA, 0);
    ASSERT_GE(rowB, 0);
    // Ascending rows are positions.
    ASSERT_EQ(list->SwapOrder(rowA, rowB), S_OK);
    // The highest order so far is 30, so the two new ones are 31 and 32. The swap shows in who
    // gets which: b now sorts before a, and document 1 keeps its 30.
    EXPECT_EQ(OrderOf(a.GetArtId()), 32);
    EXPECT_EQ(OrderOf(b.GetArtId()), 31);
    EXPECT_EQ(OrderOf(1), 30);
    // Row 99 does not exist, and the swap is refused.
    EXPECT_EQ(list->SwapOrder(rowA, 99), E_FAIL);
}

TEST_F(TavDocListTest, ItemStateFillsOnlyWhatAnOperationGave)
{
    const uint32_t folder = Make(m_root, "Папка");
    Make(folder, "A");
    File(folder, 1);  // author "Иванов"
    TavDList* list = List(folder);
    auto* state = As<TavItemState>(list, IID_TavItemState);
    // Row 0 is the folder "A" and row 1 document 1. The mask says what the caller asks for, and
    // the flags say what was really filled in.
    const struct {
        int m_row;
        unsigned m_mask;
        DWORD m_flags;
        const char* m_anchor;
    } cases[] = {
        {1, 0x80, 0x80, "Иванов"},
        {1, 0x40 | 0x1000, 0, ""},  // a plain list has no position nor highlight data
        {0, 0x80, 0, ""},           // a folder row has no anchor
        {1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_mask);
        ASSERT_EQ(list->SetCurrent(c.m_row), S_OK);
        // A fresh record for each case, so that nothing filled in earlier can pass for an answer.
        ClOrvDocParam record;
        // Asking for something the row does not have is no error: the answer is still S_OK, and
        // only the missing flag tells.
        EXPECT_EQ(state->FillItemState(c.m_mask, &record), S_OK);
        // 0x10C0 is 0x1000, 0x80 and 0x40 together, the bits used in the masks above; other flags
        // are left out of the comparison.
        EXPECT_EQ(record.m_dwParamFlags & 0x10C0, c.m_flags);
        EXPECT_STREQ(record.m_strAnchorCopy, c.m_anchor);
    }
}

TEST_F(TavDocListTest, CutRowsMoveWhenPastedAndTheClipboardIsEmptied)
{
    // Static because the handler is passed as a plain function pointer, and a lambda that captures
    // a local cannot become one.
    static int s_emptied = 0;
    // The static outlives the test body, so it is reset in case the test is repeated in one
    // process.
    s_emptied = 0;
    const OLE_SET_CLIPBOARD previous = OleSetClipboardHandler([](IDataObject* data) {
        // Null data means the clipboard is being emptied; only those calls are counted.
        s_emptied += data == nullptr;
        return S_OK;
    });
    const uint32_t from = Make(m_root, "Откуда");
    const uint32_t to = Make(m_root, "Куда");
    const uint32_t sub = Make(from, "Вложенная");
    File(from, 1);
    File(from, 2);
    TavDList* source = List(from);
    TavDList* target = List(to);
    auto* copy = As<OrvCopyPaste>(source, IID_OrvCopyPaste);
    // RowOf has moved the current row while searching, but it runs before SetCurrent, which then
    // fixes the row to be selected.
    ASSERT_EQ(source->SetCurrent(RowOf(source, 2)), S_OK);
    ASSERT_EQ(copy->AddToCopy(0), S_OK);
    EXPECT_EQ(source->IsCurrentSelected(), 1);
    ASSERT_EQ(source->SetCurrent(0), S_OK);  // the folder row
    ASSERT_EQ(copy->AddToCopy(0), S_OK);
    COleDataSource* data = nullptr;
    // The first argument asks for a cut rather than a copy, as the flag read from the block below
    // confirms.
    ASSERT_EQ(copy->GetDataSource(1, 0, &data), S_OK);
    m_objects.push_back(data);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(data, RegisterClipboardFormat("OrvCFSTR_ObjList"), &bytes));
    TAV_OBJ_LIST list;
    ASSERT_TRUE(TavReadObjList(bytes.data(), bytes.size(), &list));
    EXPECT_EQ(list.m_flags, kTavObjListCut);
    // The block keeps folders and documents in separate lists, whatever the order in which the
    // rows were selected.
    EXPECT_EQ(list.m_folders, std::vector<uint32_t>{sub});
    EXPECT_EQ(list.m_documents.size(), 1u);
    // Pasting into the list it came from is refused.
    EXPECT_EQ(copy->CanPaste(data, -1), FALSE);
    EXPECT_EQ(copy->Paste(0, data, 2, -1), ORV_E_PASTE_SAMEPLACE);
    auto* paste = As<OrvCopyPaste>(target, IID_OrvCopyPaste);
    EXPECT_EQ(paste->CanPaste(data, -1), TRUE);
    ClListSink sink;
    DWORD cookie = 0;
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(target->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_TavListEvents, &point), S_OK);
    // The sink lives on the stack, so it must be unadvised before the test ends, or the list would
    // be left with a dangling pointer.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    ASSERT_EQ(paste->Paste(0, data, 2, -1), S_OK);
    // Two items were pasted, yet listeners hear of one change.
    EXPECT_EQ(sink.m_changes, 1);
    point->Unadvise(cookie);
    point->Release();
    container->Release();
    EXPECT_EQ(Names(to), std::vector<std::string>{"Вложенная"});
    EXPECT_EQ(DocsIn(to), 1u);
    // The source deleted what it had cut, and the clipboard no longer offers it.
    EXPECT_EQ(Names(from), std::vector<std::string>{});
    // Document 1 was never selected and stays; only document 2 and the subfolder moved.
    EXPECT_EQ(DocsIn(from), 1u);
    EXPECT_EQ(s_emptied, 1);
    EXPECT_EQ(source->IsCurrentSelected(), 0);
    // The handler is global to the process, so the earlier one is put back for the tests that
    // follow.
    OleSetClipboardHandler(previous);
}

TEST_F(TavDocListTest, AFailedPasteOfCutRowsLeavesTheSource)
{
    const uint32_t from = Make(m_root, "Откуда");
    const uint32_t to = Make(m_root, "Куда");
    File(from, 1);
    TavDList* source = List(from);
    auto* copy = As<OrvCopyPaste>(source, IID_OrvCopyPaste);
    ASSERT_EQ(source->SetCurrent(0), S_OK);
    ASSERT_EQ(copy->AddToCopy(0), S_OK);
    COleDataSource* data = nullptr;
    ASSERT_EQ(copy->GetDataSource(1, 0, &data), S_OK);
    m_objects.push_back(data);
    ClTavDocList* target = nullptr;
    {
        // Made directly, because TestFailStorePaste belongs to the class and cannot be reached
        // through the TavDList interface.
        auto* list = new ClTavDocList;
        m_objects.push_back(static_cast<IUnknown*>(list->GetInterface(&IID_TavDList)));
        ASSERT_EQ(list->Init(Base(), 13, to, 0), S_OK);
        target = list;
    }
    target->TestFailStorePaste(true);
    EXPECT_EQ(target->Paste(0, data, 2, -1), E_FAIL);
    // No move was reported: the cut row stays where it was.
    EXPECT_EQ(DocsIn(from), 1u);
    // Nothing arrived in the target either, so the document exists in exactly one of the two
    // folders.
    EXPECT_EQ(DocsIn(to), 0u);
    // The row also stays selected, since only a completed move clears the selection.
    EXPECT_EQ(source->IsCurrentSelected(), 1);
}

TEST_F(TavDocListTest, DeletingAskedForAndTheCurrentRowAfterwards)
{
    const uint32_t folder = Make(m_root, "Папка");
    const uint32_t full = Make(folder, "Полная");
    // A subfolder is enough to make the folder count as not empty and bring up the question.
    Make(full, "Внутри");
    File(folder, 1);
    File(folder, 2);
    TavDList* list = List(folder);
    auto* copy = As<OrvCopyPaste>(list, IID_OrvCopyPaste);
    ASSERT_EQ(list->SetCurrent(0), S_OK);
    ASSERT_EQ(copy->AddToCopy(0), S_OK);
    {
        // Answers the question with No. The braces end its life before the second set of boxes is
        // installed below.
        ClScriptedBoxes boxes(IDNO);
        EXPECT_EQ(copy->DeleteSelection(1), 0);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Папка \"Полная\" не пустая!\n\nПодтвердите удаление.");
        EXPECT_EQ(boxes.m_calls[0].m_type, 0x134u);
    }
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Полная"});
    // Refusing the deletion keeps the folder but drops the selection, so the next deletion does
    // not include it again.
    EXPECT_EQ(list->IsCurrentSelected(), 0);
    // The last row: the current row becomes the one before it.
    ASSERT_EQ(list->SetCurrent(2), S_OK);
    ASSERT_EQ(copy->AddToCopy(0), S_OK);
    ClScriptedBoxes none;
    EXPECT_NE(copy->DeleteSelection(1), 0);
    EXPECT_TRUE(none.m_calls.empty());  // documents go without a question
    EXPECT_EQ(DocsIn(folder), 1u);
    EXPECT_EQ(list->GetCurrent(), 1);
}

TEST_F(TavDocListTest, AFilePasteImportsDirectoriesAndTheirHtmlFiles)
{
    FileRoot();
    // The files cover the choices of the import: an extension in capitals, a title with spaces
    // round it, a file that is not HTML, a "z.files" directory, a page without a title, and a file
    // named directly in the list.
    Write("b/x.HTML", "<html><head><title> Икс </title></head></html>");
    Write("b/y.gif", "GIF89a");
    Write("b/z.files/w.htm", "<title>W</title>");
    Write("b/c/v.htm", "no title");
    Write("top.htm", "<title>Верх</title>");
    const uint32_t folder = Make(m_root, "Папка");
    TavDList* list = List(folder);
    auto* paste = As<OrvCopyPaste>(list, IID_OrvCopyPaste);
    ClRecordingSource* data = FileList({"b"}, {"top.htm"});
    EXPECT_EQ(paste->CanPaste(data, -1), TRUE);
    ASSERT_EQ(paste->Paste(0, data, 1, -1), S_OK);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"b"});
    const uint32_t b = Sub(folder, "b");
    // "z.files" gets no folder, and the page inside it is not imported.
    EXPECT_EQ(Names(b), std::vector<std::string>{"c"});
    // Only x.HTML counts here: y.gif is not HTML, and v.htm belongs to "c".
    EXPECT_EQ(DocsIn(b), 1u);
    EXPECT_EQ(DocsIn(Sub(b, "c")), 1u);
    EXPECT_EQ(DocsIn(folder), 1u);
    ACCESS_DOC_ATTRIBUTES* attributes = Base()->pGetAccAttr();
    // Documents are named by their path from the root, with backslashes. A title is trimmed, so "
    // Икс " becomes "Икс", and a page without one takes its bare file name, "v.htm", without the
    // directories.
    const struct {
        const char* m_name;
        const char* m_title;
    } made[] = {{"b\\x.HTML", "Икс"}, {"b\\c\\v.htm", "v.htm"}, {"top.htm", "Верх"}};
    for (const auto& m : made) {
        SCOPED_TRACE(m.m_name);
        ClDocId id = attributes->FileName2Id(m.m_name);
        ASSERT_FALSE(id.IsEmpty());
        EXPECT_STREQ(Base()->GetAttribTextByDocId(1, id, 0), m.m_title);
    }
    EXPECT_TRUE(attributes->FileName2Id("b\\y.gif").IsEmpty());
    // Pasted again, a file already in its folder is not filed twice.
    ASSERT_EQ(paste->Paste(0, FileList({}, {"top.htm"}), 1, -1), S_OK);
    EXPECT_EQ(DocsIn(folder), 1u);
    // Folders only: the directories without their files.
    const uint32_t other = Make(m_root, "Другая");
    // The flag 8 asks for folders only, so even top.htm, which is listed by name, is left out.
    ASSERT_EQ(As<OrvCopyPaste>(List(other), IID_OrvCopyPaste)->Paste(0, FileList({"b"}, {"top.htm"}, 8), 1, -1),
              S_OK);
    EXPECT_EQ(DocsIn(Sub(other, "b")), 0u);
    EXPECT_EQ(DocsIn(other), 0u);
}

TEST_F(TavDocListTest, FileListsThatLeaveTheRootImportNothing)
{
    // Also needed for the case below whose path is absolute, starts with the root and then climbs
    // out of it.
    const std::string root = FileRoot();
    Write("b/x.htm", "<title>X</title>");
    // This file really exists beside the root, so a refusal cannot be due to a missing file.
    Write("../outside.htm", "<title>Out</title>");
    const uint32_t folder = Make(m_root, "Папка");
    auto* paste = As<OrvCopyPaste>(List(folder), IID_OrvCopyPaste);
    // Nearly all cases put a good directory "b" or file next to the bad entry, to show that one
    // bad entry refuses the whole list. The bad ones are relative, absolute, rooted and
    // drive-relative paths, ".." as a directory, and a file that is not there.
    const struct {
        std::vector<std::string> m_directories;
        std::vector<std::string> m_files;
    } cases[] = {
        {{"b"}, {"..\\outside.htm"}},
        {{"b", ".."}, {}},
        {{"b"}, {root + "\\..\\outside.htm"}},
        {{"b"}, {"\\outside.htm"}},
        {{}, {"b\\x.htm", "C:outside.htm"}},
        {{"b"}, {"missing.htm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.m_files));
        EXPECT_EQ(paste->Paste(0, FileList(c.m_directories, c.m_files), 1, -1), E_FAIL);
        // The folder "b" was not made either, although its entry is sound; a refused list leaves
        // no part of itself behind.
        EXPECT_TRUE(Names(folder).empty());
        EXPECT_EQ(DocsIn(folder), 0u);
        EXPECT_TRUE(Base()->pGetAccAttr()->FileName2Id("..\\outside.htm").IsEmpty());
        EXPECT_TRUE(Base()->pGetAccAttr()->FileName2Id("b\\x.htm").IsEmpty());
    }
}

TEST_F(TavDocListTest, LinksOutOfTheRootAndLoopsAreSkipped)
{
    FileRoot();
    Write("b/in.htm", "<title>In</title>");
    Write("b/sub/deep.htm", "<title>Deep</title>");
    Write("../outside.htm", "<title>Out</title>");
    // A relative link is resolved from the directory it lies in, so from "b" this one goes up
    // twice and reaches the file beside the root.
    ASSERT_EQ(symlink("../../outside.htm", (m_files + "/b/out.htm").c_str()), 0);
    // This link stays inside the root, and the checks below expect it to be imported.
    ASSERT_EQ(symlink("in.htm", (m_files + "/b/same.htm").c_str()), 0);
    // Points from "b/sub" back to "b"; following it would walk the same directories without end.
    ASSERT_EQ(symlink("..", (m_files + "/b/sub/loop").c_str()), 0);
    ASSERT_EQ(symlink("/", (m_files + "/b/everything").c_str()), 0);
    const uint32_t folder = Make(m_root, "Папка");
    // Links found while walking a directory are skipped and the paste succeeds, unlike a bad path
    // in the list itself, which refuses everything.
    ASSERT_EQ(As<OrvCopyPaste>(List(folder), IID_OrvCopyPaste)->Paste(0, FileList({"b"}, {}), 1, -1), S_OK);
    const uint32_t b = Sub(folder, "b");
    // "everything" made no folder, so the walk did not go into the link to the file system's root.
    EXPECT_EQ(Names(b), std::vector<std::string>{"sub"});
    EXPECT_TRUE(Names(Sub(b, "sub")).empty());
    EXPECT_EQ(DocsIn(Sub(b, "sub")), 1u);
    ACCESS_DOC_ATTRIBUTES* attributes = Base()->pGetAccAttr();
    EXPECT_TRUE(attributes->FileName2Id("b\\out.htm").IsEmpty());
    // A link inside the root is a file like any other.
    EXPECT_FALSE(attributes->FileName2Id("b\\same.htm").IsEmpty());
    EXPECT_FALSE(attributes->FileName2Id("b\\in.htm").IsEmpty());
    // The two are in.htm and the link same.htm, which becomes a document of its own.
    EXPECT_EQ(DocsIn(b), 2u);
}

TEST_F(TavDocListTest, FileListBlocksThatDoNotHoldTheirLayoutAreRefused)
{
    FileRoot();
    Write("x.htm", "<title>X</title>");
    TAV_FILE_LIST sound;
    sound.m_storageName = kStorageName;
    sound.m_files = {"x.htm"};
    // A sound block, from which each case below is made by changing one number or cutting the end,
    // so that only one rule is broken at a time.
    const std::vector<uint8_t> good = TavWriteFileList(sound);
    std::vector<uint8_t> nameWithoutZero = good;
    // Offset 16 holds the length of the storage name with its zero; one less leaves the zero
    // outside the name.
    LeStore32(nameWithoutZero.data() + 16, LeLoad32(good.data() + 16) - 1);
    std::vector<uint8_t> noName = good;
    LeStore32(noName.data() + 16, 0);
    std::vector<uint8_t> nameTooLong = good;
    // Added to the 32 bytes of the header in 32-bit arithmetic, this length would wrap round to 16
    // and seem to fit.
    LeStore32(nameTooLong.data() + 16, 0xFFFFFFF0);
    std::vector<uint8_t> tooManyPaths = good;
    // The block holds one path, so a count of 2 would send the reader past its end.
    LeStore32(tooManyPaths.data() + 28, 2);
    std::vector<uint8_t> wrappingCounts = good;
    // With the other count at 1, the 32-bit sum of the two would wrap to 0 and seem to ask for no
    // paths at all.
    LeStore32(wrappingCounts.data() + 24, 0xFFFFFFFF);
    // The header takes 32 bytes, so the first case, with 31, is one byte short of it.
    const struct {
        const char* m_what;
        std::vector<uint8_t> m_bytes;
    } cases[] = {
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 31)},
        {"L = 0", noName},
        {"name without its zero", nameWithoutZero},
        {"name past the block", nameTooLong},
        {"path past the block", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"more paths than the block holds", tooManyPaths},
        {"counts that wrap", wrappingCounts},
    };
    const uint32_t folder = Make(m_root, "Папка");
    auto* paste = As<OrvCopyPaste>(List(folder), IID_OrvCopyPaste);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_what);
        TAV_FILE_LIST read;
        // Each block is tried twice: on the reader directly, and through a paste, which must fail
        // and file nothing.
        EXPECT_FALSE(TavReadFileList(c.m_bytes.data(), c.m_bytes.size(), &read));
        EXPECT_EQ(paste->Paste(0, Source("OrvCFSTR_FileList", c.m_bytes), 1, -1), E_FAIL);
        EXPECT_EQ(DocsIn(folder), 0u);
    }
    // The sound block reads and pastes.
    EXPECT_EQ(paste->Paste(0, Source("OrvCFSTR_FileList", good), 1, -1), S_OK);
    EXPECT_EQ(DocsIn(folder), 1u);
}

}  // namespace
}  // namespace attribtest
