// The compile-base dialog on a display (run under xvfb-run; skipped without
// one), opened by the base window's command through the shell's parts with
// the modal-run seam, on a base whose "CompileDB" names steps of the test
// step server file: one tick box and picture per step above the status
// line, the log hidden until the run; the run shows each step's result
// picture and the log, and ends with "Закрыть", which closes the dialog.
// Screenshots before and after the run go to $ORV_SCREENSHOT_DIR. A base
// without steps gets a disabled "В&ыполнить".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/window.h>

#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/win/module.h"
#include "classlib/services/sfcwin.h"
#include "shell/app/guiparts.h"
#include "shell/admin/orvcompiledbdlg.h"
#include "shell/docs/ovidoc.h"
#include "shell/tests/compiletestkit.h"

namespace {

namespace fs = std::filesystem;

// Drives the compile dialog without a real modal loop: a test writes a one-base configuration,
// loads it into a storage master, installs a modal runner and asks the shell's parts to show the
// dialog. The runner gets the dialog while that call is still under way, and there presses
// buttons, pumps events and checks the state. Afterwards the test looks at a flag the runner set,
// since a runner that was not called would check nothing. The master belongs to the fixture, so a
// base taken from it is good until teardown or the next load.
class CompileDbDlgWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        // The skip leaves SetUp, but gtest still calls TearDown, which therefore tests s_ready
        // itself before undoing anything.
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(FALSE);
        static int serial = 0;
        // Process id and serial together keep parallel runs and successive tests apart: the second
        // test of process 4711 gets compiledbdlg_4711_2.
        m_dir = fs::temp_directory_path() /
                ("compiledbdlg_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string(), compiletest::StepsDir().string()});
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        // The runner's lambda refers to locals of the test body, which are gone by now, so it is
        // dropped before events are pumped again.
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
        // The master goes first, while the component folders are still set and the directory with
        // its Orv.ini still exists.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // The one base of a configuration whose base section is followed by more.
    ClNfDataBase* Base(const std::string& more)
    {
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the master reads it.
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << mastertest::FakeServerDir().string()
            << "\n\n[Root]\n[Root\\Storages\\St]\n"
               "CLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\nName = St\n"
               "[Root\\Storages\\St\\B1]\nDBName = B1\nDBID = {33333333-0000-0000-0000-000000000001}\nIsSystem = 0\n"
            << more;
        m_master = std::make_unique<ClNfStorageMaster>(("Root," + (m_dir / "Orv.ini").string()).c_str());
        // Anything but exactly one storage with one base gives null; the storage count is tested
        // first, so GetAt(0) is not reached on an empty array.
        if (m_master->GetStorageNum() != 1 || m_master->m_arrStorages.GetAt(0)->m_arrDataBases.GetCount() != 1)
            return nullptr;
        return m_master->m_arrStorages.GetAt(0)->m_arrDataBases.GetAt(0);
    }
    static wxWindow* Control(CDialog& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWxWindow() : nullptr;
    }
    static std::string Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    // The message is sent, not posted, so the handler has run by the time this returns and the
    // caller can check its effect at once.
    static void Press(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    static inline bool s_ready = false;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

TEST_F(CompileDbDlgWindowTest, RunsTheStepsAndClosesAfterClose)
{
    // The three steps cover three outcomes: the first succeeds, the second returns 1, and the
    // third starts unticked and so is passed over.
    ClNfDataBase* base = Base(compiletest::CompileSections(
        "Root\\Storages\\St\\B1\\CompileDB", "Root\\Storages\\St\\B1\\",
        {{"Index", "Name = Индекс слов\nCalls = range 0 10|pos 5|text 0 Слова|log 0 Проиндексировано страниц: 5\n"
                   "SleepMs = 100\n"},
         {"Synonyms", "Name = Словарь синонимов\nResult = 1\nCalls = log 1 Словарь не найден\n"},
         {"Check", "Name = Проверка\nUnticked = 1\n"}}));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(GuiShellParts()->HasBaseDialog(ID_COMPILE_DB));
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto* dialog = dynamic_cast<ClOrvCompileDbDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        // Set only after the cast succeeded: a failed ASSERT leaves just this lambda, and the test
        // body goes on to check the flag.
        ran = true;
        wxWindow* window = dialog->GetWxWindow();
        // The position checks below mean something only once the window has been laid out at a
        // real size.
        ASSERT_TRUE(UiTestWaitForSize(window, wxSize(100, 60), 3000));
        ASSERT_EQ(dialog->GetStepCount(), 3);
        EXPECT_EQ(dialog->GetTickBox(0)->GetLabel(), UiText("Индекс слов"));
        EXPECT_TRUE(dialog->GetTickBox(1)->GetValue());
        EXPECT_FALSE(dialog->GetTickBox(2)->GetValue());
        // The unticked third step waits like the others; it is marked as skipped only by the run.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog->GetPicture(i), IDB_COMPILE_WAITING);
        // The steps come first; the log is below the dialog's visible part.
        const wxRect lastBox = dialog->GetTickBox(2)->GetRect();
        EXPECT_LT(lastBox.GetBottom(), Control(*dialog, ClOrvCompileDbDlg::IDC_STATUS)->GetPosition().y);
        wxWindow* log = Control(*dialog, ClOrvCompileDbDlg::IDC_LOG);
        ASSERT_NE(log, nullptr);
        EXPECT_GE(log->GetPosition().y, window->GetClientSize().y);
        EXPECT_TRUE(Control(*dialog, IDOK)->IsEnabled());
        EXPECT_EQ(Text(*dialog, ClOrvCompileDbDlg::IDC_STATUS), "Выполняется");
        UiTestRunFor(300);
        UiTestScreenshot("compiledbdlg_before.png");

        Press(*dialog, IDOK);
        EXPECT_FALSE(Control(*dialog, IDOK)->IsEnabled());
        EXPECT_EQ(Text(*dialog, IDCANCEL), "Стоп");
        EXPECT_GT(window->GetClientSize().y, log->GetPosition().y) << "the log shown";
        // The boxes keep their ticks while the run goes on.
        wxCommandEvent click(wxEVT_CHECKBOX, dialog->GetTickBox(2)->GetId());
        // In wxWidgets SetValue sends no event, so the click is handed to the box by hand to let
        // the dialog's handler put the old tick back.
        click.SetEventObject(dialog->GetTickBox(2));
        dialog->GetTickBox(2)->SetValue(true);
        dialog->GetTickBox(2)->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(dialog->GetTickBox(2)->GetValue());

        // The button's text turning from "Стоп" to "Закрыть" marks the end of the run; the result
        // pictures and the log are compared only after that.
        ASSERT_TRUE(UiTestRunUntil([&] { return Text(*dialog, IDCANCEL) == "Закрыть"; }, 10000));
        EXPECT_FALSE(dialog->IsRunning());
        EXPECT_EQ(dialog->GetPicture(0), IDB_COMPILE_DONE);
        EXPECT_EQ(dialog->GetPicture(1), IDB_COMPILE_SECOND);
        EXPECT_EQ(dialog->GetPicture(2), IDB_COMPILE_SKIPPED);
        EXPECT_EQ(Text(*dialog, ClOrvCompileDbDlg::IDC_STATUS), "Компиляция завершена");
        EXPECT_FALSE(Control(*dialog, IDOK)->IsShown());
        const std::string shownLog = dialog->GetLogText().GetString();
        EXPECT_NE(shownLog.find("Проиндексировано страниц: 5"), std::string::npos);
        EXPECT_NE(shownLog.find("   Словарь синонимов\r\n"), std::string::npos);
        EXPECT_EQ(shownLog.find("Проверка"), std::string::npos);
        UiTestRunFor(300);
        UiTestScreenshot("compiledbdlg_after.png");

        // The button that would have stopped the run now closes the dialog.
        Press(*dialog, IDCANCEL);
        EXPECT_TRUE(dialog->IsEnded());
        EXPECT_EQ(dialog->GetEndResult(), IDCANCEL);
    });
    GuiShellParts()->ShowBaseDialog(ID_COMPILE_DB, base, base->GetIni());
    EXPECT_TRUE(ran);
}

TEST_F(CompileDbDlgWindowTest, ABaseWithoutStepsCannotRun)
{
    ClNfDataBase* base = Base("");
    ASSERT_NE(base, nullptr);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto* dialog = dynamic_cast<ClOrvCompileDbDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_EQ(dialog->GetStepCount(), 0);
        EXPECT_FALSE(Control(*dialog, IDOK)->IsEnabled());
        // The command goes straight to the dialog, past the disabled button, so this checks that
        // the handler itself starts nothing without steps.
        Press(*dialog, IDOK);
        EXPECT_FALSE(dialog->IsRunning());
        Press(*dialog, IDCANCEL);
        EXPECT_TRUE(dialog->IsEnded());
    });
    GuiShellParts()->ShowBaseDialog(ID_COMPILE_DB, base, base->GetIni());
    EXPECT_TRUE(ran);
}

TEST_F(CompileDbDlgWindowTest, WithoutABaseTheDialogEndsAtOnce)
{
    bool ran = false;
    UiSetModalRunner([&](CDialog&) { ran = true; });
    ClOrvCompileDbDlg dialog(nullptr);
    {
        // This dialog is made directly and not through the shell's parts, so the module that holds
        // GuiShellParts is named as the source of resources for the length of this block.
        SFC_MANAGE_RESOURCE own(ModuleFromAddress(reinterpret_cast<const void*>(&GuiShellParts)));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // With a null base DoModal returns before the modal runner is asked.
    EXPECT_FALSE(ran);
}

}  // namespace
