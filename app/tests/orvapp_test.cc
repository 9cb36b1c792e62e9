// The application object without a display: a window host that records
// what it is asked, and the test shells, whose call logs show the binding's
// order and its failures, the splash calls, the address or the Open-base
// command, the exit's order and what it removes, and the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>

#include <filesystem>

#include "app/orvapp.h"
#include "app/orvchildframe.h"
#include "app/tests/apptestkit.h"
#include "base/tracehook.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the windows: it stores the arguments of the calls the tests look at and makes
// nothing. It runs no message loop, so closing the frame merely sets m_closed and a test has to
// call ExitInstance itself.
class FakeHost : public ClOrvWindowHost {
public:
    HWND CreateMainFrame(const std::string& title, bool minimised) override
    {
        m_title = title;
        m_created = true;
        m_minimised = minimised;
        // The address of a member serves as a handle that is not null and differs between hosts;
        // it must not reach code that would use it as a real window. m_created is set even when
        // the creation is told to fail.
        return m_failCreate ? nullptr : reinterpret_cast<HWND>(&m_created);
    }
    void MergeConfigMenu(HWND frame) override { m_configMenu = frame != nullptr; }
    RECT DefaultNormalRect() override { return RECT{0, 0, 800, 600}; }
    void ShowMainFrame(HWND frame, const ClOrvPlacement& placement, bool toFront) override
    {
        m_placement = placement;
        m_shown = true;
        m_toFront = toFront;
    }
    void CloseMainFrame(HWND frame) override { m_closed = true; }
    void ShowOptions(HWND frame, const std::string& title) override
    {
        m_optionsOwner = frame;
        m_optionsTitle = title;
    }
    void ShowAbout(const std::string& appName) override { m_aboutName = appName; }

    // The one input among these fields; the others record what the application asked for.
    bool m_failCreate = false;
    bool m_created = false;
    bool m_minimised = false;
    bool m_shown = false;
    bool m_toFront = false;
    bool m_closed = false;
    bool m_configMenu = false;
    std::string m_title;
    ClOrvPlacement m_placement;
    HWND m_optionsOwner = nullptr;
    std::string m_optionsTitle;
    std::string m_aboutName;
};

// The registry keys that belong to the program name "apptest" of NewApp: the normal one, and the
// one used instead when -TmpDir is given.
const char kKey[] = "Software\\Z9\\apptest";
const char kTmpKey[] = "Software\\Z9_Temp_apptest";

// Each test gets its own folder, log and start files, with the complete shell chosen. The shells
// find their log through ORV_TEST_SHELL_LOG, so it is set before an application is started.
// Applications keep a pointer to m_host and must be gone before the fixture is.
class OrvAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("ORV_TEST_SHELL_LOG", Log().c_str(), 1);
        // FramePos starts with the show command, then bottom 500 and left 10, as the first test
        // checks.
        m_folder.Write("Orv.ini", "[Orv]\nOrvAppName=Тестовые базы\nFramePos=2,500,10,700,20\n");
        UseShell("OrvGuiTest");
    }
    void TearDown() override { ::unsetenv("ORV_TEST_SHELL_LOG"); }

    std::string Log() const { return m_folder.File("calls.log"); }
    // Three parts joined by commas: the section name, the ini file and the file the settings are
    // saved to. The same text comes back in the log's _OrvConnect line.
    std::string IniData() const { return "Orv," + m_folder.File("Orv.ini") + "," + m_folder.File("Orv.prm"); }
    // Writes the start file that -RegIni names, replacing the former one, so it has an effect only
    // on applications started afterwards.
    void UseShell(const std::string& shell)
    {
        m_folder.Write("start.ini", std::string("[HKLM\\") + kKey + "]\nImage=" + TestShellPath(shell) +
                                        "\nIniData=" + IniData() + "\n");
    }
    // Puts -RegIni in front because the first one wins: a test's own arguments cannot replace the
    // start file.
    std::vector<std::string> Args(std::vector<std::string> more) const
    {
        more.insert(more.begin(), {"-RegIni", m_folder.File("start.ini")});
        return more;
    }
    // Only the path's name matters here; no program file is made in bin. All applications from
    // here share m_host, so its records are those of the last start unless a test resets it.
    std::unique_ptr<ClOrvApp> NewApp()
    {
        return std::make_unique<ClOrvApp>(OrvNamesFromPath(m_folder.File("bin/apptest")), &m_host);
    }

    ClAppTestFolder m_folder;
    FakeHost m_host;
};

