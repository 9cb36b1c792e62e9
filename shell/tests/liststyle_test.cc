// Navigator and list styles: the index of the combination that the settings
// name (blanks never count, the title after "-" neither, a later match
// wins); selecting a combination writes only the settings that differ, and
// nothing when it does not exist; a change made through the configuration
// reaches the index through the settings sink, also after the master has
// been rebuilt; the table and list commands switch between combinations 0
// and 1 and check the current one.
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

constexpr char kStyles[] =
    "NavigatorStyle =  A \nPilotListStyle = B\n_NavigatorStyle_1 = A,C-Таблица\n"
    "_NavigatorStyle_2 = A , B - Список\n";

TEST_F(ShellTest, TheIndexNamesTheCombinationOfTheSettings)
{
    const struct {
        const char* m_keys;
        int m_index;
    } cases[] = {
        {kStyles, 1},
        {"NavigatorStyle = A\nPilotListStyle = C\n_navigatorstyle_1 = A,C\n_NavigatorStyle_2 = A , C-Again\n", 1},
        {"NavigatorStyle = A\nPilotListStyle = D\n_NavigatorStyle_1 = A,C\n", -1},
        {"NavigatorStyle = A\nPilotListStyle = C\n_OtherStyle_1 = A,C\n", -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.m_keys);
        WriteConfiguration(row.m_keys);
        Start();
        EXPECT_EQ(GuiApp().GetListStyleIndex(), row.m_index);
        _OrvGuiExit();
    }
}

TEST_F(ShellTest, SelectingAStyleWritesOnlyWhatDiffers)
{
    WriteConfiguration("NavigatorStyle = A A\nPilotListStyle = B\n_NavigatorStyle_1 = AA,C-Таблица\n"
                       "_NavigatorStyle_2 = A A , B - Список\n");
    Start();
    ASSERT_EQ(GuiApp().GetListStyleIndex(), 1);
    shelltest::ClTestCmdUI table(ID_LIST_AS_TABLE);
    shelltest::ClTestCmdUI list(ID_LIST_AS_LIST);
    Update(&table);
    Update(&list);
    EXPECT_EQ(table.m_checked, 0);
    EXPECT_EQ(list.m_checked, 1);

    EXPECT_TRUE(Command(ID_LIST_AS_TABLE));
    EXPECT_EQ(GuiApp().GetListStyleIndex(), 0);
    EXPECT_EQ(Setting("PilotListStyle"), "C");
    EXPECT_EQ(Setting("NavigatorStyle"), "A A") << "equal without blanks: left alone";
    Update(&table);
    EXPECT_EQ(table.m_checked, 1);

    // From the table style, "as table" does nothing; "as list" goes back.
    EXPECT_TRUE(Command(ID_LIST_AS_TABLE));
    EXPECT_EQ(Setting("PilotListStyle"), "C");
    EXPECT_TRUE(Command(ID_LIST_AS_LIST));
    EXPECT_EQ(GuiApp().GetListStyleIndex(), 1);
    EXPECT_EQ(Setting("PilotListStyle"), "B");
}

TEST_F(ShellTest, SelectingAStyleThatDoesNotExistChangesNothing)
{
    WriteConfiguration("NavigatorStyle = A\nPilotListStyle = C\n_NavigatorStyle_1 = A,C-Таблица\n");
    Start();
    ASSERT_EQ(GuiApp().GetListStyleIndex(), 0);
    EXPECT_TRUE(Command(ID_LIST_AS_LIST));
    GuiApp().SelectListStyle(1);
    EXPECT_EQ(GuiApp().GetListStyleIndex(), 0);
    EXPECT_EQ(Setting("PilotListStyle"), "C");
}

TEST_F(ShellTest, AnEmptySettingIsLeftAlone)
{
    WriteConfiguration("NavigatorStyle =\nPilotListStyle = B\n_NavigatorStyle_1 = X,Y\n");
    Start();
    ASSERT_EQ(GuiApp().GetListStyleIndex(), -1);
    GuiApp().SelectListStyle(0);
    EXPECT_EQ(Setting("NavigatorStyle"), "");
    EXPECT_EQ(Setting("PilotListStyle"), "Y");
}

TEST_F(ShellTest, AChangeThroughTheConfigurationRecomputesTheIndex)
{
    // The configuration program rebuilds the master: its new configuration
    // must notify as well.
    WriteConfiguration(kStyles + std::string("ConfigPgm = ") + (shelltest::BinDir() / "shell_test_configpgm").string() +
                       "\n");
    Start();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SetSetting("PilotListStyle", "B");
        ASSERT_EQ(GuiApp().GetListStyleIndex(), 1);
        SetSetting("PilotListStyle", " C ");
        EXPECT_EQ(GuiApp().GetListStyleIndex(), 0);
        SetSetting("PilotListStyle", "Z");
        EXPECT_EQ(GuiApp().GetListStyleIndex(), -1);
        ::setenv("ORV_TEST_CONFIGPGM_LOG", (m_dir / "configpgm.log").c_str(), 1);
        EXPECT_TRUE(Command(ID_CONFIGURE_DB));
    }
}

}  // namespace
