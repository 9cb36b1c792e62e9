// The copy and export dialog of a base on a display (run under xvfb-run;
// skipped without one), opened through the shell's base dialogs with the
// modal-run seam on the copy tests' installation (dbcopyfixture.h).
// - CD copy: the last settings shown (the version "0x10" as 16), OK with no
//   destination asks for one and stays open, the chooser starts at the
//   typed folder, OK copies with the bar at the total and closes.
// - Export: its caption, the title and version disabled, Cancel writes
//   nothing.
// A screenshot of each mode goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/window.h>

#include "classlib/services/tests/boxdouble.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uifolderdlg.h"
#include "shell/admin/copydbdlg.h"
#include "shell/app/guiparts.h"
#include "shell/docs/ovidoc.h"
#include "shell/tests/dbcopyfixture.h"

namespace {

using namespace dbcopytest;

// The installation comes in as a second base class, so the tests use its m_dir, m_dst and MakeBase
// directly. gtest builds a new fixture object for each test; only the static s_ready is shared
// between them.
class CopyDbDlgWindowTest : public ::testing::Test, public DbCopyInstallation {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    // gtest calls TearDown after a skipped SetUp too. Both therefore test s_ready first, so that a
    // skipped run does not put back a silent mode it never saved.
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(FALSE);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        // Both runners hold lambdas that capture a test's local variables by reference, so they
        // must be gone before another test can open a dialog.
        UiSetModalRunner(nullptr);
        UiSetFolderDialogRunner(nullptr);
        UiTestRunFor(20);
        SfcSetSilentMode(m_wasSilent);
    }

    // Null when the dialog has no such control. Enabled then answers false, the same as for a
    // disabled control, while an EXPECT_TRUE on it proves that the control exists as well.
    static wxWindow* Control(CDialog& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWxWindow() : nullptr;
    }
    static bool Enabled(CDialog& dialog, int id) { return Control(dialog, id) && Control(dialog, id)->IsEnabled(); }
    static std::string Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    // SendMessage returns only after the handler has run, so the line after a Press can already
    // check what the button did.
    static void Press(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    static bool s_ready;
    BOOL m_wasSilent = FALSE;
};

bool CopyDbDlgWindowTest::s_ready = false;

TEST_F(CopyDbDlgWindowTest, ACdCopyFromTheDialog)
{
    ClNfDataBase* base = MakeBase();
    ClScriptedBoxes boxes(IDOK);
    std::string browsedFrom;
    UiSetFolderDialogRunner([&](LPCSTR title, LPCSTR start, CString* folder) {
        EXPECT_STREQ(title, "Выберите папку");
        // The start folder is copied into a string here and compared later, once the browse
        // button's handler has returned.
        browsedFrom = start;
        *folder = Win(m_dst).c_str();
        return TRUE;
    });
    bool ran = false;
    // The checks run inside ShowBaseDialog, while the dialog object still exists. A failed ASSERT
    // leaves only this lambda, so the checks after ShowBaseDialog are still made.
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        auto& dialog = static_cast<ClOrvCopyDbDlg&>(running);
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Копирование БД");
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_NAME), "Db");
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_PATH), Win(m_dst));
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_TITLE), "Диск");
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_VERSION), "16");
        EXPECT_TRUE(Enabled(running, ClOrvCopyDbDlg::IDC_TITLE));
        EXPECT_TRUE(Enabled(running, ClOrvCopyDbDlg::IDC_VERSION));
        ASSERT_NE(Control(running, ClOrvCopyDbDlg::IDC_BAR), nullptr) << "the bar in its placeholder's place";
        UiTestRunFor(50);
        UiTestScreenshot("copydbdlg_cd.png");

        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_PATH, "");
        Press(running, IDOK);
        EXPECT_FALSE(running.IsEnded()) << "a destination is asked for";
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_PATH, (m_dir.string() + "/elsewhere").c_str());
        Press(running, ClOrvCopyDbDlg::IDC_BROWSE);
        EXPECT_EQ(browsedFrom, m_dir.string() + "/elsewhere");
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_PATH), Win(m_dst));
        // The field held 16, so the 17 found later in Versions.ini and in CDVer can only come from
        // this typed value.
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_VERSION, "17");
        Press(running, IDOK);
        EXPECT_TRUE(running.IsEnded());
        const UiProgressRange& bar = dialog.GetBar().GetBar();
        // The upper limit is checked first because a bar that was never set up, at 0 of 0, would
        // pass the comparison below.
        EXPECT_GT(bar.m_nUpper, 0);
        EXPECT_EQ(bar.m_nPos, bar.m_nUpper);
    });
    GuiShellParts()->ShowBaseDialog(ID_COPY_DB, base, base->GetIni());
    // Without this check the test could pass with no dialog opened, since the expectations about
    // its controls are in the runner.
    EXPECT_TRUE(ran);
    // Exactly one box: the first OK, with the path empty, asked for a folder, and the second OK
    // copied without asking anything. The size is asserted before the first element is read.
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Необходимо указать директорию назначения");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_ICONERROR);
    EXPECT_EQ(mastertest::ReadBytes(m_dst / "DbInfo" / "Versions.ini"),
              std::string("[LatestVersions]\r\n") + kId + "=17,,Db.lst\r\n");
    EXPECT_EQ(MakeCdKey(base, "CDVer"), "17");
}

TEST_F(CopyDbDlgWindowTest, TheExportModeAndCancel)
{
    ClNfDataBase* base = MakeBase();
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Экспорт БД");
        EXPECT_EQ(Text(running, ClOrvCopyDbDlg::IDC_PATH), "") << "no export place stored yet";
        EXPECT_FALSE(Enabled(running, ClOrvCopyDbDlg::IDC_TITLE));
        EXPECT_FALSE(Enabled(running, ClOrvCopyDbDlg::IDC_VERSION));
        // A destination is filled in so that Cancel has something to discard; the checks after the
        // run look for it on the disk and in the settings.
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_PATH, Win(m_dst).c_str());
        UiTestRunFor(50);
        UiTestScreenshot("copydbdlg_export.png");
        Press(running, IDCANCEL);
        EXPECT_TRUE(running.IsEnded());
    });
    GuiShellParts()->ShowBaseDialog(ID_EXPORT_DB, base, base->GetIni());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(fs::exists(m_dst / "Database"));
    EXPECT_EQ(MakeCdKey(base, "Adm2Path"), "<none>");
}

}  // namespace
