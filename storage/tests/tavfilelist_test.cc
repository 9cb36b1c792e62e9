// File lists of a folder file storage over a real temporary folder:
// directories first then files (dot-files listed), a directory that cannot
// be listed, sorts by an attribute's text ascending and descending, mixed
// and not, in the Russian alphabet's case-blind order, the mark following
// its name through a sort, the copy as "OrvCFSTR_FileList", and a file
// made a document of the fixture base under its title or its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/texthelp.h"
#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/com/hglobal.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/objects/tavfilefilestorage.h"
#include "storage/objects/tavfilelist.h"
#include "storage/tests/tavattribkit.h"

namespace {

namespace fs = std::filesystem;

// An attribute whose text of a row is looked up by the row's relative
// name (null for a name it does not hold).
class ClNameTextAttr : public TavAttr {
public:
    // GetValueText hands out pointers into this map, so the texts have to stay unchanged while a
    // caller holds one.
    explicit ClNameTextAttr(std::map<std::string, std::string> texts) : m_texts(std::move(texts)) {}
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the attribute lives on a test's stack, so Release must never delete it.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD_(int, GetAccess)() override { return 1; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return m_typeId; }
    // The object is kept as a plain pointer, without a reference, so it must outlive its use here.
    // Null is stored too and answered with E_INVALIDARG; GetValueText must not be called then, as
    // it reads through the pointer.
    STDMETHOD(SetCurObj)(TavCurObj* object) override
    {
        m_bound = object;
        return object ? S_OK : E_INVALIDARG;
    }
    STDMETHOD_(const char*, GetValueText)(char) override
    {
        // Entry 1 of the file name is the relative one. It is read at each call, so after one
        // SetCurObj the text follows the bound object from row to row.
        const auto found = m_texts.find(m_bound->GetFileName()[1].GetString());
        return found == m_texts.end() ? nullptr : found->second.c_str();
    }
    STDMETHOD_(const char*, GetDisplayText)(char separator) override { return GetValueText(separator); }
    STDMETHOD(GetValue)(const void**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHOD(HasValueObject)() override { return S_FALSE; }
    STDMETHOD(SetValueText)(const char*) override { return E_NOTIMPL; }
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return -1; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_FALSE; }

    LONG m_typeId = 7;

private:
    std::map<std::string, std::string> m_texts;
    TavCurObj* m_bound = nullptr;
};

// A storage over two directories and four files, with one list at a time in m_list. List asks for
// a folder's list and replaces the one before; Rows and As work on that list, so List has to come
// first.
class TavFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tavflXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Host names are UTF-8.
        fs::create_directories(m_dir / "files" / fs::path(u8"Яблоки"));
        fs::create_directories(m_dir / "files" / fs::path(u8"арбузы"));
        // Capital and small letters are mixed, and ё stands beside е and ж, so an order by
        // character code would differ from the alphabet's.
        for (const char8_t* name : {u8"ёж.htm", u8"Еда.htm", u8"жук.txt", u8".dot"})
            std::ofstream(m_dir / "files" / fs::path(name)) << "x";
        std::ofstream(m_dir / "base.ini") << "[Files]\nROOTPATH = " << (m_dir / "files").string() << "\n";
        auto* data = new ClIniData;
        ASSERT_EQ(data->Init(("Files," + (m_dir / "base.ini").string()).c_str()), S_OK);
        m_storage = static_cast<ClTavFileFileStorage*>(RUNTIME_CLASS(ClTavFileFileStorage)->CreateObject());
        ASSERT_EQ(m_storage->Init(data->GetIniData()), S_OK);
        data->ExternalRelease();
    }
    void TearDown() override
    {
        if (m_list)
            m_list->Release();
        m_storage->ExternalRelease();
        fs::remove_all(m_dir);
    }

    // The root's list through the folder view, as the GUI asks for it.
    TavDList* List(ULONG folder = 1)
    {
        TavFolderView* view = nullptr;
        EXPECT_EQ(m_storage->ExternalQueryInterface(&IID_TavFolderView, reinterpret_cast<void**>(&view)), S_OK);
        if (m_list)
            m_list->Release();
        // Cleared so that a GetDocList that fails without writing leaves null; otherwise TearDown
        // would release the old list a second time.
        m_list = nullptr;
        EXPECT_EQ(view->GetDocList(folder, &m_list), S_OK);
        view->Release();
        return m_list;
    }
    template <class I>
    I* As(const IID& iid)
    {
        I* out = nullptr;
        EXPECT_EQ(m_list->QueryInterface(iid, reinterpret_cast<void**>(&out)), S_OK);
        return out;
    }
    // The rows' names in order, each with "/" when a directory.
    std::vector<std::string> Rows()
    {
        // One object serves all rows: SetCurrent moves it, and GetFileName and IsFolder then
        // answer for the row it stands on. The name is copied into a string before the next move.
        TavCurObj* current = As<TavCurObj>(IID_TavCurObj);
        std::vector<std::string> rows;
        for (int i = 0; i < m_list->GetCount(); ++i) {
            EXPECT_EQ(m_list->SetCurrent(i), S_OK);
            rows.push_back(std::string(current->GetFileName()[1]) + (current->IsFolder() ? "/" : ""));
        }
        current->Release();
        return rows;
    }

    fs::path m_dir;
    ClTavFileFileStorage* m_storage = nullptr;
    TavDList* m_list = nullptr;
};

