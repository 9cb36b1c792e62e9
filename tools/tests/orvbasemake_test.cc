// The command orvbasemake: its progress lines on stdout (ranges,
// positions, texts, log lines with their levels, all in Windows-1251),
// its exit statuses for a compiled and verified base, bad arguments, and
// a stop by SIGTERM that removes the fresh folder; its help.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recdb/tests/containerkit.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {

// A running orvbasemake with its stdout on a pipe.
class ClChild {
public:
    explicit ClChild(const std::vector<std::string>& args)
    {
        // The program is looked for beside the running test binary, so both must be built into the
        // same folder, whatever the current directory is.
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvbasemake";
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // The pipe becomes the child's stdout; after that both original ends are closed, so
            // that stdout is the one write end the program holds.
            dup2(ends[1], 1);
            close(ends[0]);
            close(ends[1]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit keeps the forked copy from running on into the
            // tests, and 127 differs from every status they expect.
            _exit(127);
        }
        // The parent must give up its write end, or reading would never reach the end of the file
        // after the child exits.
        close(ends[1]);
        m_out = fdopen(ends[0], "r");
    }
    ~ClChild()
    {
        // The pipe is closed before the wait: a child blocked on a full pipe then gets a write
        // error instead of hanging the test.
        if (m_out)
            std::fclose(m_out);
        if (m_pid > 0)
            Wait();
    }
    // The next line without its LF; false at the end.
    bool Line(std::string* line)
    {
        line->clear();
        for (int c; m_out && (c = std::fgetc(m_out)) != EOF;) {
            if (c == '\n')
                return true;
            *line += static_cast<char>(c);
        }
        // A last line without LF still counts when it has characters; an empty line inside the
        // output returned true above.
        return !line->empty();
    }
    // Must come before Wait, which sets m_pid to 0: kill with pid 0 signals the whole process
    // group, the test included.
    void Stop() { kill(m_pid, SIGTERM); }
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        // Zero tells the destructor that the child is already reaped. A child ended by a signal
        // gives -1.
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = 0;
    FILE* m_out = nullptr;
};

TEST(OrvBaseMake, ProgressLinesAndACheckedBase)
{
    containertest::TempFolder folder;
    ClChild child({"--progress", "--verify", "10", folder.Path() + "base", "Fixture=" + htmlbasetest::FixtureFolder()});
    std::vector<std::string> lines;
    for (std::string line; child.Line(&line);)
        lines.push_back(line);
    // The output is read to its end first, since a child with a full pipe would never exit.
    EXPECT_EQ(child.Wait(), 0);
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("R 0 5"));
    EXPECT_TRUE(has("P 5"));
    EXPECT_TRUE(has("T Страницы"));
    int warnings = 0;
    for (const std::string& line : lines) {
        ASSERT_GE(line.size(), 2u) << line;
        EXPECT_NE(std::string("RPTL").find(line[0]), std::string::npos) << line;
        EXPECT_EQ(line[1], ' ') << line;
        EXPECT_EQ(line.find('\r'), std::string::npos);
        warnings += line.rfind("L 1 ", 0) == 0;
        EXPECT_NE(line.rfind("L 2 ", 0), 0u) << line;
    }
    EXPECT_EQ(warnings, 2) << "the malformed page and the loop";
    EXPECT_TRUE(fs::exists(folder.Path() + "base/base.ini"));
}

TEST(OrvBaseMake, BadArgumentsExitWithTwo)
{
    // In turn: no arguments, a target without roots, a count that is no number, an unknown option,
    // and a root without "=".
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"/tmp/x"}, {"--verify", "x", "/tmp/x", "A=/tmp"}, {"--bad", "/tmp/x", "A=/tmp"}, {"/tmp/x", "notaroot"}}) {
        ClChild child(args);
        EXPECT_EQ(child.Wait(), 2) << testing::PrintToString(args);
    }
}

// The help names both synonym formats and what each takes.
TEST(OrvBaseMake, HelpDescribesTheSynonymFormats)
{
    ClChild child({"--help"});
    std::string text;
    for (std::string line; child.Line(&line);)
        text += line + "\n";
    EXPECT_EQ(child.Wait(), 0);
    for (const char* part : {"usage: orvbasemake", "--thesaurus FILE", "\"word: synonym, synonym, ...\"",
                             "mythes format", "every sense of a head word is taken"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(OrvBaseMake, SigtermStopsBetweenPagesAndRemovesTheFreshFolder)
{
    containertest::TempFolder folder;
    const std::string pages = folder.Path() + "pages";
    fs::create_directories(pages);
    // So many pages leave plenty of work after the first ones, giving the signal time to arrive
    // before the compilation ends.
    for (int i = 0; i < 3000; ++i)
        std::ofstream(pages + "/p" + std::to_string(i) + ".html") << "<html><body><p>word" << i << "</p></body></html>";
    ClChild child({"--progress", folder.Path() + "base", "Pages=" + pages});
    for (std::string line; child.Line(&line);) {
        if (line == "P 1")
            break;
    }
    child.Stop();
    // Reads the rest so that the child cannot block on the pipe while it stops and removes its
    // folder.
    for (std::string line; child.Line(&line);) {
    }
    EXPECT_EQ(child.Wait(), 3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"pages"});
}

}  // namespace
