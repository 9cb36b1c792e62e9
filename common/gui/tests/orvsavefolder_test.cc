// The folder writer over the kit's lists and folder views, with the Save
// dialog answered by a runner and message boxes by a script: the exact
// bytes of items, numbers, titles, appending and system lines; the
// options; the walk into sub-folders (also round a cycle of a damaged
// tree); the start folder kept for the next dialog; and the failures told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvsavefolder.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/orvhelpers.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/win/fileapi.h"

namespace {

// Builds the ini section of one attribute. The text in more is appended as it stands, so it must
// end with a newline or the next section's header would run into its last line.
std::string Attr(const std::string& name, int typeId, const std::string& more = "")
{
    return "[" + name + "]\nTypeId = " + std::to_string(typeId) + "\nCLSID = " + GuiKitAttrClsid() + "\n" + more;
}

// Documents show their title (type 1, left out when a document has none);
// folders their name (type 2).
std::string ConfigText(const std::string& saveAs = "FolderItemName = Папка:\n")
{
    // The sections form a chain: [Doc] points to [SaveAs], which points to one attribute section
    // for documents and one for folders. The saveAs text replaces the caption lines inside
    // [SaveAs] and needs its own newline at the end. No ObjItemName is given by default, so the
    // "Документ:" in the expected texts is the writer's own default.
    return "[Doc]\n_SaveAs = [SaveAs]\n"
           "[SaveAs]\n" +
           saveAs +
           "_ObjAttributes1 = [Title]\n"
           "_FolderAttributes1 = [FolderName]\n" +
           Attr("Title", 1, "Name = Title\nNullWhenNone = 1\n") + Attr("FolderName", 2, "Name = Имя\n");
}

GuiKitItem Doc(ULONG number, const std::string& title = "")
{
    // The value's key 1 matches TypeId = 1 of the [Title] section. With an empty title no value is
    // stored at all, which together with NullWhenNone makes the writer leave the line out.
    GuiKitItem item = GuiKitItem::Document(number, "", 9);
    if (!title.empty())
        item.m_values[1] = {title};
    return item;
}

GuiKitItem Folder(ULONG handle, const std::string& name)
{
    // Key 2 matches TypeId = 2 of [FolderName]. That section has no NullWhenNone, so a folder
    // without a name still gets its line, with nothing after the colon.
    GuiKitItem item = GuiKitItem::Folder(handle, "", 9);
    item.m_values[2] = {name};
    return item;
}

// A folder view whose folders have lists of their own.
class ClTreeView : public ClGuiKitFolderView {
public:
    ~ClTreeView() override
    {
        // The map holds the reference each list was created with and gives it back here.
        for (auto& [folder, list] : m_lists)
            list->Release();
    }
    STDMETHOD(GetDocList)(ULONG folder, TavDList** out) override
    {
        *out = nullptr;
        auto found = m_lists.find(folder);
        // A folder without a list fails with a null result and is not counted in m_nListsAsked.
        if (found == m_lists.end())
            return E_FAIL;
        // The caller gets a reference of its own, so its Release leaves the map's list alive for
        // the checks after the walk.
        found->second->AddRef();
        *out = found->second;
        ++m_nListsAsked;
        return S_OK;
    }
    // The id differs from the handle on purpose: handle 5 has id 1005, so a test can tell which of
    // the two was written.
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override { return folder + 1000; }
    void Put(ULONG folder, std::vector<GuiKitItem> items) { m_lists[folder] = new ClGuiKitDocList(std::move(items)); }