TEST(StrCollIC, RussianAlphabetOrderWithoutCase)
{
    // By code ё (U+0451) lies after я, yet it has to sort between е and ж. The first differing
    // letter decides: "ежи" comes before "ёж" because е is before ё, whatever the lengths. The
    // Latin word comes before the Russian one.
    struct Case {
        const char* m_a;
        const char* m_b;
        int m_sign;
    } cases[] = {
        {"е", "ё", -1},   {"ё", "ж", -1},   {"Ё", "е", 1},     {"ЁЖ", "ёж", 0},
        {"Apple", "apple", 0}, {"zebra", "абв", -1}, {"Еда", "ёж", -1}, {"ежи", "ёж", -1},
        {"я", "Я", 0},    {"а", "аб", -1},
    };
    for (const Case& c : cases) {
        const int got = StrCollIC(c.m_a, c.m_b);
        EXPECT_EQ((got > 0) - (got < 0), c.m_sign) << c.m_a << " " << c.m_b;
    }
}

TEST_F(TavFileListTest, DirectoriesFirstThenEveryFile)
{
    List();
    ASSERT_EQ(m_list->GetCount(), 6);
    const std::vector<std::string> rows = Rows();
    // Only the border between directories and files is checked; before a sort, the order inside
    // each group is left open.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rows[i].back() == '/', i < 2) << rows[i];
    EXPECT_NE(std::find(rows.begin(), rows.end(), ".dot"), rows.end());
    // A directory row's id is the storage's folder id of its path.
    TavCurObj* current = As<TavCurObj>(IID_TavCurObj);
    ASSERT_EQ(m_list->SetCurrent(0), S_OK);
    // Looked up without making an id: listing the directory has already given it one.
    const ULONG id = m_storage->FolderIdOfPath(current->GetFileName()[1], false);
    EXPECT_NE(id, 0u);
    // For a directory row the pointer itself carries the number, so it must not be followed; a
    // file row in the base points to a real ClDocId.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(current->GetDocId()), id);
    EXPECT_EQ(current->Clone(nullptr), E_POINTER);
    void* clone = nullptr;
    EXPECT_EQ(current->Clone(&clone), E_FAIL);  // a directory has no file object
    current->Release();
    EXPECT_EQ(m_list->SetCurrent(6), E_FAIL);
    EXPECT_EQ(m_list->CanEdit(), 0);
}

TEST_F(TavFileListTest, ADirectoryThatCannotBeListedIsEmpty)
{
    List();
    // The id is taken while the directory still exists; the storage knows it after the removal
    // too, so List still gets a list, with no rows.
    const ULONG apples = m_storage->FolderIdOfPath("Яблоки", false);
    fs::remove(m_dir / "files" / fs::path(u8"Яблоки"));
    List(apples);
    EXPECT_EQ(m_list->GetCount(), 0);
    OrvCopyPaste* copy = As<OrvCopyPaste>(IID_OrvCopyPaste);
    COleDataSource* source = nullptr;
    EXPECT_EQ(copy->GetDataSource(0, 0, &source), E_FAIL);
    copy->Release();
}

