// The configuration program: started with [its path, "-Db{<base>}"] in its
// own folder after every shell window was closed and the master let go,
// the main window hidden while it runs; afterwards the master is built
// again and the closed windows' parameters are navigated again without
// their base. A program that does not start shows its failure text only
// in system mode; the master is rebuilt either way. A rebuild that cannot
// read the configuration tells so and ends the program.
#include <fstream>
#include <sstream>

#include "common/model/orvhelpers.h"
#include "shell/tests/shelltestkit.h"

using shelltest::BinDir;
using shelltest::ShellTest;

namespace {

class ConfigPgmTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_program = m_dir / "cfg" / "OrvCfg";
        shelltest::fs::create_directories(m_program.parent_path());
        shelltest::fs::copy_file(BinDir() / "shell_test_configpgm", m_program);
        m_log = m_dir / "configpgm.log";
        ::setenv("ORV_TEST_CONFIGPGM_LOG", m_log.c_str(), 1);
    }
    void TearDown() override
    {
        _bOrvSystemKey = 0;
        ShellTest::TearDown();
    }
    std::vector<std::string> ProgramLog() const
    {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    shelltest::fs::path m_program;
    shelltest::fs::path m_log;
};

TEST_F(ConfigPgmTest, TheProgramRunsInItsFolderAndTheMasterIsRebuilt)
{
    WriteConfiguration("ConfigPgm = cfg/OrvCfg\n");
    Start();
    ClNfStorageMaster* before = GuiApp().StorageMaster();
    ASSERT_NE(before->GetConfigPgm(), nullptr);
    ASSERT_TRUE(SUCCEEDED(SrvChartoCLSID(shelltest::BaseId(1).c_str(), &m_parts.m_activeBase)));

    EXPECT_TRUE(Command(ID_CONFIGURE_DB));

    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{m_program.string(), "-Db" + shelltest::BaseId(1),
                                                      m_program.parent_path().string()}));
    EXPECT_EQ(m_windows.m_calls, (std::vector<std::string>{"hide", "wait", "show"}));
    EXPECT_EQ(m_parts.m_closes, 1);
    ASSERT_NE(GuiApp().StorageMaster(), nullptr);
    EXPECT_TRUE(GuiApp().StorageMaster()->IsValid());
    EXPECT_EQ(ClOrvParam::GetSMaster(), GuiApp().StorageMaster());
    EXPECT_EQ(m_parts.m_renavigated, std::vector<std::string>{"unbound"});
    EXPECT_EQ(m_windows.m_waitCursors, 0);
    EXPECT_TRUE(m_windows.m_debugTexts.empty());
}

TEST_F(ConfigPgmTest, AProgramThatDoesNotStartIsShownOnlyInSystemMode)
{
    for (const bool systemKey : {false, true}) {
        SCOPED_TRACE(systemKey);
        WriteConfiguration(std::string("ConfigPgm = cfg/OrvCfg\nOrvSystemKey = ") + (systemKey ? "1" : "0") + "\n");
        Start();
        ASSERT_NE(GuiApp().StorageMaster()->GetConfigPgm(), nullptr);
        const std::string program = GuiApp().StorageMaster()->GetConfigPgm();
        shelltest::fs::remove(m_program);
        m_windows.m_debugTexts.clear();
        m_parts.m_renavigated.clear();

        EXPECT_TRUE(Command(ID_CONFIGURE_DB));

        EXPECT_TRUE(ProgramLog().empty());
        EXPECT_TRUE(m_windows.m_calls.empty());
        if (systemKey) {
            char folder[MAX_PATH];
            ASSERT_GT(SrvGetAppPath(folder, sizeof folder, program.c_str()), 0u);
            ASSERT_EQ(m_windows.m_debugTexts.size(), 1u);
            EXPECT_EQ(m_windows.m_debugTexts[0],
                      "Ошибка запуска (2):\r\nНе удается найти указанный файл.\r\nРабочая директория:\r\n" +
                          std::string(folder) + "\r\n\r\nКоманда:\r\n" + program +
                          " -Db{00000000-0000-0000-0000-000000000000}");
        } else {
            EXPECT_TRUE(m_windows.m_debugTexts.empty());
        }
        EXPECT_NE(GuiApp().StorageMaster(), nullptr);
        EXPECT_EQ(m_parts.m_renavigated, std::vector<std::string>{"unbound"});
        _OrvGuiExit();
        shelltest::fs::copy_file(BinDir() / "shell_test_configpgm", m_program);
    }
}

TEST_F(ConfigPgmTest, WithoutAProgramNothingHappens)
{
    WriteConfiguration("ConfigPgm = cfg/NoSuchProgram\n");
    Start();
    ClNfStorageMaster* before = GuiApp().StorageMaster();
    EXPECT_TRUE(Command(ID_CONFIGURE_DB));
    EXPECT_EQ(GuiApp().StorageMaster(), before);
    EXPECT_EQ(m_parts.m_closes, 0);
}

TEST_F(ConfigPgmTest, ARebuildThatCannotReadTheConfigurationEndsTheProgram)
{
    WriteConfiguration("ConfigPgm = cfg/OrvCfg\n");
    Start();
    // The program leaves a configuration that cannot be read.
    shelltest::fs::remove(m_dir / "Orv.ini");
    EXPECT_TRUE(Command(ID_CONFIGURE_DB));
    EXPECT_EQ(GuiApp().StorageMaster(), nullptr);
    EXPECT_EQ(ClOrvParam::GetSMaster(), nullptr);
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка инициализации");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONHAND);
    EXPECT_EQ(m_windows.m_calls.back(), "exit");
    EXPECT_TRUE(m_parts.m_renavigated.empty());
}

}  // namespace
