// The program itself run on the window tests' compiled base, as an outside
// caller runs it: the base the compiled-base kit compiles at test time from
// the small test pages (without the kit's storage master: the program
// opens the base itself), the program's configuration on it
// (scripts/sample-config.sh), query files asking for the pages that hold a
// word, and `orv` started on an address with its output kept, ended as the
// session ends it (SIGTERM). Each test has a folder of its own, removed in
// the teardown with the program ended.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/tests/uitestkit.h"
#include "shell/tests/window/compiledbasekit.h"

extern char** environ;

namespace programrun {

namespace fs = std::filesystem;
using compiledbase::BinDir;

class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        static int serial = 0;
        m_dir = fs::temp_directory_path() /
                ("programrun_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        ASSERT_NO_FATAL_FAILURE(compiledbase::CompileBase(m_dir));
        ASSERT_NO_FATAL_FAILURE(compiledbase::WriteSampleConfiguration(m_dir));
        m_baseId = compiledbase::BaseIdOf(compiledbase::BaseFolder(m_dir) / "Help.ini");
        ASSERT_FALSE(m_baseId.empty());
    }
    void TearDown() override
    {
        if (m_pid > 0)
            Stop();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    // The query file q.xml asking for the pages holding word, searched at
    // once, its result set in result.xml; hidden "Y" shows no window.
    void WriteQueryFile(const char* word, const char* hidden)
    {
        std::ofstream(m_dir / "q.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<OrvFind VER=\"1.1\"><QUERY SEARCH=\"Y\" HIDDEN=\""
            << hidden << "\"><RESULTSETFILE>" << (m_dir / "result.xml").string()
            << "</RESULTSETFILE><TEXT><INCLUDE>" << word << "</INCLUDE></TEXT></QUERY></OrvFind>\n";
    }
    // The address of the search on that query file.
    std::string QueryFileAddress() const { return "OrvP://" + m_baseId + "/<FindID>::" + (m_dir / "q.xml").string(); }
    // orv started on the configuration with the address (none when empty:
    // the program asks for a base), in a runtime folder of its own
    // (XDG_RUNTIME_DIR), so that no other instance of the same user takes
    // its start over.
    void Start(const std::string& address) { ASSERT_NO_FATAL_FAILURE(Spawn(address, "orv.log", &m_pid)); }
    // A second orv started on address, as a user starts one while the
    // program runs: it hands the address to the running program and ends.
    // Its exit status, or -1 when it did not end within seconds.
    int StartSecond(const std::string& address, int seconds = 30)
    {
        pid_t second = 0;
        Spawn(address, "orv-second.log", &second);
        int status = 0;
        for (int tenth = 0; second > 0 && tenth < seconds * 10; ++tenth) {
            if (::waitpid(second, &status, WNOHANG) == second)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            UiTestRunFor(100);
        }
        if (second > 0) {
            ::kill(second, SIGKILL);
            ::waitpid(second, &status, 0);
        }
        return -1;
    }
    // orv on address (none when empty) with its output in logName.
    void Spawn(const std::string& address, const char* logName, pid_t* pid)
    {
        const std::string program = (BinDir() / "orv").string();
        const std::string start = (m_dir / "OrvStart.ini").string();
        const std::string log = (m_dir / logName).string();
        fs::create_directories(m_dir / "run");
        std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + (m_dir / "run").string()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string(*variable).rfind("XDG_RUNTIME_DIR=", 0) != 0)
                variables.push_back(*variable);
        }
        std::vector<char*> env;
        for (std::string& variable : variables)
            env.push_back(variable.data());
        env.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("-RegIni"),
                                const_cast<char*>(start.c_str())};
        if (!address.empty())
            argv.push_back(const_cast<char*>(address.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(posix_spawn(pid, program.c_str(), &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    bool Running() { return m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == 0; }
    // Waits while the program runs until done() holds, up to seconds.
    template <class Done>
    bool WaitFor(Done done, int seconds)
    {
        for (int tenth = 0; tenth < seconds * 10; ++tenth) {
            if (done())
                return true;
            if (!Running()) {
                m_pid = 0;
                return done();
            }
            UiTestRunFor(100);
        }
        return done();
    }
    // Waits while the program runs until a screenshot satisfies done, up
    // to seconds; the last one is kept as <m_shotPrefix><name>.png.
    template <class Done>
    bool WaitForScreen(const char* name, Done done, int seconds)
    {
        const std::string file = m_shotPrefix + name + ".png";
        for (int shot = 0; shot < seconds * 2; ++shot) {
            const wxImage screen = UiTestShot(file.c_str());
            if (screen.IsOk() && done(screen))
                return true;
            if (!Running())
                return false;
            UiTestRunFor(200);
        }
        return false;
    }
    // Whether the main window's client area (the screen's middle, which
    // the program's main window covers) shows anything but its blank
    // background: the screen is kept as name.
    static bool ClientAreaShowsAWindow(const char* name)
    {
        const wxImage screen = UiTestShot(name);
        if (!screen.IsOk())
            return false;
        const wxRect middle(screen.GetWidth() / 8, screen.GetHeight() / 4, screen.GetWidth() * 3 / 4,
                            screen.GetHeight() / 2);
        const int r = screen.GetRed(middle.x, middle.y), g = screen.GetGreen(middle.x, middle.y),
                  b = screen.GetBlue(middle.x, middle.y);
        return UiTestAnyPixel(screen, middle, [&](int red, int green, int blue) {
            return red != r || green != g || blue != b;
        });
    }
    // Ends the program as the session does (SIGTERM is its Exit); its
    // exit status, or -1 when it had to be killed or ended before. The
    // sanitizer build takes about 5 s to end (each allocation and free
    // records its whole stack) and several times that on a loaded machine:
    // it has a minute before it is killed.
    int Stop()
    {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, SIGTERM);
        for (int tenth = 0; tenth < 600; ++tenth) {
            if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
            }
            UiTestRunFor(100);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &m_status, 0);
        m_pid = 0;
        return -1;
    }
    // What the program wrote to its output.
    std::string Log() const
    {
        std::ifstream in(m_dir / "orv.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static inline bool s_ready = false;
    fs::path m_dir;
    std::string m_baseId;
    pid_t m_pid = 0;
    int m_status = 0;
    // The start of the screenshots' names WaitForScreen keeps.
    std::string m_shotPrefix = "program_";
};

}  // namespace programrun