TEST_F(TavFileListTest, SortsKeepDirectoriesInFrontUnlessMixed)
{
    ClNameTextAttr names({{"Яблоки", "Яблоки"}, {"арбузы", "арбузы"}, {"ёж.htm", "ёж"},
                          {"Еда.htm", "Еда"}, {"жук.txt", "жук"}});  // ".dot" has no text
    List();
    ASSERT_EQ(m_list->Sort(nullptr, 1, 0), E_FAIL);
    ASSERT_EQ(m_list->Sort(&names, 1, 0), S_OK);
    // Directories and files are sorted apart, each by its text. Capital Я (U+042F) is before small
    // а (U+0430) by code, but "арбузы" still leads, as case is ignored. The row without text comes
    // first among the files.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"арбузы/", "Яблоки/", ".dot", "Еда.htm", "ёж.htm", "жук.txt"}));
    ASSERT_EQ(m_list->SetMark(4), S_OK);  // "ёж.htm"

    ASSERT_EQ(m_list->Sort(&names, 0, 0), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Яблоки/", "арбузы/", "жук.txt", "ёж.htm", "Еда.htm", ".dot"}));
    // The mark stays with "ёж.htm", not with index 4: two directories and "жук.txt" now stand
    // before it, so it is 3.
    EXPECT_EQ(m_list->GetMark(), 3);
    // Started at -1, which neither flag is expected to be, so that an answer left unwritten would
    // show.
    int ascending = -1, mixed = -1;
    EXPECT_EQ(m_list->GetSortState(&ascending, &mixed), S_OK);
    EXPECT_EQ(ascending, 0);
    EXPECT_EQ(mixed, 0);

    // With mixed set, directories take their place among the files by text: "арбузы" falls from
    // second to fifth, and the marked "ёж.htm" moves up to index 2.
    ASSERT_EQ(m_list->Sort(&names, 0, 1), S_OK);  // "*****" sorts before letters
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Яблоки/", "жук.txt", "ёж.htm", "Еда.htm", "арбузы/", ".dot"}));
    EXPECT_EQ(m_list->GetMark(), 2);
    EXPECT_EQ(m_list->SetMark(-1), S_OK);
    EXPECT_EQ(m_list->GetMark(), -1);
}

TEST_F(TavFileListTest, TheCopyIsTheSelectedNames)
{
    List();
    OrvCopyPaste* copy = As<OrvCopyPaste>(IID_OrvCopyPaste);
    COleDataSource* source = nullptr;
    EXPECT_EQ(copy->GetDataSource(1, 0, &source), E_FAIL);  // no cut
    EXPECT_EQ(copy->GetAllowedEffects(), 0u);
    EXPECT_EQ(copy->Paste(0, nullptr, 0, 0), E_NOTIMPL);

    // Nothing selected: a list of no names.
    ASSERT_EQ(copy->GetDataSource(0, 1, &source), S_OK);
    STGMEDIUM medium{};
    // Registering a format name again gives the same number, so this asks for the format known by
    // that name wherever it was registered first.
    FORMATETC format{RegisterClipboardFormat("OrvCFSTR_FileList"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ASSERT_EQ(source->GetData(&format, &medium), S_OK);
    TAV_FILE_LIST read;
    const std::string name = m_storage->GetStorageName();
    {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
        // With nothing selected only the storage name varies the size: 20 characters would give 32
        // + 20 + 1 = 53, the 1 for its closing zero.
        EXPECT_EQ(GlobalSize(medium.hGlobal), 32 + name.size() + 1);
        ASSERT_TRUE(TavReadFileList(bytes, GlobalSize(medium.hGlobal), &read));
        GlobalUnlock(medium.hGlobal);
    }
    // read is still checked after the block is freed, so it has to own its strings and not point
    // into the block. medium can then be filled again.
    ReleaseStgMedium(&medium);
    EXPECT_EQ(read.m_storageName, name);
    EXPECT_EQ(read.m_flags, 8u);
    EXPECT_TRUE(read.m_directories.empty() && read.m_files.empty());
    source->InternalRelease();

    // A directory and a file selected.
    const std::vector<std::string> rows = Rows();
    // AddToCopy takes the current row, so each call needs its SetCurrent first. Row 0 is a
    // directory and row 5 a file, as directories come first.
    ASSERT_EQ(m_list->SetCurrent(0), S_OK);
    EXPECT_EQ(copy->AddToCopy(0), S_OK);
    ASSERT_EQ(m_list->SetCurrent(5), S_OK);
    EXPECT_EQ(copy->AddToCopy(0), S_OK);
    ASSERT_EQ(copy->GetDataSource(0, 0, &source), S_OK);
    ASSERT_EQ(source->GetData(&format, &medium), S_OK);
    {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
        ASSERT_TRUE(TavReadFileList(bytes, GlobalSize(medium.hGlobal), &read));
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    source->InternalRelease();
    EXPECT_EQ(read.m_flags, 0u);
    // Rows puts "/" after a directory as a mark of its own, so that last character is cut before
    // comparing.
    EXPECT_EQ(read.m_directories, std::vector<std::string>{rows[0].substr(0, rows[0].size() - 1)});
    EXPECT_EQ(read.m_files, std::vector<std::string>{rows[5]});
    EXPECT_EQ(copy->ClearCopy(), S_OK);
    copy->Release();
}

}  // namespace

namespace attribtest {
namespace {

// A file of the list made a document of the fixture base.
class TavFileListBaseTest : public TavAttribTest {};

TEST_F(TavFileListBaseTest, AFileBecomesADocumentUnderItsTitleOrItsName)
{
    AddAttr("Title", "TypeId = 1");
    Open(true);
    const fs::path root = fs::temp_directory_path() / ("tavflbase" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "page.htm") << "<html><body>no title</body></html>";
    std::ofstream(root / "titled.htm") << "<html><head><title>Заголовок</title></head></html>";
    const fs::path ini = root / "files.ini";
    std::ofstream(ini) << "[Files]\nROOTPATH = " << root.string() << "\n";
    auto* data = new ClIniData;
    ASSERT_EQ(data->Init(("Files," + ini.string()).c_str()), S_OK);
    auto* storage = static_cast<ClTavFileFileStorage*>(RUNTIME_CLASS(ClTavFileFileStorage)->CreateObject());
    ASSERT_EQ(storage->Init(data->GetIniData()), S_OK);
    data->ExternalRelease();
    auto* list = static_cast<ClTavFileList*>(RUNTIME_CLASS(ClTavFileList)->CreateObject());
    // The list is created directly, not through the folder view, so that the fixture's Base() can
    // be handed to it; the rows become documents of that base.
    ASSERT_EQ(list->Init(storage->GetRootPath(), "", storage, Base()), S_OK);
    TavCurObj* current = nullptr;
    ASSERT_EQ(list->ExternalQueryInterface(&IID_TavCurObj, reinterpret_cast<void**>(&current)), S_OK);

    ACCESS_DOC_ATTRIBUTES* attributes = Base()->pGetAccAttr();
    for (int i = 0; i < list->GetCount(); ++i) {
        ASSERT_EQ(list->SetCurrent(i), S_OK);
        const std::string name = list->RowName(i);
        if (name == "files.ini")
            continue;
        SCOPED_TRACE(name);
        EXPECT_FALSE(current->IsBaseDocument());
        // A refused call must leave the row outside the base, so that the next one can add it.
        EXPECT_EQ(current->AddToBase(nullptr), E_INVALIDARG);
        ASSERT_EQ(current->AddToBase(m_pStorage), S_OK);
        EXPECT_TRUE(current->IsBaseDocument());
        const ClDocId* id = current->GetDocId();
        ASSERT_NE(id, nullptr);
        TavCurObj* doc = Doc(id->GetArtId());
        TavAttr* title = Attr("Title");
        ASSERT_EQ(title->SetCurObj(doc), S_OK);
        EXPECT_STREQ(title->GetValueText(0), name == "page.htm" ? "page.htm" : "Заголовок");
        EXPECT_FALSE(attributes->FileName2Id(name.c_str()).IsEmpty());
        // The attribute was bound to doc, so it is turned to the list's object first and is not
        // left bound to one already released.
        ASSERT_EQ(title->SetCurObj(current), S_OK);  // the document object goes now
        doc->Release();

        void* clone = nullptr;
        ASSERT_EQ(current->Clone(&clone), S_OK);
        // Clone answers with an untyped pointer to a TavCurObj, which has a reference of its own
        // to release.
        auto* file = static_cast<TavCurObj*>(clone);
        EXPECT_TRUE(file->IsBaseDocument());
        EXPECT_STREQ(file->GetFileName()[0], storage->GetRootPath());
        EXPECT_STREQ(file->GetFileName()[1], name.c_str());
        file->Release();

        EXPECT_EQ(current->DeleteFromBase(m_pStorage), S_OK);
        EXPECT_FALSE(current->IsBaseDocument());
    }
    current->Release();
    list->ExternalRelease();
    storage->ExternalRelease();
    fs::remove_all(root);
}

}  // namespace
}  // namespace attribtest
