// The program orv as a user starts it. Under a display (xvfb-run in CTest):
// with -RegIni naming a fixture and the complete test shell, the shell sees
// the real main window titled by the fixture's "OrvAppName" and shown,
// saves a screenshot into the build folder and chooses Exit; orv then ends
// with status 0 after the exit calls in order, and the loop's idle calls
// have reached the shell's application object. Without a display, orv ends
// with status 1 and the "Ошибка загрузки" line on stderr. The run script's
// screenshot step takes a good picture of the main window and ends orv. The
// debug window opens in the program when its settings ask for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/tests/apptestkit.h"
#include "platform/win/codepage.h"

namespace {

namespace fs = std::filesystem;

TEST(OrvWindow, ShowsTheNamedWindowAndExitsInOrder)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    ClAppTestFolder folder;
    folder.Write("Orv.ini", "[Orv]\nOrvAppName=Тестовые базы\n");
    const std::string iniData = "Orv," + folder.File("Orv.ini") + "," + folder.File("Orv.prm");
    folder.Write("start.ini",
                 "[HKLM\\Software\\Z9\\orv]\nImage=" + TestShellPath("OrvGuiTest") + "\nIniData=" + iniData + "\n");
    const char* shots = std::getenv("ORV_SCREENSHOT_DIR");
    const std::string shot = shots != nullptr ? std::string(shots) + "/orv_main_window.png" : folder.File("shot.png");
    fs::create_directories(fs::path(shot).parent_path());
    fs::remove(shot);

    const int status = RunOrv({"-RegIni", folder.File("start.ini")},
                              {{"XDG_RUNTIME_DIR", folder.File("run")},
                               {"ORV_REGISTRY_DIR", folder.File("registry")},
                               {"ORV_TEST_SHELL_LOG", folder.File("calls.log")},
                               {"ORV_TEST_SHELL_SCREENSHOT", shot}},
                              folder.File("stderr.txt"));
    EXPECT_EQ(status, 0) << ReadAll(folder.File("stderr.txt"));
    const std::vector<std::string> expected = {
        "_OrvSetAppRootRegKey Software\\Z9\\orv",
        "_OrvConnect host," + iniData,
        "_OrvShowSplash OrvStartSplash,10000,0",
        "_OrvGetIni ok",
        "_OrvGetTemplatesInfo",
        "_OrvPostConnect",
        "_OrvOpenDb",
        "_OrvCloseSplash 3000,1",
        "window Тестовые базы shown=1",
        "_OrvShowSplash OrvStopSplash,10000,1",
        "_OrvGuiExit",
        "_OrvCloseSplash 8000,1",
    };
    // Idle calls reach the shell's application object as the loop runs.
    std::vector<std::string> calls = ReadLines(folder.File("calls.log"));
    const auto idle = std::remove_if(calls.begin(), calls.end(),
                                     [](const std::string& call) { return call.rfind("gui idle ", 0) == 0; });
    EXPECT_NE(idle, calls.end());
    calls.erase(idle, calls.end());
    EXPECT_EQ(calls, expected);
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u);
}

// scripts/run's screenshot step: it waits for the window titled
// "Z9:Базы данных" (the default name), photographs it, checks the picture
// and ends the program with SIGTERM, status 0 for all of it.
TEST(OrvWindow, TheRunScriptPhotographsTheMainWindow)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    const char* source = std::getenv("ORV_TEST_SRCDIR");
    ASSERT_NE(source, nullptr);
    ClAppTestFolder folder;
    folder.Write("Orv.ini", "[Orv]\n");
    folder.Write("start.ini", "[HKLM\\Software\\Z9\\orv]\nImage=" + TestShellPath("OrvGuiTest") + "\nIniData=Orv," +
                                  folder.File("Orv.ini") + "," + folder.File("Orv.prm") + "\n");
    const std::string command = std::string(source) + "/scripts/run-screenshot '" + OrvPath() + "' '" +
                                folder.File("start.ini") + "' '" + folder.File("shot.png") + "' 2>'" +
                                folder.File("stderr.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(folder.File("stderr.txt"));
    EXPECT_GT(fs::exists(folder.File("shot.png")) ? fs::file_size(folder.File("shot.png")) : 0, 0u);
}

// The debug window that "pelvrin.ini" asks for opens in the program itself
// (its window code is there from the start), holds its lock in the user's
// private runtime folder and starts its log.
TEST(OrvWindow, TheDebugWindowOpensWhenItsSettingsAskForIt)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    ClAppTestFolder folder;
    folder.Write("Orv.ini", "[Orv]\n");
    folder.Write("start.ini", "[HKLM\\Software\\Z9\\orv]\nImage=" + TestShellPath("OrvGuiTest") + "\nIniData=Orv," +
                                  folder.File("Orv.ini") + "," + folder.File("Orv.prm") + "\n");
    folder.Write("pelvrin.ini", "[Debug]\nDebugWindow=2\nDebLogFile=" + folder.File("deb.log") + "\n");
    const int status = RunOrv({"-RegIni", folder.File("start.ini")},
                              {{"XDG_RUNTIME_DIR", folder.File("run")},
                               {"ORV_REGISTRY_DIR", folder.File("registry")},
                               {"ORV_PELVRIN_DIR", folder.Path()},
                               {"ORV_TEST_SHELL_LOG", folder.File("calls.log")},
                               {"ORV_TEST_SHELL_SCREENSHOT", folder.File("shot.png")}},
                              folder.File("stderr.txt"));
    EXPECT_EQ(status, 0) << ReadAll(folder.File("stderr.txt"));
    const std::vector<std::string> calls = ReadLines(folder.File("calls.log"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window JXWDebugWindow shown=1"), calls.end())
        << ::testing::PrintToString(calls);
    EXPECT_EQ(ReadAll(folder.File("deb.log")).rfind("\n\nLog Start\n\n", 0), 0u) << ReadAll(folder.File("deb.log"));
    std::vector<std::string> locks;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder.File("run/orv"), missing)) {
        if (entry.path().filename().string().rfind("orv-debwin-", 0) == 0)
            locks.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(locks.size(), 1u);
}

TEST(OrvWindow, WithoutADisplayEndsWithTheLoadingError)
{
    ClAppTestFolder folder;
    const int status = RunOrv({}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ORV_TEST_SHELL_LOG", folder.File("calls.log")}},
                              folder.File("stderr.txt"));
    EXPECT_EQ(status, 1);
    EXPECT_NE(ReadAll(folder.File("stderr.txt")).find(AnsiToUtf8("Ошибка загрузки DISPLAY\n")), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.File("calls.log")));
}

}  // namespace
