// Connecting: the program's callbacks bound by name (a missing required one
// refuses the connection, a missing optional one does not), the storage
// master built from the archive, else from the ini text, and published,
// the common base found; post-connect registers the options page's class
// object and announces it to the program, starts the visit log, and fails
// without settings; the configuration interface handed out with a
// reference.
#include "classlib/services/inidata.h"
#include "platform/framework/archive.h"
#include "platform/framework/cfile.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

struct ConnectCase {
    const char* m_name;
    const char* m_host;
    bool m_iniExists;
    bool m_connects;
};

class ConnectTable : public ShellTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectTable, ConnectsOnlyWithTheRequiredCallbacksAndAConfiguration)
{
    const ConnectCase& row = GetParam();
    if (!row.m_iniExists)
        shelltest::fs::remove(m_dir / "Orv.ini");
    ASSERT_FALSE(shelltest::fs::exists(m_dir / "Orv.ini.bin"));
    CCmdTarget* app = Connect(row.m_host);
    if (!row.m_connects) {
        EXPECT_EQ(app, nullptr);
        EXPECT_EQ(ClOrvParam::GetSMaster(), nullptr);
        return;
    }
    ASSERT_EQ(app, &GuiApp());
    // No archive: the master comes from the ini text.
    ASSERT_NE(GuiApp().StorageMaster(), nullptr);
    EXPECT_TRUE(GuiApp().StorageMaster()->IsValid());
    EXPECT_EQ(ClOrvParam::GetSMaster(), GuiApp().StorageMaster());
    EXPECT_EQ(GuiApp().StorageMaster()->m_nShownDb, 1);
    EXPECT_EQ(GuiApp().HostModule(), Host(row.m_host));
    const bool hasDoLayout = std::string(row.m_host) != "OrvTestHostNoDoLayout";
    EXPECT_EQ(GuiApp().DoLayoutCallback() != nullptr, hasDoLayout);
    EXPECT_EQ(GuiApp().CreateLayoutCallback(), nullptr) << "no host exports it";
}

const ConnectCase kConnectCases[] = {
    {"AllCallbacks", "OrvTestHost", true, true},
    {"WithoutDefaultToolBar", "OrvTestHostNoDefaultToolBar", true, false},
    {"WithoutDoLayout", "OrvTestHostNoDoLayout", true, true},
    {"NeitherArchiveNorText", "OrvTestHost", false, false},
};

INSTANTIATE_TEST_SUITE_P(Hosts, ConnectTable, ::testing::ValuesIn(kConnectCases),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) { return info.param.m_name; });