TEST_F(OrvAppTest, CompleteShellStartsAndEndsInOrder)
{
    // Checks the start, the state it leaves and the exit against one complete call log.
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({})));
    EXPECT_EQ(app->AppName(), "Тестовые базы");
    EXPECT_EQ(m_host.m_title, "Тестовые базы");
    EXPECT_FALSE(m_host.m_minimised);
    EXPECT_TRUE(m_host.m_toFront);
    // The stored show command 2 is minimised, yet the frame is to come up in its normal state.
    EXPECT_EQ(m_host.m_placement.m_showCmd, SW_SHOWNORMAL);
    EXPECT_EQ(m_host.m_placement.m_normal.left, 10);
    EXPECT_EQ(m_host.m_placement.m_normal.bottom, 500);
    ASSERT_EQ(app->Templates().size(), 3u);
    EXPECT_EQ(app->Templates()[0].m_nResourceId, 337);
    EXPECT_EQ(app->Templates()[1].m_nResourceId, 339);
    EXPECT_EQ(app->Templates()[2].m_nResourceId, 343);
    // Each window kind is a template of the application with the child frame.
    std::vector<UINT> ids;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        ids.push_back(docTemplate->GetResourceID());
        EXPECT_EQ(docTemplate->GetFrameClass(), RUNTIME_CLASS(ClChaildFrame));
    }
    EXPECT_EQ(ids, (std::vector<UINT>{337, 339, 343}));
    EXPECT_FALSE(m_host.m_configMenu) << "no ConfigPgm";
    EXPECT_NE(app->GuiApp(), nullptr);

    // The exit command marks the exit as chosen and asks the host to close the frame; the cleaning
    // up follows in ExitInstance.
    EXPECT_TRUE(app->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(app->ExitChosen());
    EXPECT_TRUE(m_host.m_closed);
    EXPECT_EQ(app->ExitInstance(), 0);
    // Destroyed before the log is read, so that a call made by the destructor would show up in the
    // comparison as well.
    app.reset();

    // The start splash stays up until the base has been opened, and the stop splash encloses the
    // shell's exit. Every call is listed, so an extra or misplaced one fails the test.
    const std::vector<std::string> expected = {
        std::string("_OrvSetAppRootRegKey ") + kKey,
        "_OrvConnect host," + IniData(),
        "_OrvShowSplash OrvStartSplash,10000,0",
        "_OrvGetIni ok",
        "_OrvGetTemplatesInfo",
        "_OrvPostConnect",
        "_OrvOpenDb",
        "_OrvCloseSplash 3000,1",
        "_OrvShowSplash OrvStopSplash,10000,1",
        "_OrvGuiExit",
        "_OrvCloseSplash 8000,1",
    };
    EXPECT_EQ(ReadLines(Log()), expected);
}

TEST_F(OrvAppTest, ConfigPgmAddsTheConfigurationMenuAndTheFrameSavesItsPlacement)
{
    // Replaces the ini file of SetUp, so this start has neither an application name nor a stored
    // frame position.
    m_folder.Write("Orv.ini", "[Orv]\nConfigPgm=cfg\n[Other]\nKey=1\n");
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({"-NotSplash"})));
    EXPECT_TRUE(m_host.m_configMenu);
    // The setting is handed to the shell here and looked for in Orv.prm only once the application
    // has ended.
    EXPECT_TRUE(app->SaveMainSetting("FramePos", "0x00000003,500,10,700,20"));
    EXPECT_TRUE(app->Navigate("somewhere"));
    EXPECT_TRUE(app->ShowMessage(7, 9));
    app->ExitInstance();
    app.reset();
    const std::vector<std::string> calls = ReadLines(Log());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "_OrvNavigate somewhere"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "_OrvMsgBox 7,9"), calls.end());
    // The test shell saves the configuration at its exit, as the shell does.
    const std::vector<std::string> saved = ReadLines(m_folder.File("Orv.prm"));
    EXPECT_NE(std::find(saved.begin(), saved.end(), "FramePos = 0x00000003,500,10,700,20"), saved.end());
}

