// The publication manager, the internet publication and the base
// properties dialogs on a display (run under xvfb-run; skipped without
// one), shown through the shell's base dialogs with the modal-run seam and
// the library's resources.
// - The publication manager on a folder made at test time with a clean
//   base and one not in the version list: the folder typed and loaded with
//   Enter, the list's columns, rows and images, the buttons following the
//   selection, the context menu's enabling, a move saved to the folder, a
//   folder chosen with "..." that holds no bases refused with its message.
//   A screenshot with the problem row selected goes to $ORV_SCREENSHOT_DIR.
// - The internet publication: missing folders asked for and the dialog
//   kept open, then the server folder chosen and the base published.
// - The properties: the base's name, id and root folder in their controls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/listctrl.h>
#include <wx/window.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uifolderdlg.h"
#include "platform/ui/uiimages.h"
#include "shell/app/guiparts.h"
#include "shell/docs/ovidoc.h"
#include "shell/admin/publishdlg.h"
#include "shell/tests/dbcopyfixture.h"
#include "shell/tests/selectdbfixture.h"
#include "shell/admin/webpublishdlg.h"

namespace {

namespace fs = std::filesystem;

using dbcopytest::Write;

// Runs three shell dialogs for real and plays the user from inside a callback. A test prepares
// files under m_dir or a base from MakeBase, installs the callback with UiSetModalRunner and calls
// ShowBaseDialog; the callback then gets the live dialog, sends it button commands and reads its
// controls. Message boxes and saved files are checked once that call has returned. Every test also
// checks a flag set in the callback, since expectations in a callback that never ran would fail
// nothing. The callbacks, the silent mode and the component folders outlive a test, so TearDown
// resets them.
class PublishDlgWindowTest : public ::testing::Test {
protected:
    // The display is started once for the whole suite; the result stays in a static because each
    // test gets a new fixture object.
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        // A skip leaves only SetUp and the test body: gtest still calls TearDown, which therefore
        // checks s_ready again.
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(FALSE);
        static int serial = 0;
        // The process id keeps parallel runs apart and the serial keeps tests of one process
        // apart: the second folder made by process 4711 is publishdlg_4711_2.
        m_dir = fs::temp_directory_path() /
                ("publishdlg_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        // The callbacks captured locals of the finished test by reference, so they are removed
        // before the event loop runs again.
        UiSetModalRunner(nullptr);
        UiSetFolderDialogRunner(nullptr);
        UiSetPopupPresenter(nullptr);
        UiTestRunFor(20);
        // The master was built on files in m_dir, so it is released before that folder is deleted.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // A publication in m_dir/pub: base A clean, base B not in Versions.ini.
    fs::path MakePublication()
    {
        const fs::path pub = m_dir / "pub";
        // The order of these lines is the order of the rows, A in row 0 and B in row 1; moving a
        // row and saving must swap exactly these lines.
        Write(pub / "OrvDbLst.ini", "#include = [St,Database\\A\\A.ini]\r\n#include = [St,Database\\B\\B.ini]\r\n");
        Write(pub / "Orv.ini", "[Orv]\r\n");
        // Only {A} is listed. That alone makes B the problem row, with "?" as its version and the
        // second image.
        Write(pub / "DbInfo" / "Versions.ini", "[LatestVersions]\r\n{A}=3,,A.lst\r\n");
        for (const char* name : {"A", "B"}) {
            const std::string n = name;
            Write(pub / "Database" / n / (n + ".ini"),
                  "[St\\" + n + "\\" + n + "]\r\nDBID={" + n + "}\r\nDBName=База " + n + "\r\nIsSystem=" +
                      (n == "A" ? "1" : "0") + "\r\n");
            // Both list files say Version=3, yet B's cell must show "?": a list file's own version
            // is not enough for a base missing from Versions.ini.
            Write(pub / "DbInfo" / (n + ".lst"), "[Db]\r\nVersion=3\r\nDBID={" + n + "}\r\nDBName=База " + n +
                                                     "\r\nSubDir=" + n + "\r\nCDRomTitle=Диск " + n + "\r\n");
        }
        return pub;
    }
    // The returned pointer belongs to m_master and is good until TearDown or another call, which
    // replaces the master.
    ClNfDataBase* MakeBase()
    {
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
        m_master = MakeSelectDbMaster(m_dir, {{"St", "", {"Base1"}}}, "");
        return m_master->m_arrStorages.GetAt(0)->m_arrDataBases.GetAt(0);
    }

    // Gives null when the dialog has no such control, so it also serves to test that a control
    // does not exist.
    static wxWindow* Control(CDialog& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWxWindow() : nullptr;
    }
    // A missing control counts as disabled, which spares the callers a null check.
    static bool Enabled(CDialog& dialog, int id) { return Control(dialog, id) && Control(dialog, id)->IsEnabled(); }
    // SendMessage returns after the dialog has handled the command, so the result can be checked
    // on the next line. The command goes to the dialog and not through the button, so it arrives
    // even when the button is disabled.
    static void Press(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Reads the text from the shown control rather than from the model, so a model change that
    // never reached the list is noticed.
    static std::string Cell(ClOrvPublishDlg& dialog, int row, int column)
    {
        return UiAnsiText(dialog.GetList().GetListWindow()->GetItemText(row, column));
    }

    static bool s_ready;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

bool PublishDlgWindowTest::s_ready = false;

TEST_F(PublishDlgWindowTest, AnAdministratorChecksAndReordersAPublication)
{
    const fs::path pub = MakePublication();
    const fs::path empty = m_dir / "empty";
    fs::create_directories(empty);
    bool ran = false;
    ClScriptedBoxes boxes(IDOK);
    // Stands in for the folder chooser: it fills in the empty folder and reports a choice with
    // TRUE. Only the press of IDC_BROWSE near the end gets here.
    UiSetFolderDialogRunner([&](LPCSTR title, LPCSTR, CString* folder) {
        EXPECT_STREQ(title, "Выберите путь до публикации");
        *folder = empty.string().c_str();
        return TRUE;
    });
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvPublishDlg&>(running);
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Z9:Базы данных");
        EXPECT_FALSE(Control(running, 1007)->IsShown());
        EXPECT_FALSE(Control(running, 1008)->IsShown());
        EXPECT_FALSE(dialog.GetList().GetListWindow()->IsEnabled()) << "nothing loaded yet";

        dialog.SetDlgItemText(ClOrvPublishDlg::IDC_FOLDER, pub.string().c_str());
        // IDOK is what Enter in the folder field sends. Here it loads the typed folder and leaves
        // the dialog open.
        Press(running, IDOK);
        wxListCtrl* list = dialog.GetList().GetListWindow();
        // A failed ASSERT in this lambda leaves only the lambda; the checks after ShowBaseDialog
        // still run.
        ASSERT_TRUE(list->IsEnabled());
        ASSERT_EQ(list->GetItemCount(), 2);
        const char* headings[] = {"    База данных", "Системная", "Версия", "Заголовок CD"};
        for (int column = 0; column < 4; ++column) {
            wxListItem item;
            // wxListCtrl fills in only the fields named in the mask, so the alignment has to be
            // requested along with the text.
            item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
            ASSERT_TRUE(list->GetColumn(column, item));
            EXPECT_EQ(UiAnsiText(item.GetText()), headings[column]);
            EXPECT_EQ(item.GetAlign(), column == 2 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT) << column;
        }
        EXPECT_EQ(Cell(dialog, 0, 0), "База A");
        EXPECT_EQ(Cell(dialog, 0, 1), "*");
        EXPECT_EQ(Cell(dialog, 0, 2), "3");
        EXPECT_EQ(Cell(dialog, 0, 3), "Диск A");
        EXPECT_EQ(Cell(dialog, 1, 2), "?");
        HIMAGELIST images = dialog.GetList().GetImageList(LVSIL_SMALL);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(UiImageListCount(images), 2);
        EXPECT_EQ(dialog.Model().RowImage(0), 0);
        EXPECT_EQ(dialog.Model().RowImage(1), 1);
        EXPECT_EQ(std::string(dialog.Model().RowTip(1)), "Не присутствует в Versions.ini");

        for (int id : {ClOrvPublishDlg::IDC_DELETE, ClOrvPublishDlg::IDC_MOVE_UP, ClOrvPublishDlg::IDC_MOVE_DOWN,
                       ClOrvPublishDlg::IDC_SAVE})
            EXPECT_FALSE(Enabled(running, id)) << id << " without a selection";
        // With no row selected, only the entries that need no row stay enabled, besides those with
        // command 0.
        for (const UiPopupItem& item : dialog.MenuItems()) {
            const bool always = item.m_command == 0 || item.m_command == ClOrvPublishDlg::ID_LIST_VERSIONS ||
                                item.m_command == ClOrvPublishDlg::ID_LIST_SETUP;
            EXPECT_EQ(item.m_enabled != FALSE, always) << item.m_text;
        }
        // Row 1 is the last of two, so it can move up but not down.
        dialog.SelectRow(1);
        EXPECT_TRUE(Enabled(running, ClOrvPublishDlg::IDC_DELETE));
        EXPECT_TRUE(Enabled(running, ClOrvPublishDlg::IDC_MOVE_UP));
        EXPECT_FALSE(Enabled(running, ClOrvPublishDlg::IDC_MOVE_DOWN));
        // The base outside Versions.ini has no list file to open.
        std::vector<UINT> commands;
        for (const UiPopupItem& item : dialog.MenuItems()) {
            if (item.m_command == 0)
                continue;
            commands.push_back(item.m_command);
            EXPECT_EQ(item.m_enabled != FALSE, item.m_command != ClOrvPublishDlg::ID_LIST_LST) << item.m_text;
        }
        // Written as plain numbers, so a changed command value or a changed menu order fails here
        // even if the constants changed with it.
        EXPECT_EQ(commands, (std::vector<UINT>{32776, 32771, 32772, 32773, 32774, 32775}));
        // The event loop must run after the refresh for the list to be painted before the
        // screenshot.
        list->Refresh();
        UiTestRunFor(600);
        UiTestScreenshot("publishdlg.png");

        // B goes from row 1 to row 0 and the selection goes with it. Being first, it can no longer
        // move up, and the order now differs from the file, which turns Save on.
        Press(running, ClOrvPublishDlg::IDC_MOVE_UP);
        EXPECT_EQ(dialog.SelectedRow(), 0);
        EXPECT_EQ(Cell(dialog, 0, 0), "База B");
        EXPECT_TRUE(Enabled(running, ClOrvPublishDlg::IDC_SAVE));
        EXPECT_FALSE(Enabled(running, ClOrvPublishDlg::IDC_MOVE_UP));
        Press(running, ClOrvPublishDlg::IDC_SAVE);
        EXPECT_FALSE(Enabled(running, ClOrvPublishDlg::IDC_SAVE));

        // A folder without bases: refused, the list emptied and disabled.
        Press(running, ClOrvPublishDlg::IDC_BROWSE);
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_FALSE(list->IsEnabled());
        // Closes with an emptied list; the order saved earlier must still be in the file
        // afterwards.
        running.EndDialog(IDCANCEL);
    });
    GuiShellParts()->ShowBaseDialog(ID_CD_IMAGE, nullptr, nullptr);
    EXPECT_TRUE(ran);
    // Opened as binary so that the \r\n line ends are compared as written.
    std::ifstream saved(pub / "OrvDbLst.ini", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(list, "#include = [St,Database\\B\\B.ini]\r\n#include = [St,Database\\A\\A.ini]\r\n");
    // One box in the whole session: loading, moving and saving asked nothing, and only the folder
    // without bases was reported.
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Каталог " + empty.string() + " не содержит баз данных");
}

// OK is pressed three times: without a server folder, with it but without a local path, and with
// both. The first two presses give one message each and keep the dialog open; the third publishes
// and ends it.
TEST_F(PublishDlgWindowTest, TheWebPublicationAsksForWhatIsMissing)
{
    ClNfDataBase* base = MakeBase();
    ASSERT_NE(base, nullptr);
    const fs::path www = m_dir / "www";
    fs::create_directories(www);
    UiSetFolderDialogRunner([&](LPCSTR title, LPCSTR, CString* folder) {
        EXPECT_STREQ(title, "Выберите папку");
        *folder = www.string().c_str();
        return TRUE;
    });
    ClScriptedBoxes boxes(IDOK);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Публикация в интернете");
        Press(running, IDOK);
        EXPECT_FALSE(running.IsEnded());
        // Typed before the second refusal, so finding it as DocFooter in the result shows that a
        // refusal keeps what was entered.
        running.SetDlgItemText(ClOrvWebPublishDlg::IDC_FOOTER, "Подпись");
        Press(running, ClOrvWebPublishDlg::IDC_BROWSE);
        CString server;
        running.GetDlgItemText(ClOrvWebPublishDlg::IDC_SERVER, server);
        EXPECT_EQ(std::string(server), www.string());
        Press(running, IDOK);
        EXPECT_FALSE(running.IsEnded());
        // Goes into the settings as text, with its slashes turned: "D:/pub/" gives
        // "D:\pub\Orv.ini" in IniData. The files themselves are written below the server folder.
        running.SetDlgItemText(ClOrvWebPublishDlg::IDC_LOCAL, "D:/pub/");
        Press(running, IDOK);
        EXPECT_TRUE(running.IsEnded());
    });
    GuiShellParts()->ShowBaseDialog(ID_WEB_PUBLISH, base, base->GetIni());
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.m_calls.size(), 2u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Необходимо указать директорию WWW-сервера");
    EXPECT_EQ(boxes.m_calls[1].m_text, "Необходимо указать локальный путь публикации");
    for (const ClBoxCall& call : boxes.m_calls) {
        EXPECT_EQ(call.m_caption, "Публикация в интернете");
        EXPECT_EQ(call.m_type, 48u);
    }
    // The settings land in a subfolder of the server folder named after the base, here www/Base1.
    std::ifstream settings(www / "Base1" / "OrvIsapi.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Orv]\r\nDbName=Base1\r\nBin=D:\\pub\\Ver100b\\OrvIsapi.dll\r\nIniData=Orv,D:\\pub\\Orv.ini,\r\n"
                    "DbDir=Base1\r\nDocFooter=Подпись\r\n");
}

TEST_F(PublishDlgWindowTest, ThePropertiesShowTheBase)
{
    ClNfDataBase* base = MakeBase();
    ASSERT_NE(base, nullptr);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Свойства БД");
        CString text;
        running.GetDlgItemText(ClOrvDbPropertiesDlg::IDC_NAME, text);
        EXPECT_EQ(std::string(text), "Base1");
        running.GetDlgItemText(ClOrvDbPropertiesDlg::IDC_ID, text);
        EXPECT_EQ(std::string(text), GuidOf(1));
        running.GetDlgItemText(ClOrvDbPropertiesDlg::IDC_PATH, text);
        // Only the end of the path is fixed, since it starts with a temporary folder that differs
        // for each run.
        EXPECT_NE(std::string(text).find("Bases/Base1"), std::string::npos) << text.GetString();
        // Checks that the control does not exist at all, not that it is disabled.
        EXPECT_FALSE(Control(running, IDCANCEL)) << "only OK";
        Press(running, IDOK);
    });
    GuiShellParts()->ShowBaseDialog(ID_DB_PROPERTIES, base, base->GetIni());
    EXPECT_TRUE(ran);
}

}  // namespace
