// A base the compiler lays out in an installation, as the run command lays
// out the sample base (run under xvfb-run; skipped without one): its base
// window is the administrator's (the window kind of a base in edit mode,
// its administration commands enabled), and from that window's own
// commands, through the real dialogs, the base is copied for a CD image,
// exported and duplicated. The CD copy leaves out the editable part and
// stamps its list file; the export keeps it; the duplicate is listed in
// the installation, and a configuration read again opens it with its
// pages. Screenshots of the dialogs go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/comhelp.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/win/profile.h"
#include "platform/win/winpath.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/admin/copydbdlg.h"
#include "shell/admin/dupbasedlg.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/tests/window/compiledbasekit.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The Windows form of a host path, as the compiler writes it.
std::string WinForm(const fs::path& path)
{
    std::string text;
    EXPECT_TRUE(WinPathFromHost(path.string(), &text)) << path;
    return text;
}

// A command's state as its update handler leaves it.
class ClAdminCommandState : public CCmdUI {
public:
    explicit ClAdminCommandState(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enabled = on;
    }
    BOOL m_enabled = -1;
};

class InstalledBaseWindowTest : public compiledbase::Fixture {
protected:
    void SetUp() override
    {
        compiledbase::Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_wasSilent = SfcSetSilentMode(FALSE);
        ClOrvParam param;
        ASSERT_TRUE(Parse("<PilotID>", &param));
        ASSERT_NE((Open<ClOviDbDoc, CNBStorageTabView>(&param, RUNTIME_CLASS(CNBStorageTabView))), nullptr);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            UiSetModalRunner(nullptr);
            SfcSetSilentMode(m_wasSilent);
        }
        compiledbase::Fixture::TearDown();
    }
    // The base window's command, as its menu gives it: enabled, then run.
    void RunCommand(UINT id)
    {
        ClAdminCommandState state(id);
        state.DoUpdate(FirstDoc(), FALSE);
        EXPECT_EQ(state.m_enabled, TRUE) << id;
        FirstDoc()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    }
    fs::path Installation() const { return m_dir; }

    BOOL m_wasSilent = FALSE;
};

TEST_F(InstalledBaseWindowTest, TheBaseWindowIsTheAdministrators)
{
    // Exactly edit mode: the window kind whose menu has the administration
    // commands (343).
    EXPECT_EQ(m_base->DbMode(0xFFFFFFFF, 0), NF_DB_MODE_EDIT);
    for (UINT id : {ID_COMPILE_DB, ID_COPY_DB, ID_EXPORT_DB, ID_DUPLICATE_DB}) {
        ClAdminCommandState state(id);
        state.DoUpdate(FirstDoc(), FALSE);
        EXPECT_EQ(state.m_enabled, TRUE) << id;
    }
}

TEST_F(InstalledBaseWindowTest, CopiedForACdImageFromTheBaseWindow)
{
    const fs::path cd = m_dir / "cd";
    fs::create_directories(cd);
    // A publication folder keeps its list of bases.
    std::ofstream(cd / "OrvDbLst.ini", std::ios::binary) << "";
    ClScriptedBoxes boxes(IDOK);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_PATH, WinForm(cd).c_str());
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_TITLE, "Справка");
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_VERSION, "3");
        UiTestRunFor(50);
        UiTestScreenshot("installedbase_cdcopy.png");
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(running.IsEnded());
    });
    RunCommand(ID_COPY_DB);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.m_calls.empty()) << boxes.m_calls.front().m_text;

    const fs::path copy = cd / "Database" / "Help";
    const std::string ini = ReadAll(copy / "Help.ini");
    EXPECT_TRUE(Holds(ini, "[St\\Help\\Help]\r\n")) << ini;
    EXPECT_FALSE(Holds(ini, "HelpE.ini")) << "the editable part left out";
    EXPECT_FALSE(fs::exists(copy / "HelpE.ini"));
    EXPECT_TRUE(fs::exists(copy / "Help.def"));
    EXPECT_TRUE(fs::is_directory(copy / "Files"));
    const std::string list = ReadAll(cd / "DbInfo" / "Help.lst");
    EXPECT_TRUE(Holds(list, "Version=3\r\n")) << list;
    EXPECT_TRUE(Holds(list, "[Db\\Comp\\DbRoot\\Files]\r\nFile1=<Src>\\")) << list;
    EXPECT_TRUE(Holds(ReadAll(copy / "Help.stp"), "SrcRootDir=<StpSrc>\r\n"));
    EXPECT_EQ(ReadAll(cd / "OrvDbLst.ini"), "#include = [St,Database\\Help\\Help.ini]\r\n");
    EXPECT_TRUE(Holds(ReadAll(cd / "DbInfo" / "Versions.ini"), "=3,,Help.lst\r\n"));
    EXPECT_TRUE(fs::exists(cd / "OrvDbGrp.ini"));
}

