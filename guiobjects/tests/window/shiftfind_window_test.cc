// The shift tree's find dialog, shared font and export on a display (run
// under xvfb-run; skipped without one). Modal dialogs run through the
// window layer's runners, which stand for the user: the find dialog is
// opened with F3 on a tree, its options are read, ticked and searched
// with, and a screenshot of it is kept; the font and Save dialogs are
// answered with a chosen font and file. Settings live in an ini file in a
// temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/window.h>

#include "base/tempname.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"
#include "guiobjects/clfindtextdlg.h"
#include "guiobjects/cnbshiftfont.h"
#include "guiobjects/cnbshifttree.h"
#include "guiobjects/shiftfontstate.h"
#include "guiobjects/shiftinput.h"
#include "guiobjects/shiftsearch.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uifiledlg.h"
#include "platform/ui/uifontdlg.h"
#include "platform/ui/uiframe.h"

namespace {

using initest::IniObject;
using initest::TempDir;

// Set once for the suite and read in each SetUp, so that without a display a test is skipped
// before it creates a window.
bool g_shiftFindReady = false;

// Order and letter case matter here: a row's index is its index in this array, rows 1 and 3 hold
// "документ", row 2 "Документ" and row 0 neither.
const char* const kFindTexts[] = {"Справочная система", "Первый документ", "Второй Документ", "Третий документ"};

class ClListView : public CNBShiftTree {
public:
    void Fill()
    {
        for (const char* text : kFindTexts) {
            CNBShiftRow* row = NewRow(0);
            row->m_text = text;
            AddRow(row);
        }
    }
};

// An object that supports no interface, not even IUnknown, to give the dialog something it cannot
// search.
class ClNoTarget : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the test's stack: a Release must not
    // delete it.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
};

class ShiftFindWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_shiftFindReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_shiftFindReady)
            GTEST_SKIP() << "no display";
        // Font and search are shared by the whole process, so what an earlier test left in them
        // would change the starting font and the dialog's text.
        TestResetShiftTreeFont();
        CNBShiftSearch::Shared() = CNBShiftSearch{};
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Поиск в списке", WS_OVERLAPPEDWINDOW, RECT{20, 20, 520, 420}));
        // The handle is kept apart from the pointer so that TearDown can ask whether the frame
        // still exists without touching an object that may be gone.
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(400, 300), 5000));
    }
    void TearDown() override
    {
        // The runners hold lambdas that captured the test's locals by reference, and those locals
        // are gone by now, so they are dropped before any window is destroyed.
        UiSetModalRunner(nullptr);
        UiSetFileDialogRunner(nullptr);
        UiSetFontDialogRunner(nullptr);
        // The trees are members, not heap objects, and children of the frame, so their windows go
        // first. The loop also reaches trees the test never created or has already destroyed.
        for (ClListView& tree : m_trees)
            tree.DestroyWindow();
        // After a skipped SetUp the handle is still null; otherwise the frame is destroyed only
        // while its handle still maps to the same object.
        if (m_frameWindow != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        TestResetShiftTreeFont();
    }
    // The body follows the [Gui] header, so it may add keys to that section or open a subsection
    // of its own. The result joins section and file with a comma, the form IniObject is
    // constructed from.
    std::string Init(const std::string& body)
    {
        m_dir.Write("gui.ini", "[Gui]\nTitle = t\n" + body);
        return "Gui," + m_dir.File("gui.ini");
    }
    // Tree i of two, side by side, filled and painted.
    ClListView& MakeTree(int i, ISrvIniData* ini = nullptr)
    {
        ClListView& tree = m_trees[i];
        // With i = 1 the tree spans x from 240 to 470 and has id 501; tree 0 ends at 230.
        EXPECT_TRUE(tree.Create(WS_VISIBLE, RECT{i * 240, 0, i * 240 + 230, 300}, m_frame, 500 + i));
        if (ini != nullptr) {
            EXPECT_EQ(tree.Init(ini, 0), S_OK);
        }
        tree.Fill();
        tree.UpdateScrollBars(true);
        // The searches in the tests count on starting from row 0.
        tree.SelectRow(tree.GetRow(0, true));
        UiTestRunFor(100);
        return tree;
    }
    static std::string Key(IniObject& ini, const char* section, const char* key)
    {
        // The object keeps its current section between calls, so the lookup goes back before it
        // enters the subsection again.
        ini->ResetSection();
        if (FAILED(ini->SetSubSection(section)))
            return "<none>";
        return ini.Value(key);
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClListView m_trees[2];
    TempDir m_dir;
};

// A missing control also gives false, so a false result does not tell a disabled control from an
// absent one.
bool Enabled(CDialog& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control != nullptr && control->GetWxWindow()->IsEnabled();
}

TEST_F(ShiftFindWindowTest, F3OpensTheFindDialogOverTheTreeWhichSearchesItsRows)
{
    ClListView& tree = MakeTree(0);
    CNBShiftSearch::Shared().Set("документ", 0);
    ClScriptedBoxes boxes;
    // The checks sit in a runner that is called only if a dialog opens; this flag makes the test
    // fail when F3 opens none.
    bool ran = false;
    UiSetModalRunner([&](CDialog& dialog) {
        ran = true;
        auto* find = dynamic_cast<ClFindTextDlg*>(&dialog);
        // A failed ASSERT here leaves only the lambda; the test itself goes on after the key
        // press.
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->GetWindowText(), CString("Найти"));
        EXPECT_EQ(find->GetDlgItem(IDC_FINDTEXT_TEXT)->GetWindowText(), CString("документ"));
        // The shift tree offers upwards, match case, whole word and from the start.
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_TRUE(Enabled(dialog, IDC_FINDTEXT_MATCHCASE));
        EXPECT_TRUE(Enabled(dialog, IDC_FINDTEXT_WHOLEWORD));
        EXPECT_TRUE(Enabled(dialog, IDC_FINDTEXT_FROMSTART));
        EXPECT_TRUE(Enabled(dialog, IDC_FINDTEXT_UP));
        EXPECT_FALSE(Enabled(dialog, IDC_FINDTEXT_NEAR));
        EXPECT_FALSE(Enabled(dialog, IDC_FINDTEXT_EVERYWHERE));
        EXPECT_FALSE(Enabled(dialog, IDC_FINDTEXT_SELECTION));
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_FINDTEXT_DOWN), 1u);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_FINDTEXT_EVERYWHERE), 1u);
        const wxImage shot = UiTestShot("finddialog.png");
        EXPECT_TRUE(shot.IsOk());

        // Upwards, matching case, from the start: row 0, then up to the last row.
        dialog.CheckDlgButton(IDC_FINDTEXT_UP, 1);
        dialog.CheckDlgButton(IDC_FINDTEXT_MATCHCASE, 1);
        dialog.CheckDlgButton(IDC_FINDTEXT_FROMSTART, 1);
        // The two directions exclude each other: ticking upwards has cleared downwards.
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_FINDTEXT_DOWN), 0u);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(tree.GetCurrentIndex(), 3);
        // "From the start" holds for one search and clears itself, so the next OK goes on from row
        // 3 instead of beginning again.
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_FINDTEXT_FROMSTART), 0u);
        EXPECT_FALSE(dialog.IsEnded());
        // Row 2 has "Документ": matching case it is passed over.
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(tree.GetCurrentIndex(), 1);
        EXPECT_TRUE(boxes.m_calls.empty());

        find->GetDlgItem(IDC_FINDTEXT_TEXT)->SetWindowText("нет такой строки");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        // The size is asserted because the next lines read element 0.
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Искомая строка не найдена");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Поиск");

        // A text of blanks cannot be searched.
        find->GetDlgItem(IDC_FINDTEXT_TEXT)->SetWindowText("   ");
        // The edit notification is sent by hand, with the control's id in the low word and the
        // code in the high word, so that the dialog looks at the new text.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FINDTEXT_TEXT, CBN_EDITCHANGE), 0);
        EXPECT_FALSE(Enabled(dialog, IDOK));
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    UiTestKey(tree.GetWxWindow(), WXK_F3, 0);
    EXPECT_TRUE(ran);
}

