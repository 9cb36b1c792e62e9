// The main window and the document windows of orv under a display
// (xvfb-run in CTest), driven by the test shell's steps (see its header):
// the menus of window kind 128, the main toolbar and the status bar, with
// "ConfigPgm" the configuration menu second and its toolbar (screenshots
// of both into the build folder); closing through the window manager asks
// first (Cancel keeps the program, OK ends it with status 0) while Exit
// ends it without asking; toolbars added once; the shell's message box and
// the hand-over of a second start; a document window's keys, its menu and
// accelerators, and its closing; the options dialog over the pages the
// shell registered and the About box (screenshots of both). The main
// toolbar over its gradient shows the hot picture under the pointer and
// the disabled ones, with no button edges (screenshots). SIGTERM ends the
// program as Exit does, with the shutdown calls in order. With a window
// manager installed, a maximised window comes back maximised from
// "FramePos".
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/image.h>

#include "app/orvmaintoolbar.h"
#include "app/tests/apptestkit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class OrvFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        WriteConfig("");
        const char* shots = std::getenv("ORV_SCREENSHOT_DIR");
        m_shots = shots != nullptr ? shots : m_folder.File("shots");
        fs::create_directories(m_shots);
    }

    void WriteConfig(const std::string& more)
    {
        m_folder.Write("Orv.ini", "[Orv]\nOrvAppName=Тестовые базы\n" + more);
        const std::string iniData = "Orv," + m_folder.File("Orv.ini") + "," + m_folder.File("Orv.prm");
        m_folder.Write("start.ini", "[HKLM\\Software\\Z9\\orv]\nImage=" + TestShellPath("OrvGuiTest") +
                                        "\nIniData=" + iniData + "\n");
    }

    // Runs orv with the steps; the status, and the log without idle calls.
    int Run(const std::string& steps, const std::string& box = "")
    {
        std::filesystem::remove(m_folder.File("calls.log"));
        const int status = RunOrv({"-RegIni", m_folder.File("start.ini"), "-NotSplash"},
                                  {{"XDG_RUNTIME_DIR", m_folder.File("run")},
                                   {"ORV_REGISTRY_DIR", m_folder.File("registry")},
                                   {"ORV_TEST_SHELL_LOG", m_folder.File("calls.log")},
                                   {"ORV_TEST_SHELL_STEPS", steps},
                                   {"ORV_TEST_SHELL_SHOTS", m_shots},
                                   {"ORV_TEST_SHELL_BOX", box},
                                   {"ORV_TEST_SHELL_PAGES", m_pages},
                                   {"ORV_TEST_SHELL_HELP", m_help}},
                                  m_folder.File("stderr.txt"));
        m_log.clear();
        for (const std::string& line : ReadLines(m_folder.File("calls.log"))) {
            if (line.rfind("gui idle ", 0) != 0 && line.rfind("_Orv", 0) != 0)
                m_log.push_back(line);
            else if (line.rfind("_OrvNavigate", 0) == 0 || line.rfind("_OrvMsgBox", 0) == 0)
                m_log.push_back(line);
        }
        return status;
    }
    bool Logged(const std::string& line) const { return std::find(m_log.begin(), m_log.end(), line) != m_log.end(); }
    std::string Log() const
    {
        std::string all;
        for (const std::string& line : m_log)
            all += line + "\n";
        return all + ReadAll(m_folder.File("stderr.txt"));
    }

    ClAppTestFolder m_folder;
    std::string m_pages;  // the options pages the shell registers
    std::string m_help;   // "off": the shell has no help to open
    std::string m_shots;
    std::vector<std::string> m_log;
};

const char kQuestion[] = "box Завершить работу с программой ?|Тестовые базы|0x2021";