    std::map<ULONG, ClGuiKitDocList*> m_lists;
    int m_nListsAsked = 0;
};

// Owns the writer, its ini, the list and the view for one run. Tests that loop over cases call
// TearDown and SetUp themselves between cases, so both must work repeatedly on the same fixture
// object.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path() / ("orvsave_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "out.txt").string();
    }
    void TearDown() override
    {
        // The runner set by Answer holds this fixture's address, so it is taken out before
        // anything else goes.
        UiSetFileDialogRunner(nullptr);
        // The writer is released first, while the list, the view and the ini it worked with still
        // exist.
        if (m_pWriter)
            m_pWriter->InternalRelease();
        if (m_pList)
            m_pList->Release();
        if (m_pView)
            m_pView->Release();
        // The pointers are cleared because the looping tests end with a SetUp after which the
        // framework calls TearDown once more; a pointer left over would be released twice.
        m_pWriter = nullptr;
        m_pList = nullptr;
        m_pView = nullptr;
        m_ini.reset();
        SfcSetSilentMode(m_wasSilent);
        std::filesystem::remove_all(m_dir);
        // The system key is a global, so a value left set would add id lines to the output of
        // later tests.
        _bOrvSystemKey = 0;
    }
    HRESULT Make(const std::string& text = ConfigText())
    {
        // To be called once per SetUp: a second call would overwrite the writer without releasing
        // it and would record the already changed silent mode as the one to restore. The result of
        // Init is returned unchecked so that tests can expect a failure.
        m_ini = std::make_unique<OrvParamTestIni>("Doc", text);
        m_wasSilent = SfcSetSilentMode(FALSE);
        m_pWriter = static_cast<ClOrvSaveFolderToFile*>(RUNTIME_CLASS(ClOrvSaveFolderToFile)->CreateObject());
        return m_pWriter->Init(reinterpret_cast<LPBYTE>(m_ini->Get()), 0);
    }
    // The dialog answers with path and the options ticked.
    void Answer(const std::string& path, std::vector<int> ticked = {}, INT_PTR answer = IDOK)
    {
        // The path and the ticks are captured by value because the runner is called after Answer
        // has returned. The panel is copied before the ticks are applied, so m_panel shows the
        // state the writer gave the dialog, not the test's choices.
        UiSetFileDialogRunner([this, path, ticked, answer](CFileDialog& dialog) {
            m_panel = dialog.GetPanel();
            for (int id : ticked)
                dialog.CheckDlgButton(id, 1);
            dialog.TestSetPathName(path.c_str());
            return answer;
        });
    }
    // Opens out.txt through the dialog with those options.
    void Open(std::vector<int> ticked = {}, LPCSTR title = nullptr)
    {
        Answer(m_path, std::move(ticked));
        // INVALID_HANDLE_VALUE means that no file is handed in, so the writer asks the dialog. A
        // null title writes no heading. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        ASSERT_EQ(m_pWriter->OpenFile(0, title, INVALID_HANDLE_VALUE), S_OK);
    }
    std::string Written()
    {
        // Closes the writer before reading, so nothing more can be written through it afterwards
        // without a new OpenFile. The binary mode keeps each \r\n as two bytes for the comparison.
        m_pWriter->Close();
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Creates the list with the one reference that TearDown releases, so a test binds once per
    // SetUp.
    void Bind(std::vector<GuiKitItem> items) { m_pList = new ClGuiKitDocList(std::move(items)); }

    std::filesystem::path m_dir;
    std::string m_path;
    std::unique_ptr<OrvParamTestIni> m_ini;
    BOOL m_wasSilent = FALSE;
    ClOrvSaveFolderToFile* m_pWriter = nullptr;
    ClGuiKitDocList* m_pList = nullptr;
    ClTreeView* m_pView = nullptr;
    std::vector<CFileDialog::PanelItem> m_panel;
};

TEST_F(SaveFolderTest, WritesItemsWithTheirAttributesByteForByte)
{
    ASSERT_EQ(Make(), S_OK);
    Open();
    Bind({Doc(1, "T1"), Doc(2)});
    // The fifth argument is the indent level, two spaces each: at level 1 the caption starts after
    // two spaces and its attributes after four. The empty prefix gives plain row numbers, 1 and 2.
    ASSERT_EQ(m_pWriter->WriteObj(nullptr, m_pList, nullptr, 0, 1, ""), S_OK);
    // The second document has no title: its line is left out.
    EXPECT_EQ(Written(), "  1 Документ:\r\n    Title: T1\r\n  ------\r\n  2 Документ:\r\n  ------\r\n");
}

