// The program itself run on a query file, as an outside caller runs it:
// the base the compiled-base kit compiles at test time from the small test
// pages (without the kit's storage master: the program opens the base
// itself), the program's configuration on it (scripts/sample-config.sh),
// and `orv` started with
// the address "OrvP://{base}/<FindID>::<query file>". A query file whose
// SEARCH and HIDDEN are "Y" has the search run at once and its result-set
// file written with the documents found, and the program shows no search
// window; the same address without a query file shows the search window.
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
#include <utility>
#include <vector>

#include <wx/image.h>

#include "classlib/services/sfcxml.h"
#include "platform/ui/tests/uitestkit.h"
#include "shell/tests/window/compiledbasekit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using compiledbase::BinDir;

// The base id the compiler wrote into the base's ini ("DBID = {...}").
std::string BaseId(const fs::path& ini)
{
    std::ifstream in(ini, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("DBID = ", 0) == 0) {
            line.erase(0, 7);
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            return line;
        }
    }
    return "";
}

// Each RESULT of a result-set file as (its "path", its first COLUMN's
// text), sorted; with the "url" of each in urls.
std::vector<std::pair<std::string, std::string>> ReadResults(const fs::path& file, std::vector<std::string>* urls)
{
    std::vector<std::pair<std::string, std::string>> results;
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlLoadFromFile(&document, file.string().c_str())) || document == nullptr)
        return results;
    IXMLDOMElement* root = nullptr;
    document->get_documentElement(&root);
    IXMLDOMNode* result = nullptr;
    if (root != nullptr)
        root->get_firstChild(&result);
    while (result != nullptr) {
        CString path, url, title;
        SfcXmlGetNodeAttr(result, "path", &path);
        SfcXmlGetNodeAttr(result, "url", &url);
        IXMLDOMNode* column = nullptr;
        if (SUCCEEDED(SfcXmlFindNode(result, "COLUMN", &column)) && column != nullptr) {
            SfcXmlGetNodeText(column, &title);
            column->Release();
        }
        results.emplace_back(path.GetString(), title.GetString());
        urls->push_back(url.GetString());
        IXMLDOMNode* next = nullptr;
        result->get_nextSibling(&next);
        result->Release();
        result = next;
    }
    if (root != nullptr)
        root->Release();
    document->Release();
    std::sort(results.begin(), results.end());
    return results;
}

class QueryFileRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        static int serial = 0;
        m_dir = fs::temp_directory_path() /
                ("queryfilerun_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        ASSERT_NO_FATAL_FAILURE(compiledbase::CompileBase(m_dir));
        ASSERT_NO_FATAL_FAILURE(compiledbase::WriteSampleConfiguration(m_dir));
        m_baseId = BaseId(m_dir / "Help" / "Help.ini");
        ASSERT_FALSE(m_baseId.empty());
    }
    void TearDown() override
    {
        if (m_pid > 0)
            Stop();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    // The query file q.xml asking for the pages holding word, its result
    // set in result.xml.
    void WriteQueryFile(const char* word, const char* hidden)
    {
        std::ofstream(m_dir / "q.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<OrvFind VER=\"1.1\"><QUERY SEARCH=\"Y\" HIDDEN=\""
            << hidden << "\"><RESULTSETFILE>" << (m_dir / "result.xml").string()
            << "</RESULTSETFILE><TEXT><INCLUDE>" << word << "</INCLUDE></TEXT></QUERY></OrvFind>\n";
    }
    // orv started on the configuration with the address.
    void Start(const std::string& address)
    {
        const std::string program = (BinDir() / "orv").string();
        const std::string start = (m_dir / "OrvStart.ini").string();
        const std::string log = (m_dir / "orv.log").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("-RegIni"),
                                const_cast<char*>(start.c_str()), const_cast<char*>(address.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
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
    // Ends the program as the session does (SIGTERM is its Exit); its
    // exit status, or -1 when it had to be killed or ended before.
    int Stop()
    {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, SIGTERM);
        for (int tenth = 0; tenth < 300; ++tenth) {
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
    std::string Log() const
    {
        std::ifstream in(m_dir / "orv.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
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

    static inline bool s_ready = false;
    fs::path m_dir;
    std::string m_baseId;
    pid_t m_pid = 0;
    int m_status = 0;
};

TEST_F(QueryFileRunTest, AHiddenAutomaticSearchWritesTheResultSetAndShowsNoWindow)
{
    WriteQueryFile("руководство", "Y");
    Start("OrvP://" + m_baseId + "/<FindID>::" + (m_dir / "q.xml").string());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60))
        << "no result-set file; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    UiTestRunFor(1000);
    EXPECT_TRUE(Running()) << Log();
    EXPECT_FALSE(ClientAreaShowsAWindow("queryfile_run_hidden.png")) << "a window is shown";

    // The word stands in the book's first page and in the guide's manual,
    // which both top folders hold.
    std::vector<std::string> urls;
    const std::vector<std::pair<std::string, std::string>> expected{
        {"guide/manual.html", "Руководство пользователя"},
        {"htmlbase/guide/manual.html", "Руководство пользователя"},
        {"htmlbase/index.html", "Книга о море"}};
    EXPECT_EQ(ReadResults(m_dir / "result.xml", &urls), expected);
    std::string upperId = m_baseId;
    std::transform(upperId.begin(), upperId.end(), upperId.begin(), ::toupper);
    for (const std::string& url : urls)
        EXPECT_EQ(url.rfind("orvp://" + upperId + "::|0x", 0), 0u) << url;
    EXPECT_EQ(Stop(), 0) << Log();
}

TEST_F(QueryFileRunTest, NothingFoundWritesAnEmptyResultSet)
{
    WriteQueryFile("zzzнетслова", "Y");
    Start("OrvP://" + m_baseId + "/<FindID>::" + (m_dir / "q.xml").string());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60)) << Log();
    EXPECT_EQ(fs::file_size(m_dir / "result.xml"), 0u);
    // No message, no window reopened.
    UiTestRunFor(1000);
    EXPECT_TRUE(Running()) << Log();
    EXPECT_FALSE(ClientAreaShowsAWindow("queryfile_run_nothing.png")) << "a window is shown";
    EXPECT_EQ(Stop(), 0) << Log();
}

// Without a query file the same window kind is the search window, shown:
// what the hidden search above does not show.
TEST_F(QueryFileRunTest, WithoutAQueryFileTheSearchWindowIsShown)
{
    Start("OrvP://" + m_baseId + "/<FindID>");
    EXPECT_TRUE(WaitFor([] { return ClientAreaShowsAWindow("queryfile_run_window.png"); }, 30)) << Log();
    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
