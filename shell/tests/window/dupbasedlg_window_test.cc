// The duplicate-base dialog on a real window: its starting values (a
// screenshot), and a duplication typed into it whose rebuild request
// reaches the program's top window as code 11 of the command channel; a
// storage master built again from the configuration then lists the new
// base. The installation is a temporary folder whose configuration lists
// its bases through "OrvDbLst.ini".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "base/comhelp.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/com/serverfile.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/win/profile.h"
#include "shell/admin/dupbasedlg.h"
#include "shell/app/guiparts.h"
#include "shell/docs/ovidoc.h"
#include "shell/tests/dbcopyfixture.h"

namespace {

namespace fs = std::filesystem;

// The DBID written into Db1.ini. SetUp finds the source base by it, and the last test uses it
// again to see that the original is still listed.
const char kOldId[] = "{44444444-0000-0000-0000-000000000001}";

using dbcopytest::Write;

// The program's top window: it records the command channel's codes.
class ClRecordingFrame : public CFrameWnd {
public:
    // Reached through the message map below for WM_SFC_USERCOMMAND. It only notes the code and its
    // data and rebuilds nothing, so the test has to build the new master itself.
    LRESULT OnUserCommand(WPARAM code, LPARAM data)
    {
        m_codes.push_back({static_cast<UINT>(code), data});
        return 0;
    }
    std::vector<std::pair<UINT, LPARAM>> m_codes;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClRecordingFrame, CFrameWnd)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
END_MESSAGE_MAP()

class DupBaseDlgWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(FALSE);
        // The process id and the test's name keep parallel runs and the tests of this suite out of
        // each other's folders. A folder left by an earlier process with the same id is removed
        // first.
        m_dir = fs::temp_directory_path() / ("dupbasedlg_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
        // The configuration is a chain: Orv.ini includes OrvDbLst.ini under Root\Storages, and
        // that includes Database\Db1\Db1.ini under St. A base is listed only if the chain leads to
        // its ini, so a duplicate needs an entry of its own there.
        Write(m_dir / "Orv.ini", "MainDir = " + m_dir.string() + "\nCommonComponentPath = " +
                                     mastertest::FakeServerDir().string() +
                                     "\n\n[Root]\n\n[Root\\Storages]\n#include = [,OrvDbLst.ini]\n");
        Write(m_dir / "OrvDbLst.ini", "#include = [St,Database\\Db1\\Db1.ini]\r\n");
        const fs::path base = m_dir / "Database" / "Db1";
        // The section names repeat the folder: St\Db1 holds the storage and St\Db1\Db1 the base. A
        // duplicate in the folder Xy is accordingly looked up under St\Xy\Xy at the end of the
        // last test.
        Write(base / "Db1.ini",
              std::string("[St\\Db1]\r\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\"
                          "OrvStore.dll\r\nName = Законы\r\n[St\\Db1\\Db1]\r\nDBName = Законы\r\nDBID = ") +
                  kOldId +
                  "\r\nDbRootPath = <MainDir>/Database/Db1\r\nSrcRootDir = <MainDir>\r\n"
                  "SrcPath = <MainDir>\\Src\\Db1\r\nLspFilePath = <MainDir>\\DbInfo\\Db1.lst\r\n");
        Write(base / "Db1E.ini", "");
        Write(base / "Db1.def", "def");
        Write(base / "Db1.stp", "[Setup]\r\n");
        // This 5000-byte file is the bulk of the base and the source of the 5000 that the progress
        // bar's range must exceed.
        Write(base / "Attrib" / "data.001", std::string(5000, 'd'));
        Write(m_dir / "Src" / "Db1" / "page.htm", "<p>page</p>");
        Write(m_dir / "DbInfo" / "Db1.lst", "[Db]\r\nVersion = 1\r\n");
        // The master is built only after all the files are written, since it takes its bases from
        // them.
        m_master = Master();
        GUID id;
        ASSERT_EQ(SrvChartoCLSID(kOldId, &id), S_OK);
        m_base = m_master->GetDbFromGuid(id);
        ASSERT_NE(m_base, nullptr);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
        // The master goes before the component folders are reset and before the files it was built
        // from are deleted.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // Each call builds a separate master from the files as they are at that moment, so a second
    // call sees the bases added since the first.
    std::unique_ptr<ClNfStorageMaster> Master() const
    {
        return std::make_unique<ClNfStorageMaster>(("Root," + (m_dir / "Orv.ini").string()).c_str());
    }
    static std::string Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }

    static bool s_ready;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    // Obtained from m_master and not owned here; it must not be used once that master is replaced
    // or reset.
    ClNfDataBase* m_base = nullptr;
    BOOL m_wasSilent = FALSE;
};

bool DupBaseDlgWindowTest::s_ready = false;