TEST_F(OrvFrameTest, MenusBarsAndTheConfigurationMenu)
{
    ASSERT_EQ(Run("look;menus;bars;shot:orv_main_window;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("window Тестовые базы shown=1")) << Log();
    EXPECT_TRUE(Logged("menus &Файл|&Помощь")) << Log();
    EXPECT_TRUE(Logged("status 4")) << Log();
    EXPECT_TRUE(Logged("toolbar 59392 26")) << Log();
    EXPECT_FALSE(Logged("toolbar 342 10")) << Log();

    WriteConfig("ConfigPgm=OrvCfg\n");
    ASSERT_EQ(Run("menus;bars;shot:orv_main_window_config;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("menus &Файл|&Действие|&Помощь")) << Log();
    EXPECT_TRUE(Logged("toolbar 59392 26")) << Log();
    EXPECT_TRUE(Logged("toolbar 342 10")) << Log();
    EXPECT_GT(fs::file_size(m_shots + "/orv_main_window_config.png"), 0u);
}

TEST_F(OrvFrameTest, ClosingAsksUnlessExitWasChosen)
{
    ASSERT_EQ(Run("close;look;choose:В&ыход", "cancel"), 0) << Log();
    const std::vector<std::string> kept = {kQuestion, "window Тестовые базы shown=1"};
    EXPECT_EQ(m_log, kept) << Log();

    ASSERT_EQ(Run("close;look", "ok"), 0) << Log();
    const std::vector<std::string> closed = {kQuestion};
    EXPECT_EQ(m_log, closed) << Log();
    const std::vector<std::string> saved = ReadLines(m_folder.File("Orv.prm"));
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(),
                            [](const std::string& line) { return line.rfind("FramePos = 0x00000001,", 0) == 0; }))
        << ReadAll(m_folder.File("Orv.prm"));
}

// Pixels of a screenshot in a rectangle that pass a test.
template <typename Test>
int CountPixels(const wxImage& shot, wxRect area, Test test)
{
    int count = 0;
    area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            count += test(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) ? 1 : 0;
    }
    return count;
}

bool Blue(int r, int g, int b) { return b > r + 60; }
bool Dark(int r, int g, int b) { return r < 0x70 && g < 0x70 && b < 0x70; }
bool Grey(int r, int g, int b) { return std::abs(r - b) < 16 && r >= 0x80 && r <= 0xB8; }

TEST_F(OrvFrameTest, TheMainToolbarShowsHotAndDisabledPicturesWithoutEdges)
{
    // Button 0 (53248) is enabled, button 3 (53262, after a separator) has
    // no handler and is disabled. The pointer rests on button 0, then leaves.
    ASSERT_EQ(Run("hover:20:20;shot:orv_toolbar_hot;hover:0:0;shot:orv_toolbar;choose:В&ыход"), 0) << Log();
    int left = -1;
    int top = -1;
    for (const std::string& line : m_log)
        std::sscanf(line.c_str(), "toolbar at %d %d", &left, &top);
    ASSERT_GE(left, 0) << Log();
    ClAppPictureReaders readers;
    wxImage hot(wxString::FromUTF8(m_shots + "/orv_toolbar_hot.png"));
    wxImage plain(wxString::FromUTF8(m_shots + "/orv_toolbar.png"));
    ASSERT_TRUE(hot.IsOk() && plain.IsOk());

    // The pictures sit in the middle of 43×43 buttons, 2 pixels in.
    const wxRect first(left + 5, top + 5, 36, 36);
    const wxRect fourth(left + 2 + 43 + 43 + 8 + 3, top + 5, 36, 36);
    EXPECT_GT(CountPixels(hot, first, Blue), 40);
    EXPECT_EQ(CountPixels(plain, first, Blue), 0);
    EXPECT_GT(CountPixels(plain, first, Dark), 40);
    for (const wxImage* shot : {&hot, &plain}) {
        EXPECT_EQ(CountPixels(*shot, fourth, Dark), 0);
        EXPECT_GT(CountPixels(*shot, fourth, Grey), 40);
    }
    // Around the hot button only the gradient shows: no raised edge.
    const int height = 47;
    for (int row = 2; row <= 44; ++row) {
        const COLORREF gradient = OrvToolBarGradient(row, height);
        auto near = [gradient](int r, int g, int b) {
            return std::abs(r - GetRValue(gradient)) > 6 || std::abs(g - GetGValue(gradient)) > 6 ||
                   std::abs(b - GetBValue(gradient)) > 6;
        };
        const int edgeRow = row == 2 || row == 44;
        const wxRect line = edgeRow ? wxRect(left + 2, top + row, 43, 1) : wxRect(left + 2, top + row, 1, 1);
        EXPECT_EQ(CountPixels(hot, line, near), 0) << "row " << row;
        EXPECT_EQ(CountPixels(hot, wxRect(left + 44, top + row, 1, 1), near), 0) << "row " << row;
    }
}

TEST_F(OrvFrameTest, TerminationEndsAsExitDoes)
{
    // No question (the box would answer Cancel and keep the program).
    ASSERT_EQ(Run("look;term", "cancel"), 0) << Log();
    const std::vector<std::string> expected = {"window Тестовые базы shown=1"};
    EXPECT_EQ(m_log, expected) << Log();
    std::vector<std::string> calls = ReadLines(m_folder.File("calls.log"));
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.rfind("_OrvGuiExit", 0) != 0 &&
                                                                    call.rfind("_OrvShowSplash", 0) != 0; }),
                calls.end());
    // Without the splash (-NotSplash) the shell's exit is the whole shutdown.
    const std::vector<std::string> end = {"_OrvGuiExit"};
    EXPECT_EQ(calls, end) << Log();
}