TEST_F(ShiftFindWindowTest, TheTreesFindTargetAndADialogWithoutOne)
{
    ClListView& tree = MakeTree(0);
    OrvIFindTarget* target = nullptr;
    // The interface comes back as a counted reference, which the Release below gives up.
    ASSERT_EQ(tree.ExternalQueryInterface(&IID_OrvIFindTarget, reinterpret_cast<void**>(&target)), S_OK);
    // 39 is 32 + 4 + 2 + 1, so four capability bits are set; a change in what the tree offers
    // changes this number.
    EXPECT_EQ(target->GetCaps(), 39u);
    CNBShiftSearch::Shared().Set("система", 2);
    // A null text finds nothing and must leave the shared text and options as Set put them.
    EXPECT_EQ(target->Find(1, nullptr), 0);
    EXPECT_EQ(CNBShiftSearch::Shared().m_text, "система");
    EXPECT_EQ(CNBShiftSearch::Shared().m_options, 2u);
    // From row 0 the first row holding "Второй" is row 2, and 1 reports a match.
    EXPECT_EQ(target->Find(0, "Второй"), 1);
    EXPECT_EQ(tree.GetCurrentIndex(), 2);
    target->Release();

    // Any dialog is turned into a failure, so both Start calls below must return 0 without going
    // modal.
    UiSetModalRunner([](CDialog&) { ADD_FAILURE() << "no dialog without a target"; });
    ClFindTextDlg dialog(&tree);
    EXPECT_EQ(dialog.Start(nullptr, "x"), 0);
    ClNoTarget other;
    EXPECT_EQ(dialog.Start(&other, "x"), 0);

    // A shift tree destroyed takes the shared search with it.
    {
        // Within the block this name hides the ClNoTarget above. The tree is destroyed at the
        // closing brace while the first one still lives, and the check before it shows that the
        // text was there until then.
        ClListView other;
        ASSERT_TRUE(other.Create(WS_VISIBLE, RECT{240, 0, 470, 300}, m_frame, 509));
        EXPECT_TRUE(CNBShiftSearch::Shared().m_hasText);
    }
    EXPECT_FALSE(CNBShiftSearch::Shared().m_hasText);
}

TEST_F(ShiftFindWindowTest, TheBiggerFontCommandChangesEveryLiveTreeAndIsWrittenBack)
{
    // The first number is the font's height, which the checks below compare with -15.
    IniObject ini(Init("[Gui\\OVShift]\nShTreeFont = -15 400 0 204 3 2 1 18 Times New Roman\n"));
    ClListView& first = MakeTree(0, ini->GetIniData());
    ClListView& second = MakeTree(1, ini->GetIniData());
    const int firstHeight = first.GetRow(0, false)->m_height;
    const int secondHeight = second.GetRow(0, false)->m_height;
    ASSERT_GT(firstHeight, 0);
    ASSERT_GT(secondHeight, 0);

    // The command goes to one tree only; the other's taller rows show that the font is shared.
    first.SendMessage(WM_COMMAND, ID_FONT_BIGGER, 0);
    // Heights are negative here, so a bigger font has a smaller number: -16, for instance, is
    // bigger than -15.
    EXPECT_LT(CNBShiftFontState::Shared().Get().lfHeight, -15);
    UiTestRunFor(100);
    EXPECT_GT(first.GetRow(0, false)->m_height, firstHeight);
    EXPECT_GT(second.GetRow(0, false)->m_height, secondHeight);
    UiTestScreenshot("shifttree_bigger.png");

    const LONG bigger = CNBShiftFontState::Shared().Get().lfHeight;
    second.SendMessage(WM_COMMAND, ID_FONT_SMALLER, 0);
    EXPECT_GT(CNBShiftFontState::Shared().Get().lfHeight, bigger);

    // The key is read only after a tree is destroyed, by which time the font must have been
    // written back.
    second.DestroyWindow();
    const std::string written = Key(ini, "OVShift", "ShTreeFont");
    // Only the first field is compared: of "-16 400 0" the text before the first blank is "-16".
    EXPECT_EQ(written.substr(0, written.find(' ')), std::to_string(CNBShiftFontState::Shared().Get().lfHeight));
}