TEST_F(SaveFolderTest, NumbersFollowTheirPrefix)
{
    ASSERT_EQ(Make(), S_OK);
    Open();
    Bind({Doc(1, "A")});
    // A null prefix turns numbering off, unlike the empty one. The second call writes the same
    // list again from its first row into the same open file, where prefix "3.2" and row 1 give
    // "3.2.1".
    ASSERT_EQ(m_pWriter->WriteObj(nullptr, m_pList, nullptr, 0, 0, nullptr), S_OK);
    ASSERT_EQ(m_pWriter->WriteObj(nullptr, m_pList, nullptr, 0, 0, "3.2"), S_OK);
    EXPECT_EQ(Written(), "Документ:\r\n  Title: A\r\n------\r\n3.2.1 Документ:\r\n  Title: A\r\n------\r\n");
}

TEST_F(SaveFolderTest, SubFoldersAreNumberedWithDotsAndSortedLikeTheirParent)
{
    ASSERT_EQ(Make(), S_OK);
    m_pView = new ClTreeView;
    m_pView->Put(11, {Doc(3, "C"), Doc(4, "D")});
    ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
    Open({ClOrvSaveFolderToFile::kSubFolders});
    EXPECT_EQ(m_pWriter->IsSubFolders(), 1);
    // Folder 11 is row 1, so its own rows are written right after it with prefix "1", as 1.1 and
    // 1.2, and one level deeper than the parent's level 1. Only then does row 2 of the parent
    // follow.
    Bind({Folder(11, "Sub"), Doc(2, "B")});
    m_pList->m_nSortAscending = 1;
    m_pList->m_nSortMixed = 0;
    ASSERT_EQ(m_pWriter->WriteObj(m_pView, m_pList, nullptr, 0, 1, ""), S_OK);
    EXPECT_EQ(Written(),
              "  1 Папка:\r\n    Имя: Sub\r\n  ------\r\n"
              "    1.1 Документ:\r\n      Title: C\r\n    ------\r\n"
              "    1.2 Документ:\r\n      Title: D\r\n    ------\r\n"
              "  2 Документ:\r\n    Title: B\r\n  ------\r\n");
    // The sub-folder's list was sorted as the parent is (no attribute: refused by the kit).
    EXPECT_EQ(m_pView->m_lists[11]->m_nSortAscending, -1);
}

