// The small entry points and the routing of the application object: the
// message table, the splash setting split at its first ",", navigation and
// window kinds asked of the installed parts, the GUI command channel handed
// to the dispatcher, Exit declined for the program, the multi-base search
// and help commands.
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

TEST_F(ShellTest, OnlyTheFirstMessageIsShown)
{
    _OrvMsgBox(0, 0);
    _OrvMsgBox(8, 12345);
    _OrvMsgBox(1, 0);
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка открытия базы документов");
    EXPECT_EQ(m_boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONEXCLAMATION);
}

TEST_F(ShellTest, ASplashNeedsAPictureBeforeTheFirstComma)
{
    WriteConfiguration("OrvStartSplash = ,pic\nOrvStopSplash =\n");
    EXPECT_FALSE(_OrvShowSplash("OrvStartSplash", 1000, FALSE)) << "no master yet";
    ASSERT_NE(Connect(), nullptr);
    EXPECT_FALSE(_OrvShowSplash(nullptr, 1000, FALSE));
    EXPECT_FALSE(_OrvShowSplash("OrvStartSplash", 1000, FALSE));
    EXPECT_FALSE(_OrvShowSplash("OrvStopSplash", 1000, FALSE));
    EXPECT_FALSE(_OrvShowSplash("NoSuchKey", 1000, FALSE));
}

TEST_F(ShellTest, NavigationAndWindowKindsComeFromTheirParts)
{
    EXPECT_FALSE(_OrvNavigate(nullptr));
    EXPECT_TRUE(m_parts.m_navigations.empty());
    m_parts.m_handled = "orvp://";
    EXPECT_TRUE(_OrvNavigate("orvp://x"));
    EXPECT_FALSE(_OrvNavigate("other"));

    // The shell's own navigation needs a configuration.
    GuiSetShellParts(nullptr);
    EXPECT_FALSE(_OrvNavigate("orvp://x"));
    GuiSetShellParts(&m_parts);
}

TEST_F(ShellTest, TheCommandChannelGoesToTheDispatcherAndExitToTheProgram)
{
    ASSERT_NE(Connect(), nullptr);
    int payload = 0;
    const int code = static_cast<int>((WM_SFC_USERCOMMAND << 16) | 11);
    EXPECT_EQ(GuiApp().OnCmdMsg(0, code, &payload, nullptr), 7);
    ASSERT_EQ(m_parts.m_dispatched.size(), 1u);
    EXPECT_EQ(m_parts.m_dispatched[0].first, 11u);
    EXPECT_EQ(m_parts.m_dispatched[0].second, reinterpret_cast<LPARAM>(&payload));
    // Only command id 0 is the channel.
    GuiApp().OnCmdMsg(1, code, &payload, nullptr);
    EXPECT_EQ(m_parts.m_dispatched.size(), 1u);

    EXPECT_FALSE(Command(ID_APP_EXIT));

    EXPECT_TRUE(Command(ID_MULTI_BASE_FIND));
    EXPECT_EQ(m_parts.m_multiBaseFinds, 1);
    shelltest::ClTestCmdUI find(ID_MULTI_BASE_FIND);
    Update(&find);
    EXPECT_EQ(find.m_enabled, TRUE);

    EXPECT_TRUE(Command(ID_ORV_HELP));
    ASSERT_EQ(m_parts.m_navigations.size(), 1u);
    EXPECT_EQ(m_parts.m_navigations[0].m_address, "OrvP://<DBID_HELP>/<PilotID>");
}

TEST_F(ShellTest, IdleTimeReachesTheFrameworkThroughTheMaster)
{
    ASSERT_NE(Connect(), nullptr);
    // No window: the framework wants one more call after the first.
    EXPECT_TRUE(GuiApp().OnIdle(0));
    EXPECT_FALSE(GuiApp().OnIdle(1));
}

}  // namespace