TEST_F(DupBaseDlgWindowTest, TheDialogStartsWithTheBasesNameAndFolder)
{
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Копирование БД");
        EXPECT_EQ(Text(running, ClOrvDupBaseDlg::IDC_BASE), "Законы");
        EXPECT_EQ(Text(running, ClOrvDupBaseDlg::IDC_NEW_NAME), "Законы");
        EXPECT_EQ(Text(running, ClOrvDupBaseDlg::IDC_FOLDER), "Db1");
        auto* base = dynamic_cast<wxTextCtrl*>(running.GetDlgItem(ClOrvDupBaseDlg::IDC_BASE)->GetWxWindow());
        // Guards the IsEditable call below: the cast gives null if the control is not a
        // wxTextCtrl.
        ASSERT_NE(base, nullptr);
        EXPECT_FALSE(base->IsEditable());
        EXPECT_EQ(wxWindow::FindFocus(), running.GetDlgItem(ClOrvDupBaseDlg::IDC_NEW_NAME)->GetWxWindow());
        const CProgressCtrl& bar = static_cast<ClOrvDupBaseDlg&>(running).Bar();
        ASSERT_NE(bar.GetWxWindow(), nullptr);
        EXPECT_TRUE(bar.GetWxWindow()->IsShown());
        EXPECT_EQ(bar.GetPos(), 0);
        UiTestRunFor(300);
        UiTestScreenshot("dupbasedlg.png");
        // Ends the dialog directly, without pressing a button, so this test covers the starting
        // values and not the Cancel command.
        running.EndDialog(IDCANCEL);
    });
    GuiShellParts()->ShowBaseDialog(ID_DUPLICATE_DB, m_base, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(fs::exists(m_dir / "Database" / "Xy"));
}

TEST_F(DupBaseDlgWindowTest, ADuplicateTypedInIsListedAfterTheRebuild)
{
    auto* top = new ClRecordingFrame;
    ASSERT_TRUE(top->Create(nullptr, "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{30, 30, 430, 330}));
    // The rebuild request goes to the application's top window, so the recording frame has to take
    // that place before the dialog is opened.
    wxTheApp->SetTopWindow(top->GetWxWindow());
    ClScriptedBoxes boxes(IDYES);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        running.SetDlgItemText(ClOrvDupBaseDlg::IDC_NEW_NAME, "Законы 2");
        running.SetDlgItemText(ClOrvDupBaseDlg::IDC_FOLDER, "Xy");
        // The duplication runs within this call, so the bar can be read at its final position
        // right after it.
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        const CProgressCtrl& bar = static_cast<ClOrvDupBaseDlg&>(running).Bar();
        // Starting both limits at -1 makes the checks below fail if GetRange leaves them
        // untouched.
        int lower = -1;
        int upper = -1;
        bar.GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_GT(upper, 5000);
        EXPECT_EQ(bar.GetPos(), upper);
    });
    GuiShellParts()->ShowBaseDialog(ID_DUPLICATE_DB, m_base, nullptr);
    EXPECT_TRUE(ran);
    // The scripted boxes would have answered Yes to a question; an empty list shows that a free
    // folder name leads to no question and no error box.
    EXPECT_TRUE(boxes.m_calls.empty());
    // The request need not have arrived when ShowBaseDialog returns, so events are run until a
    // code is recorded, for at most 2000 ms.
    EXPECT_TRUE(UiTestRunUntil([&] { return !top->m_codes.empty(); }, 2000));
    // The whole list is compared, so a second request, another code or data other than 0 fails as
    // well.
    EXPECT_EQ(top->m_codes, (std::vector<std::pair<UINT, LPARAM>>{{SFC_UCMD_REBUILD, 0}}));
    // The application must let go of the frame before it is destroyed, or it would keep a pointer
    // to a dead window.
    wxTheApp->SetTopWindow(nullptr);
    top->DestroyWindow();

    // The duplicate's id is not known beforehand, so it is read from the new ini. A GUID in braces
    // takes 38 characters, which fit with the closing null.
    char id[64];
    GetPrivateProfileStringA("St\\Xy\\Xy", "DBID", "", id, sizeof id,
                             (m_dir / "Database" / "Xy" / "Xy.ini").string().c_str());
    GUID newId;
    ASSERT_EQ(SrvChartoCLSID(id, &newId), S_OK);
    // The pointer is cleared first because the next line destroys the master it came from.
    m_base = nullptr;
    m_master = Master();
    ClNfDataBase* copy = m_master->GetDbFromGuid(newId);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Законы 2");
    GUID oldId;
    ASSERT_EQ(SrvChartoCLSID(kOldId, &oldId), S_OK);
    // The old id must still lead to a base: the duplicate was added beside the original and did
    // not replace it in the list.
    EXPECT_NE(m_master->GetDbFromGuid(oldId), nullptr);
}

}  // namespace