TEST_F(SaveFolderTest, FoldersOnlyAndOnlySelected)
{
    // Numbers are positions in the whole list, not a count of what was written. In the second case
    // document C is skipped but still takes 1.1, so folder Deep becomes 1.2; in the third, the
    // selected B keeps its 3. Without kSubFolders the first case does not enter folder 11.
    const struct {
        std::vector<int> m_ticked;
        const char* m_text;
    } cases[] = {
        {{ClOrvSaveFolderToFile::kFoldersOnly}, "1 Папка:\r\n  Имя: Sub\r\n------\r\n"},
        {{ClOrvSaveFolderToFile::kFoldersOnly, ClOrvSaveFolderToFile::kSubFolders},
         "1 Папка:\r\n  Имя: Sub\r\n------\r\n  1.2 Папка:\r\n    Имя: Deep\r\n  ------\r\n"},
        {{ClOrvSaveFolderToFile::kOnlySelected}, "3 Документ:\r\n  Title: B\r\n------\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Make(), S_OK);
        m_pView = new ClTreeView;
        m_pView->Put(11, {Doc(3, "C"), Folder(12, "Deep")});
        // Folder 12 gets an empty list, so entering it succeeds and adds no text.
        m_pView->Put(12, {});
        ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
        Open(c.m_ticked);
        Bind({Folder(11, "Sub"), Doc(1, "A"), Doc(2, "B")});
        // Rows count from zero here: 2 is document B, written as number 3.
        ASSERT_EQ(m_pList->SetCurrent(2), S_OK);
        ASSERT_EQ(m_pList->AddToCopy(0), S_OK);  // the third row is selected
        // The restriction to selected rows is handed over by the caller as the fourth argument,
        // while the two folder options take effect without being passed.
        EXPECT_EQ(m_pWriter->WriteObj(m_pView, m_pList, nullptr, m_pWriter->IsOnlySelected(), 0, ""), S_OK);
        EXPECT_EQ(Written(), c.m_text);
        TearDown();
        SetUp();
    }
}

TEST_F(SaveFolderTest, ACycleInTheFolderTreeEnds)
{
    ASSERT_EQ(Make(), S_OK);
    m_pView = new ClTreeView;
    // 11 holds 12, which holds 11 again (and itself).
    m_pView->Put(11, {Folder(12, "B")});
    // Folder 11 is row 1 and its list gives 12 as 1.1. The list of 12 then gives 11 and 12 again,
    // as 1.1.1 and 1.1.2. Both have been entered already, so they are written once more but not
    // opened.
    m_pView->Put(12, {Folder(11, "A"), Folder(12, "B")});
    ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
    Open({ClOrvSaveFolderToFile::kSubFolders, ClOrvSaveFolderToFile::kFoldersOnly});
    Bind({Folder(11, "A")});
    ASSERT_EQ(m_pWriter->WriteObj(m_pView, m_pList, nullptr, 0, 0, ""), S_OK);
    EXPECT_EQ(Written(),
              "1 Папка:\r\n  Имя: A\r\n------\r\n"
              "  1.1 Папка:\r\n    Имя: B\r\n  ------\r\n"
              "    1.1.1 Папка:\r\n      Имя: A\r\n    ------\r\n"
              "    1.1.2 Папка:\r\n      Имя: B\r\n    ------\r\n");
    // One request each for 11 and 12. The top list was passed in directly and is not counted, and
    // a third request would mean the walk had gone round.
    EXPECT_EQ(m_pView->m_nListsAsked, 2);
}

TEST_F(SaveFolderTest, SystemModeAddsTheIdLines)
{
    for (int system : {0, 1}) {
        ASSERT_EQ(Make(), S_OK);
        m_pView = new ClTreeView;
        ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
        Open();
        // Set after the file is opened: the key takes effect when items are written.
        _bOrvSystemKey = system;
        // The folder's line shows the view's id and not the handle: 5 + 1000 = 1005 = 0x3ED. The
        // document has no title, so in system mode its DocID line, 300 = 0x12C, is the only one
        // under its caption.
        Bind({Folder(5, "F"), Doc(300)});
        ASSERT_EQ(m_pWriter->WriteObj(m_pView, m_pList, nullptr, 0, 0, nullptr), S_OK);
        EXPECT_EQ(Written(), system ? "Папка:\r\n  RefID:       1005 (0x000003ED)\r\n  Имя: F\r\n------\r\n"
                                      "Документ:\r\n  DocID:        300 (0x0000012C, 0x00000000)\r\n------\r\n"
                                    : "Папка:\r\n  Имя: F\r\n------\r\nДокумент:\r\n------\r\n")
            << system;
        TearDown();
        SetUp();
    }
}

TEST_F(SaveFolderTest, WriteItemDescribesTheViewsCurrentFolderAndPutsItBack)
{
    ASSERT_EQ(Make(), S_OK);
    m_pView = new ClTreeView;
    ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
    // The title is written on opening, framed by two lines of asterisks, and so comes before
    // everything WriteItem adds.
    Open({}, "Заголовок");
    Bind({Doc(1, "A")});
    // No current folder: nothing to describe.
    EXPECT_EQ(m_pWriter->WriteItem(m_pList, nullptr, nullptr, "", nullptr), E_FAIL);
    ASSERT_EQ(m_pView->SetCurrentFolder(7), S_OK);
    // The order written is the current folder at level 0 without a number, then the given text
    // unchanged, then the list's rows at level 1 with numbers. The failed call above has added
    // nothing to the file.
    ASSERT_EQ(m_pWriter->WriteItem(m_pList, nullptr, nullptr, "", "text\r\n"), S_OK);
    EXPECT_EQ(m_pView->GetCurrentFolder(), 7u);
    EXPECT_EQ(Written(), "******\r\nЗаголовок\r\n******\r\n"
                         "Папка:\r\n  Имя: \r\n------\r\ntext\r\n  1 Документ:\r\n    Title: A\r\n  ------\r\n");
}

TEST_F(SaveFolderTest, AnExistingFileIsReplacedOrAppendedTo)
{
    // Replacing drops the old bytes. Appending first puts a line break after "old", so the heading
    // starts on a line of its own. Cancelling fails the open and leaves the file as it was.
    const struct {
        int m_answer;
        HRESULT m_hr;
        const char* m_text;
    } cases[] = {
        {IDYES, S_OK, "******\r\nT\r\n******\r\n"},
        {IDNO, S_OK, "old\r\n******\r\nT\r\n******\r\n"},
        {IDCANCEL, E_FAIL, "old"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Make(), S_OK);
        // The stream is a temporary that closes at the end of this statement, so "old" is on disk
        // before the writer looks for the file.
        std::ofstream(m_path, std::ios::binary) << "old";
        ClScriptedBoxes boxes(c.m_answer);
        Answer(m_path);
        EXPECT_EQ(m_pWriter->OpenFile(0, "T", INVALID_HANDLE_VALUE), c.m_hr);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text,
                  "Файл: '" + m_path + "' уже существует. Заменить ?\n(ДА - заменить, НЕТ - дописать)");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        EXPECT_EQ(Written(), c.m_text) << c.m_answer;
        TearDown();
        SetUp();
    }
}