TEST_F(OrvAppTest, CommandsAndIdleReachTheGuiApplicationFirst)
{
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({"-NotSplash"})));
    // Drops the calls of the start, so that the log holds just the commands and idle calls below.
    fs::remove(Log());
    // The GUI application takes 53250 and logs it. Open-base goes on to the shell's _OrvOpenDb,
    // and 12345 finds no taker, so neither leaves a "gui command" line.
    EXPECT_TRUE(app->OnCmdMsg(53250, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(app->OnCmdMsg(ID_OPEN_DB, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(app->OnCmdMsg(12345, CN_COMMAND, nullptr, nullptr));
    // The options dialog is owned by the main window and titled by the
    // application name, which the About box shows.
    EXPECT_TRUE(app->OnCmdMsg(ID_OPTIONS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_host.m_optionsOwner, app->MainWindow());
    EXPECT_EQ(m_host.m_optionsTitle, "Тестовые базы");
    EXPECT_TRUE(app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_host.m_aboutName, "Тестовые базы");
    // The framework's result counts, not the GUI application's (always more).
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_FALSE(app->OnIdle(1));
    const std::vector<std::string> expected = {"gui command 53250", "_OrvOpenDb", "gui idle 0", "gui idle 1"};
    // Compared before ExitInstance, which would add the calls of the exit.
    EXPECT_EQ(ReadLines(Log()), expected);
    app->ExitInstance();
}

TEST_F(OrvAppTest, AddressOrOpenBase)
{
    // The first address loses its own-name prefix, matched without case. The second is offered to
    // the shell, which does not handle it, so the base is opened as if none had been given. The
    // third shell has no navigate function, and the start goes straight to opening the base
    // instead of failing.
    struct {
        const char* m_shell;
        const char* m_address;
        std::vector<std::string> m_calls;
    } const cases[] = {
        {"OrvGuiTest", "Apptest-orvp://db/x", {"_OrvNavigate orvp://db/x"}},
        {"OrvGuiTest", "unhandled", {"_OrvNavigate unhandled", "_OrvOpenDb"}},
        {"OrvGuiNoNavigate", "orvp://db/x", {"_OrvOpenDb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_address);
        // The log would otherwise still hold the previous case's calls, and its _OrvPostConnect
        // would be found first.
        fs::remove(Log());
        UseShell(c.m_shell);
        auto app = NewApp();
        ASSERT_TRUE(app->InitInstance(Args({c.m_address, "-NotSplash"})));
        std::vector<std::string> calls = ReadLines(Log());
        // What follows the post-connect call.
        calls.erase(calls.begin(), std::find(calls.begin(), calls.end(), "_OrvPostConnect") + 1);
        EXPECT_EQ(calls, c.m_calls);
        app->ExitInstance();
    }
}

TEST_F(OrvAppTest, FailuresEndTheStart)
{
    // m_window tells whether the main frame was already asked for when the start failed. That is
    // so only for the shell whose post-connect call answers zero; the other failures come before
    // the frame.
    struct {
        const char* m_shell;
        bool m_window;
    } const cases[] = {
        {"OrvGuiNoMsgBox", false},          {"OrvGuiNoConnect", false},   {"OrvGuiNoSetAppRootRegKey", false},
        {"OrvGuiNoGetTemplatesInfo", false}, {"OrvGuiNoOpenDb", false},    {"OrvGuiNoPostConnect", false},
        {"OrvGuiConnectNull", false},       {"OrvGuiRootKeyZero", false}, {"OrvGuiPostConnectZero", true},
        {"NoSuchShell", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_shell);
        // Assigned in place: m_created goes back to false while the address that NewApp hands out
        // stays the same.
        m_host = FakeHost();
        UseShell(c.m_shell);
        auto app = NewApp();
        EXPECT_FALSE(app->InitInstance(Args({})));
        EXPECT_EQ(m_host.m_created, c.m_window);
        // ExitInstance has to cope with a start that stopped at any of these points, even with no
        // shell loaded.
        EXPECT_EQ(app->ExitInstance(), 0);
    }
    // A main frame that cannot be made ends the start as well.
    m_host = FakeHost();
    // Set after the reset above, which would clear it again.
    m_host.m_failCreate = true;
    UseShell("OrvGuiTest");
    EXPECT_FALSE(NewApp()->InitInstance(Args({})));
}

TEST_F(OrvAppTest, NotSplashMakesNoSplashCall)
{
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({"-NotSplash"})));
    app->ExitInstance();
    app.reset();
    // The word is part of both _OrvShowSplash and _OrvCloseSplash, so one search covers the start
    // and the exit.
    for (const std::string& call : ReadLines(Log()))
        EXPECT_EQ(call.find("Splash"), std::string::npos) << call;
}

TEST_F(OrvAppTest, HiddenStartsMinimisedWithoutComingForward)
{
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({"-Hidden"})));
    EXPECT_TRUE(m_host.m_minimised);
    EXPECT_FALSE(m_host.m_toFront);
    // The switch overrides the show command stored in FramePos, and this one minimises without
    // activating the window.
    EXPECT_EQ(m_host.m_placement.m_showCmd, SW_SHOWMINNOACTIVE);
    app->ExitInstance();
}

TEST_F(OrvAppTest, TooLongRegistryKeyFailsBeforeLoading)
{
    auto app = NewApp();
    EXPECT_FALSE(app->InitInstance(Args({"-RegKey", std::string(300, 'k')})));
    app->ExitInstance();
    // An empty log after the exit too shows that neither the failed start nor its end called the
    // shell.
    EXPECT_TRUE(ReadLines(Log()).empty());
}

TEST_F(OrvAppTest, ExitRemovesTheTemporaryKeyAndFolder)
{
    // Each flag keeps its own item and leaves the other to be removed; without flags both go.
    struct {
        std::vector<std::string> m_flags;
        bool m_keyStays;
        bool m_folderStays;
    } const cases[] = {
        {{}, false, false},
        {{"-NotDelTmpReg"}, true, false},
        {{"-NotDelTmpDir"}, false, true},
    };
    const std::string tmp = m_folder.File("tmp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_flags.empty() ? "" : c.m_flags[0]);
        fs::remove(Log());
        // Made anew for each case, since the previous one may have removed the folder or the key.
        fs::create_directories(tmp + "/sub");
        m_folder.Write("tmp/sub/file", "x");
        HKEY key = nullptr;
        // Two levels below the key, so that removing it needs the whole tree to be deleted.
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, (std::string(kTmpKey) + "\\a\\b").c_str(), &key), ERROR_SUCCESS);
        RegCloseKey(key);

        std::vector<std::string> args = c.m_flags;
        args.insert(args.end(), {"-TmpDir", tmp});
        auto app = NewApp();
        ASSERT_TRUE(app->InitInstance(Args(args)));
        // With -TmpDir the shell is told the temporary key as its root from its first call on,
        // instead of the normal one.
        EXPECT_EQ(ReadLines(Log()).front(), std::string("_OrvSetAppRootRegKey ") + kTmpKey);
        EXPECT_EQ(app->ExitInstance(), 0);
        // Checked while the application object still lives: the removal is ExitInstance's work,
        // not the destructor's.
        EXPECT_EQ(KeyExists(kTmpKey), c.m_keyStays);
        EXPECT_EQ(fs::exists(tmp + "/sub/file"), c.m_folderStays);
    }
}

