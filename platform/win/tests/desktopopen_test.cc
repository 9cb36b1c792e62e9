// The desktop opener: xdg-open (a stand-in on PATH that records its
// arguments and ends with a chosen status) answers in the shell's terms, an
// opener that stays in the foreground counts as done, and the policy keeps
// executable files and desktop entries from every opener, whatever names
// them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/desktopopen.h"

namespace {

namespace fs = std::filesystem;

std::string ReadHostFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of its statement, before the permissions change, so a
// file can be given a mode without write access and still have its text. The default mode has no
// execute bit.
void WriteHostFile(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

// Every target handed over, in order.
class ClRecordingOpener : public ClDesktopOpener {
public:
    int Open(const std::string& target) override
    {
        m_targets.push_back(target);
        // Reports success each time, so a refusal seen by a test must come from the policy in
        // front of the opener.
        return kWinDesktopOpened;
    }
    std::vector<std::string> m_targets;
};

class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("desktopopen_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "bin");
        // PATH is replaced, not extended, so an xdg-open installed on the host cannot be found.
        // Scripts therefore name programs outside the shell by full path, as in /bin/sleep.
        const char* path = std::getenv("PATH");
        m_savedPath = path != nullptr ? path : "";
        ::setenv("PATH", (m_dir / "bin").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", m_savedPath.c_str(), 1);
        fs::remove_all(m_dir);
    }
    // A stand-in xdg-open that records its arguments, one a line, then runs tail.
    void StandIn(const std::string& tail)
    {
        // The quoted "$@" prints one line per argument, so a target split at its space would show
        // as two lines. The args file is rewritten on each run.
        WriteHostFile(m_dir / "bin" / "xdg-open",
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (m_dir / "args").string() + "'\n" + tail + "\n",
                  fs::perms::owner_all);
    }

    fs::path m_dir;
    std::string m_savedPath;
};

TEST_F(DesktopOpenTest, XdgOpenStatusesBecomeTheShellsAnswers)
{
    struct Case {
        int status;
        int answer;
    };
    // Status 1, the general failure, gets the same answer as 4.
    const Case cases[] = {
        {0, kWinDesktopOpened}, {2, SE_ERR_FNF}, {3, SE_ERR_NOASSOC}, {4, SE_ERR_ACCESSDENIED}, {1, SE_ERR_ACCESSDENIED},
    };
    ClXdgOpener opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        StandIn("exit " + std::to_string(c.status));
        // The u8 prefix fixes the bytes as UTF-8 whatever charset narrow literals use; the cast is
        // needed where such literals have type char8_t.
        EXPECT_EQ(opener.Open(reinterpret_cast<const char*>(u8"/tmp/Привет x.xyz")), c.answer);
        EXPECT_EQ(ReadHostFile(m_dir / "args"), reinterpret_cast<const char*>(u8"/tmp/Привет x.xyz\n"))
            << "one argument, in UTF-8, no shell in between";
    }
}

TEST_F(DesktopOpenTest, WithoutXdgOpenNoApplicationIsAvailable)
{
    // Nothing has been put in the bin folder yet, so the search along PATH comes up empty.
    ClXdgOpener opener;
    EXPECT_EQ(opener.Open("http://example.org/"), SE_ERR_NOASSOC);
    // Not executable: not an opener either.
    WriteHostFile(m_dir / "bin" / "xdg-open", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(opener.Open("http://example.org/"), SE_ERR_NOASSOC);
}

TEST_F(DesktopOpenTest, AnOpenerThatStaysInTheForegroundCountsAsDone)
{
    // With exec the shell becomes the sleep itself, leaving a single process that runs for three
    // seconds.
    StandIn("exec /bin/sleep 3");
    ClXdgOpener opener(100);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(opener.Open("mailto:a@b"), kWinDesktopOpened);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(DesktopOpenTest, ExecutablesAndDesktopEntriesAreNeverHandedOver)
{
    WriteHostFile(m_dir / "tool", "#!/bin/sh\n", fs::perms::owner_all);
    // This one is caught by its execute bit despite the .txt name, while run.desktop has no such
    // bit and is caught by its name.
    WriteHostFile(m_dir / "tool.txt", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_exec);
    WriteHostFile(m_dir / "run.desktop", "[Desktop Entry]\n");
    WriteHostFile(m_dir / "page.txt", "text");
    WriteHostFile(m_dir / "Привет.txt", "text");
    // The links have harmless names, so refusing them takes following them to what they point at.
    fs::create_symlink(m_dir / "tool", m_dir / "link.txt");
    fs::create_symlink(m_dir / "run.desktop", m_dir / "entry.txt");
    const std::string dir = m_dir.string();
    struct Case {
        std::string target;
        bool refused;
    };
    // The file URLs must be reduced to a path before the check: %6F is 'o', so t%6Fol is tool, and
    // "?x#y" is cut off. The scheme is matched without regard to case. The http target has the
    // same path but names no local file.
    const Case cases[] = {
        {dir + "/tool", true},
        {dir + "/tool.txt", true},
        {dir + "/run.desktop", true},
        {dir + "/RUN.DESKTOP", true},  // a name that does not exist yet
        {dir + "/link.txt", true},
        {dir + "/entry.txt", true},
        {"file://" + dir + "/tool", true},
        {"FILE://localhost" + dir + "/t%6Fol", true},
        {"file:" + dir + "/tool?x#y", true},
        {dir + "/page.txt", false},
        {"file://" + dir + "/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82.txt", false},
        {dir, false},  // a folder opens in the file manager
        {"http://example.org" + dir + "/tool", false},
        {"mailto:x@y", false},
    };
    ClRecordingOpener recording;
    // SetCurrent hands back the opener it replaces. That one is put back at the end because the
    // recording opener lives on this test's stack.
    ClDesktopOpener* previous = ClDesktopOpener::SetCurrent(&recording);
    std::vector<std::string> handed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(WinDesktopRefuses(c.target), c.refused);
        EXPECT_EQ(WinOpenWithDesktop(c.target), c.refused ? SE_ERR_ACCESSDENIED : kWinDesktopOpened);
        if (!c.refused)
            handed.push_back(c.target);
    }
    // Compares the whole list in order, so a refused target that still reached the opener would
    // show as an extra entry.
    EXPECT_EQ(recording.m_targets, handed);
    EXPECT_EQ(ClDesktopOpener::SetCurrent(previous), &recording);
}

}  // namespace