TEST_F(SaveFolderTest, TheChosenFoldersPathIsKeptForTheNextDialog)
{
    ASSERT_EQ(Make(), S_OK);
    Answer("C:\\notes\\notes.txt", {}, IDCANCEL);
    m_pWriter->TestSetPathName("C:\\notes\\notes.txt");
    // Stores the path up to and including its last backslash: "C:\notes\notes.txt" becomes
    // "C:\notes\" under OrvSaveAsStartDir.
    m_pWriter->SaveStartDir();
    LPCSTR value = nullptr;
    ASSERT_EQ(m_ini->Get()->ResetSection(), S_OK);
    ASSERT_EQ(m_ini->Get()->GetKeyValue("OrvSaveAsStartDir", &value, ""), S_OK);
    EXPECT_STREQ(value, "C:\\notes\\");

    // A new writer opens its dialog there; a cancel fails without a message.
    m_pWriter->InternalRelease();
    m_pWriter = static_cast<ClOrvSaveFolderToFile*>(RUNTIME_CLASS(ClOrvSaveFolderToFile)->CreateObject());
    ASSERT_EQ(m_pWriter->Init(reinterpret_cast<LPBYTE>(m_ini->Get()), 0), S_OK);
    CString seen;
    UiSetFileDialogRunner([&](CFileDialog& dialog) {
        seen = dialog.m_strInitialDir;
        return IDCANCEL;
    });
    ClScriptedBoxes boxes;
    EXPECT_EQ(m_pWriter->OpenFile(0, "T", INVALID_HANDLE_VALUE), E_FAIL);
    EXPECT_STREQ(seen, "C:\\notes\\");
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST_F(SaveFolderTest, ThePanelFollowsTheFlagsAndTheFolderView)
{
    using W = ClOrvSaveFolderToFile;
    for (bool view : {false, true}) {
        ASSERT_EQ(Make(), S_OK);
        if (view) {
            m_pView = new ClTreeView;
            ASSERT_EQ(m_pWriter->SetParam(static_cast<TavFolderView*>(m_pView)), S_OK);
        } else {
            // A null view is refused, yet the writer stays usable: the open below still succeeds,
            // only with the two folder options hidden.
            EXPECT_EQ(m_pWriter->SetParam(nullptr), E_FAIL);
        }
        Answer(m_path);
        // kNoSelection greys out the "only selected" option but leaves it visible. The folder
        // options work the other way: without a view they are hidden, though still enabled.
        ASSERT_EQ(m_pWriter->OpenFile(W::kNoSelection, nullptr, INVALID_HANDLE_VALUE), S_OK);
        // Must stop the test on a mismatch, since the loop below indexes four entries.
        ASSERT_EQ(m_panel.size(), 4u);
        const struct {
            int m_id;
            const char* m_text;
            bool m_checked, m_enabled, m_shown;
        } expected[] = {
            {W::kSaveAll, "Сохранить всё", true, true, true},
            {W::kOnlySelected, "Сохранить только выделенное", false, false, true},
            {W::kSubFolders, "Сохранить вложенные папки", false, true, view},
            {W::kFoldersOnly, "Сохранить только папки", false, true, view},
        };
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(m_panel[i].m_id, expected[i].m_id);
            EXPECT_STREQ(m_panel[i].m_text, expected[i].m_text);
            EXPECT_EQ(m_panel[i].m_bChecked, expected[i].m_checked) << i;
            EXPECT_EQ(m_panel[i].m_bEnabled, expected[i].m_enabled) << i;
            EXPECT_EQ(m_panel[i].m_bShown, expected[i].m_shown) << i;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SaveFolderTest, AHandedInFileIsWrittenAndLeftOpen)
{
    ASSERT_EQ(Make(), S_OK);
    HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    UiSetFileDialogRunner([](CFileDialog&) -> INT_PTR {
        ADD_FAILURE() << "no dialog for a handed-in file";
        return IDCANCEL;
    });
    ASSERT_EQ(m_pWriter->OpenFile(0, "T", file), S_OK);
    EXPECT_EQ(m_pWriter->GetFileHandle(), file);
    // Close lets go of a handed-in file without closing its handle. The write that follows
    // succeeds only on an open handle, and its "!" lands directly after the heading.
    EXPECT_EQ(m_pWriter->Close(), 0);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "!", 1, &written, nullptr));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(Written(), "******\r\nT\r\n******\r\n!");
}