TEST_F(ShellTest, TheArchiveComesFirstAndADamagedOneGivesWayToTheText)
{
    // The archive holds one base, the text two.
    {
        ClIniData data;
        ASSERT_EQ(data.Init(InitString().c_str()), S_OK);
        CFile file;
        ASSERT_TRUE(file.Open((m_dir / "Orv.ini.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive archive(&file, CArchive::store);
        data.Serialize(archive);
        archive.Close();
    }
    WriteConfiguration("", 2);
    ASSERT_NE(Connect(), nullptr);
    EXPECT_EQ(GuiApp().StorageMaster()->m_nShownDb, 1);
    _OrvGuiExit();

    std::ofstream(m_dir / "Orv.ini.bin", std::ios::binary) << "not an archive at all";
    ASSERT_NE(Connect(), nullptr);
    EXPECT_EQ(GuiApp().StorageMaster()->m_nShownDb, 2);
}

TEST_F(ShellTest, TheCommonBaseEnablesFavourites)
{
    for (const bool common : {false, true}) {
        WriteConfiguration(common ? "DBID_CommonDB = " + shelltest::BaseId(1) + "\n" : "");
        ASSERT_NE(Connect(), nullptr);
        EXPECT_EQ(GuiApp().CommonDbPresent(), common ? TRUE : FALSE);
        shelltest::ClTestCmdUI favourites(ID_FAVORITES);
        Update(&favourites);
        EXPECT_EQ(favourites.m_enabled, common ? TRUE : FALSE);
        EXPECT_TRUE(Command(ID_FAVORITES));
        ASSERT_FALSE(m_parts.m_navigations.empty());
        EXPECT_EQ(m_parts.m_navigations.back().m_address, "OrvP://<DBID_CommonDB>/<PilotID>");
        _OrvGuiExit();
    }
}

// The help commands open pages of the help base the configuration names:
// without one that it lists, the program's and every document kind's are
// disabled.
TEST_F(ShellTest, TheHelpCommandsNeedAHelpBaseOfTheConfiguration)
{
    const struct {
        std::string m_keys;
        BOOL m_enabled;
    } cases[] = {
        {"", FALSE},
        {"DBID_HELP = {99999999-0000-0000-0000-000000000009}\n", FALSE},
        {"DBID_HELP = nonsense\n", FALSE},
        {"DBID_HELP = " + shelltest::BaseId(1) + "\n", TRUE},
    };
    for (const auto& c : cases) {
        WriteConfiguration(c.m_keys);
        ASSERT_NE(Connect(), nullptr);
        shelltest::ClTestCmdUI program(ID_ORV_HELP);
        Update(&program);
        EXPECT_EQ(program.m_enabled, c.m_enabled) << c.m_keys;
        ClOviDbDoc base;
        shelltest::ClTestCmdUI document(ID_ORV_HELP);
        document.DoUpdate(&base, FALSE);
        EXPECT_EQ(document.m_enabled, c.m_enabled) << c.m_keys;
        _OrvGuiExit();
    }
}

TEST_F(ShellTest, PostConnectRegistersTheOptionsPageAndStartsTheVisitLog)
{
    WriteConfiguration("OrvLogFile = visits.xml\nOrvLogStyleSheet = visits.xsl\n");
    HMODULE host = Host();
    auto resetLog = reinterpret_cast<void (*)()>(GetProcAddress(host, "TestHostResetLog"));
    auto hostLog = reinterpret_cast<const char* (*)()>(GetProcAddress(host, "TestHostLog"));
    ASSERT_TRUE(resetLog != nullptr && hostLog != nullptr);
    resetLog();
    Start();

    EXPECT_EQ(std::string(hostLog()), "AddOptionsPage {72C163A5-D127-11D2-97ED-008048DA1252} null\n");
    IUnknown* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_OrvPropertyPage, CLSCTX_ALL, nullptr, IID_IUnknown,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->Release();
    EXPECT_EQ(m_parts.m_visitLog, std::vector<std::string>{"start visits.xml"});
    // A second post-connect starts nothing again.
    EXPECT_TRUE(_OrvPostConnect());
    EXPECT_EQ(m_parts.m_visitLog.size(), 1u);

    _OrvGuiExit();
    EXPECT_EQ(m_parts.m_visitLog.back(), "write visits.xml visits.xsl");
    EXPECT_EQ(CoGetClassObject(CLSID_OrvPropertyPage, CLSCTX_ALL, nullptr, IID_IUnknown,
                               reinterpret_cast<void**>(&factory)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ShellTest, WithoutAMasterThereAreNoSettingsAndNoConfiguration)
{
    EXPECT_FALSE(_OrvPostConnect());
    ISrvIniData* ini = reinterpret_cast<ISrvIniData*>(this);
    EXPECT_EQ(_OrvGetIni(&ini), E_FAIL);
    EXPECT_EQ(ini, nullptr);

    ASSERT_NE(Connect(), nullptr);
    ASSERT_EQ(_OrvGetIni(&ini), S_OK);
    ASSERT_EQ(ini, GuiApp().StorageMaster()->GetIni());
    // The caller's reference outlives the master.
    _OrvGuiExit();
    LPCSTR value = nullptr;
    EXPECT_EQ(ini->ResetSection(), S_OK);
    EXPECT_EQ(ini->GetKeyValue("MainDir", &value, ""), S_OK);
    ini->Release();
}

}  // namespace