// The guard's whole table (the root, the program's folder, folders above
// them) is OrvCleanup's; here the home folder, redirected into the test's
// folder, stands for it at exit.
TEST_F(OrvAppTest, TmpDirNamingHomeIsKeptAndSaidInTheDebugWindow)
{
    const std::string home = m_folder.File("home");
    fs::create_directories(home);
    m_folder.Write("home/file", "x");
    const char* savedHome = std::getenv("HOME");
    // Copied because the pointer from getenv need not stay valid once setenv has changed the
    // variable.
    const std::string saved = savedHome != nullptr ? savedHome : "";
    ::setenv("HOME", home.c_str(), 1);
    g_traced.clear();
    // The hook belongs to the whole process, so the previous one is put back after the exit, the
    // point where the message is expected.
    const SRV_TRACE_HOOK previous = SrvSetTraceHook(&Trace);
    auto app = NewApp();
    ASSERT_TRUE(app->InitInstance(Args({"-TmpDir", home})));
    app->ExitInstance();
    SrvSetTraceHook(previous);
    ::setenv("HOME", saved.c_str(), 1);
    EXPECT_TRUE(fs::exists(home + "/file"));
    // Exactly one line: the refusal is said once, and nothing else is traced between the start and
    // the exit.
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_NE(g_traced[0].find("Temporary folder not deleted"), std::string::npos);
}

TEST_F(OrvAppTest, HandedOverStartRemovesNothing)
{
    // Stays alive and started through the whole test, as it is what makes the second start hand
    // over.
    auto first = NewApp();
    ASSERT_TRUE(first->InitInstance(Args({})));
    const std::string tmp = m_folder.File("tmp");
    fs::create_directories(tmp);
    fs::remove(Log());

    // A host of its own, because m_host already has m_created set by the first start.
    FakeHost secondHost;
    ClOrvApp second(OrvNamesFromPath(m_folder.File("bin/apptest")), &secondHost);
    // False here means handed over, not failed. The second instance owns neither the folder nor
    // the key it was given, so its exit must leave them to the first and call no shell.
    EXPECT_FALSE(second.InitInstance(Args({"orvp://x", "-TmpDir", tmp})));
    EXPECT_EQ(second.ExitInstance(), 0);
    EXPECT_FALSE(secondHost.m_created);
    EXPECT_TRUE(fs::exists(tmp));
    EXPECT_TRUE(ReadLines(Log()).empty());
    first->ExitInstance();
}

}  // namespace