TEST_F(SaveFolderTest, OpenAndWriteFailuresAreTold)
{
    ASSERT_EQ(Make(), S_OK);
    ClScriptedBoxes boxes;
    // The folder "no" is never created, so the file cannot be opened there.
    const std::string missing = (m_dir / "no" / "out.txt").string();
    Answer(missing);
    EXPECT_EQ(m_pWriter->OpenFile(0, nullptr, INVALID_HANDLE_VALUE), E_FAIL);
    // Nothing open: the write fails.
    EXPECT_FALSE(m_pWriter->WriteString("x", 0));
    ASSERT_EQ(boxes.m_calls.size(), 2u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка при открытии в файла:  '" + missing + "'");
    // The path in the second message is empty: after the failed open the writer has no file name
    // to report.
    EXPECT_EQ(boxes.m_calls[1].m_text, "Ошибка при записи в файла:  ''");
    EXPECT_EQ(boxes.m_calls[1].m_type, MB_ICONEXCLAMATION);
}

TEST_F(SaveFolderTest, InitNeedsTheSectionAndBothCaptions)
{
    // Without a _SaveAs entry there is no section to read, so Init fails.
    EXPECT_EQ(Make("[Doc]\n"), E_FAIL);
    TearDown();
    SetUp();
    // A caption key that is present but empty makes Init fail, whereas a key left out falls back
    // to the default, as "Папка:" does in the last case. Captions are kept with \r\n already
    // appended.
    EXPECT_EQ(Make(ConfigText("FolderItemName =\n")), E_FAIL);
    TearDown();
    SetUp();
    ASSERT_EQ(Make(ConfigText("ObjItemName = Док\n")), S_OK);
    EXPECT_STREQ(m_pWriter->GetFolderCaption(), "Папка:\r\n");
    EXPECT_STREQ(m_pWriter->GetObjectCaption(), "Док\r\n");
}

}  // namespace