TEST_F(ShiftFindWindowTest, TheFontDialogStartsFromTheSharedFontAndAppliesTheChoice)
{
    IniObject ini(Init(""));
    ClListView& tree = MakeTree(0, ini->GetIniData());
    const LOGFONT before = CNBShiftFontState::Shared().Get();
    const int height = tree.GetRow(0, false)->m_height;
    UiSetFontDialogRunner([&](CFontDialog& dialog) {
        EXPECT_EQ(dialog.m_lf.lfHeight, before.lfHeight);
        EXPECT_STREQ(dialog.m_lf.lfFaceName, before.lfFaceName);
        EXPECT_EQ(dialog.m_dwFlags & (CF_SCREENFONTS | CF_EFFECTS), CF_SCREENFONTS | CF_EFFECTS);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    tree.SendMessage(WM_COMMAND, ID_CHOOSE_FONT, 0);
    EXPECT_EQ(CNBShiftFontState::Shared().Get().lfHeight, before.lfHeight);

    UiSetFontDialogRunner([](CFontDialog& dialog) {
        // Changing m_lf before returning IDOK plays the user's choice.
        dialog.m_lf.lfHeight = -24;
        return static_cast<INT_PTR>(IDOK);
    });
    tree.SendMessage(WM_COMMAND, ID_CHOOSE_FONT, 0);
    EXPECT_EQ(CNBShiftFontState::Shared().Get().lfHeight, -24);
    // No events are run before this check, so the rows must have been measured while the command
    // was handled.
    EXPECT_GT(tree.GetRow(0, false)->m_height, height) << "measured again";
}

TEST_F(ShiftFindWindowTest, SaveListAsksForAFileAndRemembersItsFolderAndType)
{
    const std::string folder = m_dir.Path().string() + "/";
    IniObject ini(Init("[Gui\\Options]\nSaveDir = " + folder + "\nSaveFilterInd = 3\n"));
    ClListView& tree = MakeTree(0, ini->GetIniData());
    tree.SetLevels(2);
    // The offered name takes its number from a shared counter; without the reset "List0001" would
    // depend on earlier tests.
    TestResetTempNameCounter();
    // The folder is made beforehand because the runner only names a file in it.
    std::filesystem::create_directories(m_dir.Path() / "lists");
    const std::string chosen = (m_dir.Path() / "lists" / "saved.htm").string();

    UiSetFileDialogRunner([&](CFileDialog& dialog) {
        EXPECT_FALSE(dialog.IsOpenDialog());
        EXPECT_EQ(dialog.GetFilter(), CString("Текст (*.txt)|*.txt|Текст MS-DOS (*.txt)|*.txt|HTML список (*.htm)|*.htm|"
                                              "HTML таблица (*.htm)|*.htm||"));
        // Filter indexes start at 1, so 3 is the third pair, "HTML список".
        EXPECT_EQ(dialog.m_nFilterIndex, 3u);
        EXPECT_EQ(dialog.m_strInitialDir, CString(folder.c_str()));
        EXPECT_EQ(dialog.GetInitialName(), CString("List0001"));
        EXPECT_EQ(dialog.m_dwFlags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    tree.SendMessage(WM_COMMAND, ID_SAVE_LIST, 0);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    // After a cancel neither the file nor the stored type may have changed.
    EXPECT_EQ(Key(ini, "Options", "SaveFilterInd"), "3");

    UiSetFileDialogRunner([&](CFileDialog& dialog) {
        // Typed without an extension: the chosen type gives ".htm".
        dialog.TestSetPathName(chosen.substr(0, chosen.size() - 4).c_str());
        // 4 picks "HTML таблица"; the table tag in the page and the stored index both depend on
        // it.
        dialog.m_nFilterIndex = 4;
        return static_cast<INT_PTR>(IDOK);
    });
    tree.SendMessage(WM_COMMAND, ID_SAVE_LIST, 0);
    const std::string page = initest::ReadBytes(chosen);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(page.rfind("<html>\r\n", 0), 0u);
    EXPECT_NE(page.find("<B>Справочная система</B>"), std::string::npos);
    EXPECT_NE(page.find("</table>"), std::string::npos);
    EXPECT_EQ(Key(ini, "Options", "SaveDir"), (m_dir.Path() / "lists").string() + "/");
    EXPECT_EQ(Key(ini, "Options", "SaveFilterInd"), "4");
}

}  // namespace