TEST_F(InstalledBaseWindowTest, ExportedFromTheBaseWindow)
{
    // Another administrator's installation, with its lists.
    const fs::path other = m_dir / "other";
    fs::create_directories(other / "DbInfo");
    std::ofstream(other / "OrvDbLst.ini", std::ios::binary) << "#include = [St,Database\\Old\\Old.ini]\r\n";
    ClScriptedBoxes boxes(IDOK);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Экспорт БД");
        running.SetDlgItemText(ClOrvCopyDbDlg::IDC_PATH, WinForm(other).c_str());
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(running.IsEnded());
    });
    RunCommand(ID_EXPORT_DB);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.m_calls.empty()) << boxes.m_calls.front().m_text;

    const fs::path copy = other / "Database" / "Help";
    EXPECT_TRUE(Holds(ReadAll(copy / "Help.ini"), "#include = [,HelpE.ini]")) << ReadAll(copy / "Help.ini");
    EXPECT_TRUE(Holds(ReadAll(copy / "HelpE.ini"), "OrvDbEditMode = 1"));
    EXPECT_TRUE(fs::exists(copy / "Sources.lsp"));
    EXPECT_TRUE(Holds(ReadAll(copy / "Help.stp"), "SrcRootDir=" + WinForm(other) + "\r\n"))
        << ReadAll(copy / "Help.stp");
    EXPECT_EQ(ReadAll(other / "OrvDbLst.ini"),
              "#include = [St,Database\\Old\\Old.ini]\r\n#include = [St,Database\\Help\\Help.ini]\r\n");
}

TEST_F(InstalledBaseWindowTest, DuplicatedFromTheBaseWindowAndOpened)
{
    ClScriptedBoxes boxes(IDYES);
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Копирование БД");
        running.SetDlgItemText(ClOrvDupBaseDlg::IDC_NEW_NAME, "Справка 2");
        running.SetDlgItemText(ClOrvDupBaseDlg::IDC_FOLDER, "Help2");
        UiTestRunFor(50);
        UiTestScreenshot("installedbase_duplicate.png");
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(running.IsEnded());
    });
    RunCommand(ID_DUPLICATE_DB);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.m_calls.empty()) << boxes.m_calls.front().m_text;

    const fs::path copy = Installation() / "Database" / "Help2";
    for (const char* name : {"Help2.ini", "Help2E.ini", "Help2.def", "Help2.stp"})
        EXPECT_TRUE(fs::exists(copy / name)) << name;
    char id[64] = "";
    GetPrivateProfileStringA("St\\Help2\\Help2", "DBID", "", id, sizeof id, (copy / "Help2.ini").string().c_str());
    GUID newId;
    ASSERT_EQ(SrvChartoCLSID(id, &newId), S_OK);
    EXPECT_NE(newId, m_base->m_guidDb);
    EXPECT_TRUE(Holds(ReadAll(Installation() / "OrvDbLst.ini"), "#include = [St,Database\\Help2\\Help2.ini]\r\n"));
    EXPECT_TRUE(Holds(ReadAll(Installation() / "DbInfo" / "Versions.ini"), std::string(id) + "=1,,Help2.lst"));

    // The configuration read again with the installation's list of bases
    // lists the duplicate, which opens on its own folder.
    for (HWND frame : m_frames) {
        if (auto* window = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame)))
            window->DestroyWindow();
    }
    m_frames.clear();
    UiTestRunFor(100);
    m_docs.clear();
    std::string config = ReadAll(m_dir / "Orv.ini");
    const std::string listed = "#include = [St,Database\\Help\\Help.ini]";
    ASSERT_TRUE(Holds(config, listed));
    config.replace(config.find(listed), listed.size(), "#include = [,OrvDbLst.ini]");
    std::ofstream(m_dir / "Orv.ini", std::ios::binary) << config;
    ASSERT_NO_FATAL_FAILURE(MakeMaster());
    ClNfDataBase* duplicate = m_master->GetDbFromGuid(newId);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_STREQ(duplicate->GetName(), "Справка 2");
    EXPECT_EQ(duplicate->OpenDb(), 1);
    LPCSTR root = nullptr;
    ASSERT_EQ(duplicate->GetKeyValue("DbRootPath", &root, ""), S_OK);
    EXPECT_EQ(std::string(root), WinForm(copy));
}

}  // namespace