TEST_F(OrvFrameTest, ToolbarsAreAddedOnce)
{
    ASSERT_EQ(Run("addbar:342;addbar:342;addbar:0;addbar:999;bars;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("addbar 342 1")) << Log();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "addbar 342 1"), 2) << Log();
    EXPECT_TRUE(Logged("addbar 0 0")) << Log();
    EXPECT_TRUE(Logged("addbar 999 0")) << Log();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "toolbar 342 10"), 1) << Log();
}

TEST_F(OrvFrameTest, MessageBoxesAndTheHandOver)
{
    ASSERT_EQ(Run("showerror:0:77;copydata:1:orv-addr;copydata:2:other;look;choose:В&ыход"), 0) << Log();
    // The handed-over text is navigated from the queue, before the next step.
    const std::vector<std::string> expected = {"_OrvMsgBox 0,77", "showerror 1", "copydata 1",
                                               "_OrvNavigate orv-addr", "copydata 0",
                                               "window Тестовые базы shown=1"};
    EXPECT_EQ(m_log, expected) << Log();
}

// A base's closing posted by its storage carries a reference on the
// base's configuration for the main window, which gives it back once the
// shell has closed the base's windows.
TEST_F(OrvFrameTest, TheConfigurationOfAClosedBaseIsGivenBack)
{
    ASSERT_EQ(Run("closebase;look;choose:В&ыход"), 0) << Log();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "config released 1"), 1) << Log();
}

TEST_F(OrvFrameTest, EveryHelpCommandReachesTheShell)
{
    ASSERT_EQ(Run("command:57667;command:57669;command:57671;command:57670;choose:В&ыход"), 0) << Log();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "gui command 57670"), 4) << Log();
}

// The help command is there as the shell says.
TEST_F(OrvFrameTest, TheHelpCommandIsThereWhenTheShellHasHelp)
{
    ASSERT_EQ(Run("enabled:57670;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("enabled 57670 1")) << Log();
    m_help = "off";
    ASSERT_EQ(Run("enabled:57670;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("enabled 57670 0")) << Log();
}

TEST_F(OrvFrameTest, DocumentWindows)
{
    const std::string steps =
        "open;children;menus;key:F3;back:on;esc;children;back:off;ctrltab;children;esc;look;children;"
        "open;notify:2;look;children;open;cancel;look;children;open;shot:orv_document_window;choose:В&ыход";
    ASSERT_EQ(Run(steps), 0) << Log();
    const std::vector<std::string> expected = {
        "open 1", "children 1", "menus &Файл|П&омощь", "doc command 53261",
        "doc command 53258", "esc 1", "children 1",      // a document with a history steps back
        "ctrltab 1", "children 1",                       // Ctrl+Tab does nothing
        "esc 1", "window Тестовые базы shown=1", "children 0",  // without one the window closes
        "open 1", "notify 1", "window Тестовые базы shown=1", "children 0",
        "open 1", "cancel 1", "window Тестовые базы shown=1", "children 0",
        "open 1",
    };
    EXPECT_EQ(m_log, expected) << Log();
}

TEST_F(OrvFrameTest, TheShellsDocumentsGetFramesOfTheirKind)
{
    ASSERT_EQ(Run("createframe:999;children;createframe:339;children;choose:В&ыход"), 0) << Log();
    const std::vector<std::string> expected = {"createframe 999 none", "children 0",
                                               "createframe 339 ClChaildFrame visible=1 document=1", "children 1"};
    EXPECT_EQ(m_log, expected) << Log();
}

// The document windows of the base kinds with the "&Окна" menu, tiled side
// by side and one above the other; there is no cascade.
TEST_F(OrvFrameTest, DocumentWindowsAreTiledFromTheWindowsMenu)
{
    const std::string steps = "enabled:57652;createframe:343;createframe:339;createframe:343;arrangement;"
                              "enabled:57652;enabled:57651;enabled:57650;choose:Расположить вертикально;"
                              "arrangement;shot:orv_tiled_vertically;choose:Расположить горизонтально;arrangement;"
                              "shot:orv_tiled_horizontally;createframe:343;arrangement;choose:В&ыход";
    ASSERT_EQ(Run(steps), 0) << Log();
    const std::vector<std::string> expected = {
        "enabled 57652 0",  // no window to arrange
        "createframe 343 ClChaildFrame visible=1 document=1",
        "createframe 339 ClChaildFrame visible=1 document=1",
        "createframe 343 ClChaildFrame visible=1 document=1",
        "arrangement 3 shown 1 one",
        "enabled 57652 1",
        "enabled 57651 1",
        "enabled 57650 0",
        "arrangement 3 shown 3 side by side",
        "arrangement 3 shown 3 one above the other",
        "createframe 343 ClChaildFrame visible=1 document=1",  // a new window joins the active one's row
        "arrangement 4 shown 3 one above the other",
    };
    EXPECT_EQ(m_log, expected) << Log();
}

TEST_F(OrvFrameTest, OptionsDialogShowsTheRegisteredPages)
{
    // The same page twice is two tabs; a class nobody serves is left out.
    // Each opening makes its pages anew; Cancel applies nothing.
    m_pages = "page,unknown,page";
    const std::string steps = "post:32771;dialog;shot:orv_options_dialog;press:Применить;press:Отмена;dialog;"
                              "post:32771;press:ОК;dialog;choose:В&ыход";
    ASSERT_EQ(Run(steps), 0) << Log();
    const std::vector<std::string> expected = {
        "page 1 shown objects=0", "page 2 shown objects=0",
        "dialog Тестовые базы at 50,50 tabs Тестовая страница|Тестовая страница texts  icon=0",
        "page 1 apply", "page 2 apply", "dialog none",
        "page 3 shown objects=0", "page 4 shown objects=0", "page 3 apply", "page 4 apply", "dialog none",
    };
    EXPECT_EQ(m_log, expected) << Log();
    EXPECT_GT(fs::file_size(m_shots + "/orv_options_dialog.png"), 0u);

    m_pages = "";
    ASSERT_EQ(Run("post:32771;dialog;press:ОК;dialog;choose:В&ыход"), 0) << Log();
    const std::vector<std::string> empty = {"dialog Тестовые базы at 50,50 tabs  texts  icon=0", "dialog none"};
    EXPECT_EQ(m_log, empty) << Log();
}

TEST_F(OrvFrameTest, AboutBoxShowsTheApplicationNameAndVersion)
{
    ASSERT_EQ(Run("post:57664;dialog;shot:orv_about_box;press:OK;dialog;choose:В&ыход"), 0) << Log();
    ASSERT_EQ(m_log.size(), 2u) << Log();
    EXPECT_EQ(m_log[0].rfind("dialog О программе at ", 0), 0u) << Log();
    EXPECT_NE(m_log[0].find(" texts Тестовые базы|Версия 5.10 icon=1"), std::string::npos) << Log();
    EXPECT_EQ(m_log[1], "dialog none");
    EXPECT_GT(fs::file_size(m_shots + "/orv_about_box.png"), 0u);
}

// A window manager for the display, while the object lives; none when the
// program is not installed.
class ClWindowManager {
public:
    ClWindowManager()
    {
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        if (posix_spawnp(&m_pid, name, nullptr, nullptr, argv, environ) != 0)
            m_pid = -1;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ~ClWindowManager()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const
    {
        int status = 0;
        return m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0;
    }

private:
    pid_t m_pid = -1;
};

TEST_F(OrvFrameTest, AMaximisedWindowComesBackMaximised)
{
    ClWindowManager manager;
    if (!manager.Running())
        GTEST_SKIP() << "no window manager (openbox) to maximise windows";
    ASSERT_EQ(Run("maximize;state;close", "ok"), 0) << Log();
    EXPECT_TRUE(Logged("state maximized=1")) << Log();
    const std::vector<std::string> saved = ReadLines(m_folder.File("Orv.prm"));
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(),
                            [](const std::string& line) { return line.rfind("FramePos = 0x00000003,", 0) == 0; }))
        << ReadAll(m_folder.File("Orv.prm"));
    ASSERT_EQ(Run("state;choose:В&ыход"), 0) << Log();
    EXPECT_TRUE(Logged("state maximized=1")) << Log();
}

}  // namespace
