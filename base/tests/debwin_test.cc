// The debug window's behaviour without a window: the line cap and the count
// it settles at, the log file with its markers, "pelvrin.ini", the desktop
// lock that keeps a second window (and a second process's lines) away, the
// model driven through a recording view (menu commands, icon, time lines,
// clean-up), lines from several threads, and the exported functions on the
// process's own window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/comhelp.h"
#include "base/debwin.h"
#include "base/debwinmodel.h"
#include "base/debwinview.h"
#include "base/tracehook.h"

namespace {

// mkdtemp makes the folder with access for its owner alone, which the lock needs: it refuses
// folders that others may enter.
std::string MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "debwinXXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// A missing file reads as "", the same as an empty one. Binary mode keeps the line ends as
// written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the code under test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A view that records what the model asks of it.
struct RecordingView : IDebWndView {
    // A made-up, non-null handle; nothing in these tests may use it as a real window.
    HWND Handle() const override { return reinterpret_cast<HWND>(0x1234); }
    void LinesChanged(bool repaintNow) override { ++m_changes; }
    void SetLogMark(bool on) override { m_logMark = on; }
    void EnableLogCommands(bool enabled) override { m_logCommands = enabled; }
    void SetShowState(int state) override { m_showState = state; }
    void DestroyView() override { m_destroyed = true; }
    int m_changes = 0;
    bool m_logMark = false;
    bool m_logCommands = false;
    // -1 is none of the states the tests expect (0, 1 and 2), so it marks that no state was set.
    int m_showState = -1;
    bool m_destroyed = false;
};

// One static view serves all windows. The model gets its address but must not free it.
RecordingView g_view;
int g_viewsMade = 0;

IDebWndView* MakeRecordingView(HWND, ClDebWindow*)
{
    ++g_viewsMade;
    // Clears what an earlier window recorded while keeping the address, so checks through g_view
    // see the newest window alone.
    g_view = RecordingView();
    return &g_view;
}

std::vector<std::string> g_icons;

BOOL RecordAddIcon(HWND window, UINT id, const char* icon, const char* tip, UINT message)
{
    // One line of text per call, in the order id, icon, tip, message, so that a test can compare
    // the whole call at once.
    g_icons.push_back("add " + std::to_string(id) + " " + icon + " " + tip + " " + std::to_string(message));
    return TRUE;
}

BOOL RecordDeleteIcon(HWND window, UINT id)
{
    g_icons.push_back("delete " + std::to_string(id));
    return TRUE;
}

// Each test gets its own settings and lock folders and a recording window layer.
class DebWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = MakeTempFolder();
        m_log = m_folder + "/deb.log";
        g_viewsMade = 0;
        g_icons.clear();
        // The factory is process-wide; the one replaced is kept for TearDown to put back.
        m_previous = SrvSetDebWndFactory(&MakeRecordingView);
        const SrvShellHooks hooks = {nullptr, &RecordAddIcon, &RecordDeleteIcon};
        SrvSetShellHooks(&hooks);
    }
    void TearDown() override
    {
        SrvSetDebWndFactory(m_previous);
        SrvSetShellHooks(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // Writes the settings with a DebugWindow=0 in another section ahead of [Debug], so a reader
    // that ignores sections would take the wrong value and open no window.
    void Settings(const std::string& debugSection)
    {
        WriteFile(m_folder + "/pelvrin.ini", "[Other]\nDebugWindow=0\n[Debug]\n" + debugSection);
    }

    std::string m_folder;
    std::string m_log;
    SRV_DEBWND_FACTORY m_previous = nullptr;
};

}  // namespace

TEST(DebLineList, SettlesOneLineAboveTheCap)
{
    // The cut happens before an add, only above 10,000 lines: line 1 is
    // still there after 10,001 adds and goes with the 10,002nd.
    ClDebLineList lines;
    for (int i = 1; i <= 10001; ++i)
        lines.Add(std::to_string(i).c_str());
    EXPECT_EQ(lines.Count(), 10001u);
    EXPECT_EQ(lines.Line(0), "1");
    lines.Add("10002");
    EXPECT_EQ(lines.Count(), 10001u);
    EXPECT_EQ(lines.Line(0), "2");
    EXPECT_EQ(lines.Line(10000), "10002");
    EXPECT_EQ(lines.Dropped(), 1u);
}

TEST(DebLineList, RepaintsAtOnceFromLine9999On)
{
    // The result of Add tells the caller whether to repaint at once, and it depends on the number
    // of lines before the add.
    ClDebLineList lines;
    for (int i = 0; i < 9998; ++i)
        EXPECT_FALSE(lines.Add("x"));
    EXPECT_FALSE(lines.Add("9,999th"));  // 9,998 lines before the add
    EXPECT_TRUE(lines.Add("10,000th"));  // 9,999 lines before the add
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    // The count started again at zero, so no immediate repaint is asked for. A null text is stored
    // as an empty line.
    EXPECT_FALSE(lines.Add(nullptr));
    EXPECT_EQ(lines.Line(0), "");
}

TEST(DebLog, MarkersEnterTheFileOnceAndTheListNeverTheLog)
{
    const std::string folder = MakeTempFolder();
    ClDebLineList lines;
    ClDebLog log;
    log.SetPath(folder + "/sub/deb.log");  // a folder that does not exist: the file cannot open
    // Logging counts as on even though the file cannot be opened; only the markers are held back.
    log.Toggle(&lines);
    EXPECT_TRUE(log.IsOn());
    EXPECT_EQ(lines.Count(), 0u) << "no marker without a file";
    // Turns logging off directly; a Toggle is what would write a stop marker.
    log.SetOn(false);

    log.SetPath(folder + "/deb.log");
    EXPECT_FALSE(log.LogLine("before")) << "logging is off";
    log.Toggle(&lines);
    EXPECT_TRUE(log.LogLine("one"));
    log.Toggle(&lines);
    EXPECT_FALSE(log.LogLine("after"));
    // Neither "before" nor "after" is in the file, since both came while logging was off. The
    // file's markers are worded differently from those in the list.
    EXPECT_EQ(ReadFile(folder + "/deb.log"), "\n\nLog Start\n\none\n\nLog Stop\n\n");
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_EQ(lines.Line(0), "<==Log Start==>");
    EXPECT_EQ(lines.Line(1), "<==Log Stop==>");

    lines.Add("third");
    // Save replaces the file's content with the list, one line each, so the earlier log text is
    // gone. Empty then leaves no content at all.
    EXPECT_TRUE(log.Save(lines));
    EXPECT_EQ(ReadFile(folder + "/deb.log"), "<==Log Start==>\n<==Log Stop==>\nthird\n");
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(ReadFile(folder + "/deb.log"), "");
    std::filesystem::remove_all(folder);
}

TEST(DebSettings, DefaultsReadsAndRewritesInPlace)
{
    const std::string folder = MakeTempFolder();
    // The folder does not exist, so every read has to fall back to its default.
    ClDebSettings settings(folder + "/new");
    EXPECT_EQ(settings.DebugWindow(), 0);
    EXPECT_EQ(settings.LogFile(), "");
    EXPECT_EQ(settings.ShowState(), 0);
    const DebWndPos pos = settings.WindowPos();
    EXPECT_EQ(pos.m_left, 450u);
    EXPECT_EQ(pos.m_top, 300u);
    EXPECT_EQ(pos.m_width, 320u);
    EXPECT_EQ(pos.m_height, 180u);

    // Written into a folder that did not exist, section made.
    EXPECT_TRUE(settings.WriteString("DebWndSW", "2"));
    EXPECT_EQ(settings.ShowState(), 2);
    EXPECT_EQ(ReadFile(settings.FilePath()), "[Debug]\nDebWndSW=2\n");

    ClDebSettings kept(folder);
    // Covers a lower-case section name, blanks round key and value, a position with two of its
    // four numbers, and a key that exists only in the next section.
    WriteFile(kept.FilePath(), "; note\n[debug]\n debugwindow = 2 \nDebWndPos=10 20\n\n[Next]\nDebLogFile=x\n");
    EXPECT_EQ(kept.DebugWindow(), 2) << "names ignore case and blanks";
    EXPECT_EQ(kept.LogFile(), "") << "a key of another section";
    // The fields that are there are used, 10 and 20, and the missing width falls back to 320.
    EXPECT_EQ(kept.WindowPos().m_top, 20u);
    EXPECT_EQ(kept.WindowPos().m_width, 320u) << "a missing field keeps its default";
    EXPECT_TRUE(kept.WriteWindowPos({1, 2, 3, 4}));
    EXPECT_TRUE(kept.WriteString("DebLogFile", "C:\\log.txt"));
    // Only the lines concerned change. The comment and the oddly spaced line stay byte for byte,
    // the position is replaced where it stood, and the new DebLogFile goes behind the last entry
    // of [debug], before the blank line, leaving the one in [Next] alone.
    EXPECT_EQ(ReadFile(kept.FilePath()),
              "; note\n[debug]\n debugwindow = 2 \nDebWndPos=1 2 3 4\nDebLogFile=C:\\log.txt\n\n[Next]\nDebLogFile=x\n");

    // A settings "file" that cannot be read (here a folder) is not replaced.
    ClDebSettings unreadable(folder + "/locked");
    std::filesystem::create_directories(unreadable.FilePath());
    EXPECT_EQ(unreadable.DebugWindow(), 0);
    // Writing means reading the old settings first; when that fails, the write is refused so that
    // nothing unread is lost.
    EXPECT_FALSE(unreadable.WriteString("DebWndSW", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(unreadable.FilePath()));
    std::filesystem::remove_all(folder);
}

TEST(DebWndLock, OneHolderPerDesktopEvenAcrossProcesses)
{
    const std::string folder = MakeTempFolder();
    ClDebWndLock first(folder);
    ASSERT_TRUE(first.Acquire());
    // The same process is refused as well, so the lock has to conflict between two opens in one
    // process, which fcntl record locks would not do.
    ClDebWndLock second(folder);
    EXPECT_FALSE(second.Acquire());

    const pid_t child = ::fork();
    // The child reports by exit code, 0 meaning that it was refused. It leaves by _exit so that it
    // runs neither the test program's clean-up nor the destructors of the locks it inherited.
    if (child == 0) {
        ClDebWndLock other(folder);
        ::_exit(other.Acquire() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit code means something only if the child was not
    // killed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";

    first.Release();
    // The same object that was refused before can try again once the holder has let go.
    EXPECT_TRUE(second.Acquire());
    std::filesystem::remove_all(folder);
}

// The lock lives where only this user's processes reach: the private
// runtime folder, or a folder of the caller's that is checked the same way;
// a planted link or a folder others can enter is refused, never used.
TEST(DebWndLock, OnlyInAPrivateFolderAndNeverThroughALink)
{
    const std::string folder = MakeTempFolder();
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const char* savedTemp = std::getenv("TMPDIR");
    // Copied at once, because the pointers from getenv may become invalid when setenv changes the
    // variables.
    const std::string runtime = savedRuntime != nullptr ? savedRuntime : "";
    const std::string temp = savedTemp != nullptr ? savedTemp : "";

    // $XDG_RUNTIME_DIR: its folder of the program's.
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    {
        ClDebWndLock lock;
        ASSERT_TRUE(lock.Acquire());
        // rfind with start position 0 matches at the very beginning only, so it tests for a
        // prefix.
        EXPECT_EQ(lock.FilePath().rfind(folder + "/orv/orv-debwin-", 0), 0u) << lock.FilePath();
    }
    // Without it, a folder of this user's in the temporary folder; one that
    // others may enter is refused and nothing is made in it.
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", folder.c_str(), 1);
    // The user id in the name keeps the folders of different users apart in a shared temporary
    // folder.
    const std::string own = folder + "/orv-" + std::to_string(::geteuid());
    {
        ClDebWndLock lock;
        ASSERT_TRUE(lock.Acquire());
        EXPECT_EQ(lock.FilePath().rfind(own + "/", 0), 0u) << lock.FilePath();
        // Read, write and enter for the owner and nothing for others.
        EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
    }
    std::filesystem::remove_all(own);
    std::filesystem::create_directory(own);
    // Set in a separate step, because the process's umask would take bits away from a folder as it
    // is created.
    std::filesystem::permissions(own, std::filesystem::perms::all);
    {
        ClDebWndLock lock;
        EXPECT_FALSE(lock.Acquire());
        // The refusal has to come before the lock file is made, not after.
        EXPECT_TRUE(std::filesystem::is_empty(own));
    }
    // An empty copy means that the variable was not set or was empty, and it is then removed.
    runtime.empty() ? ::unsetenv("XDG_RUNTIME_DIR") : ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    temp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", temp.c_str(), 1);

    // A link in the lock file's place is not followed: its target is not made.
    const std::string linked = folder + "/linked";
    std::filesystem::create_directory(linked, folder);
    // Makes the folder itself acceptable, so that the refusal below can only be due to the link.
    std::filesystem::permissions(linked, std::filesystem::perms::owner_all);
    {
        // The name of the lock file is learned from a first lock on the same folder. The file is
        // then released and deleted, since a link cannot be made over an existing name.
        ClDebWndLock probe(linked);
        ASSERT_TRUE(probe.Acquire());
        const std::string file = probe.FilePath();
        probe.Release();
        std::filesystem::remove(file);
        std::filesystem::create_symlink(folder + "/target", file);
    }
    ClDebWndLock lock(linked);
    EXPECT_FALSE(lock.Acquire());
    // The link points at nothing, so opening it for creation and following it would have made the
    // target.
    EXPECT_FALSE(std::filesystem::exists(folder + "/target"));
    std::filesystem::remove_all(folder);
}

TEST_F(DebWindowTest, NoWindowWhenTheSettingsSayNone)
{
    // A missing key and an explicit 0 mean the same: no window, and every later call on the object
    // answers 0.
    for (const char* section : {"", "DebugWindow=0\n"}) {
        Settings(section);
        ClDebWindow window(m_folder, m_folder);
        EXPECT_EQ(window.Init(nullptr), 0);
        EXPECT_EQ(window.AddLine("lost"), 0);
        EXPECT_EQ(window.AddTimeLine(0, 1), 0);
        EXPECT_EQ(window.Destroy(), 0);
    }
    // Neither a view nor an icon may have been made on the way to the refusal.
    EXPECT_EQ(g_viewsMade, 0);
    EXPECT_TRUE(g_icons.empty());
}

TEST_F(DebWindowTest, SecondWindowOnTheDesktopMakesNoneAndWritesNoLines)
{
    Settings("DebugWindow=1\n");
    ClDebWindow first(m_folder, m_folder);
    ASSERT_EQ(first.Init(nullptr), 1);
    ClDebWindow second(m_folder, m_folder);
    // Init fails because the first window holds the desktop lock, so this object stays without a
    // view and its lines go nowhere.
    EXPECT_EQ(second.Init(nullptr), 0);
    EXPECT_EQ(second.AddLine("from the second"), 0);
    EXPECT_EQ(second.Destroy(), 0) << "never touches the first one's window";
    EXPECT_FALSE(g_view.m_destroyed);
    EXPECT_EQ(g_viewsMade, 1);
    // Refused even for the object that holds the lock itself; a window has to be destroyed before
    // another Init.
    EXPECT_EQ(first.Init(nullptr), 0) << "one window per process too";
    EXPECT_EQ(first.Destroy(), 1);
    EXPECT_EQ(second.Init(nullptr), 1) << "the lock went with the window";
    second.Destroy();
}

TEST_F(DebWindowTest, StartsLoggingIntoAnEmptiedFileWithValueTwo)
{
    WriteFile(m_log, "old text\n");
    // Value 2 turns logging on at start; the file name and the show state are passed on from the
    // same section.
    Settings("DebugWindow=2\nDebLogFile=" + m_log + "\nDebWndSW=2\n");
    ClDebWindow window(m_folder, m_folder);
    ASSERT_EQ(window.Init(nullptr), 1);
    EXPECT_TRUE(window.LogOn());
    EXPECT_TRUE(g_view.m_logMark);
    EXPECT_TRUE(g_view.m_logCommands);
    EXPECT_EQ(g_view.m_showState, 2);
    ASSERT_EQ(g_icons.size(), 1u);
    // The order of the parts is that of RecordAddIcon.
    EXPECT_EQ(g_icons[0], "add 10 #28675 Отладочное окно 1045");

    EXPECT_EQ(window.AddLine("traced"), 1);
    // The menu command toggles, so here it stops the log, and the view's mark follows.
    window.OnCommand(kDebCmdLog);
    EXPECT_FALSE(g_view.m_logMark);
    // "old text" is gone: the file was emptied before the start marker was written.
    EXPECT_EQ(ReadFile(m_log), "\n\nLog Start\n\ntraced\n\nLog Stop\n\n");
    // The two markers and the traced line.
    EXPECT_EQ(window.LineCount(), 3u);
    EXPECT_EQ(window.LineAt(0), "<==Log Start==>");

    window.OnCommand(kDebCmdSave);
    // Saving swaps the log text for the list's lines, with the markers in their list form.
    EXPECT_EQ(ReadFile(m_log), "<==Log Start==>\ntraced\n<==Log Stop==>\n");
    window.OnCommand(kDebCmdClear);
    EXPECT_EQ(window.LineCount(), 0u);

    EXPECT_EQ(window.Destroy(), 1);
    EXPECT_TRUE(g_view.m_destroyed);
    // Closing the window also takes its icon away, by the id used for adding it.
    EXPECT_EQ(g_icons.back(), "delete 10");
    EXPECT_FALSE(window.IsPresent());
}

TEST_F(DebWindowTest, ValueOneKeepsTheLogAndAnEmptyPathIsWrittenBack)
{
    WriteFile(m_log, "old text\n");
    Settings("DebugWindow=1\nDebLogFile=" + m_log + "\n");
    {
        // In a block of its own, so this window and its lock are gone before the second one is
        // opened.
        ClDebWindow window(m_folder, m_folder);
        ASSERT_EQ(window.Init(nullptr), 1);
        EXPECT_FALSE(window.LogOn());
        window.AddLine("not logged");
        window.Destroy();
    }
    // With value 1 the file is neither emptied nor written, although a path is set.
    EXPECT_EQ(ReadFile(m_log), "old text\n");

    Settings("DebugWindow=3\n");
    ClDebWindow window(m_folder, m_folder);
    ASSERT_EQ(window.Init(nullptr), 1);
    // Without a path there is nothing to log to, so the view's log commands are off, whatever the
    // value of DebugWindow.
    EXPECT_FALSE(g_view.m_logCommands);
    EXPECT_FALSE(window.LogOn());
    // The missing key is written back without a value at the end of [Debug], where a user can fill
    // it in.
    EXPECT_EQ(ReadFile(m_folder + "/pelvrin.ini"), "[Other]\nDebugWindow=0\n[Debug]\nDebugWindow=3\nDebLogFile=\n");
    window.Destroy();
}

TEST_F(DebWindowTest, HideIconMoveAndReInit)
{
    Settings("DebugWindow=2\nDebLogFile=" + m_log + "\n");
    ClDebWindow window(m_folder, m_folder);
    ASSERT_EQ(window.Init(nullptr), 1);
    // Hiding changes the view and stores the state, so that it lasts beyond this window.
    window.OnCommand(kDebCmdHide);
    EXPECT_EQ(g_view.m_showState, 1);
    EXPECT_EQ(window.Settings().ShowState(), 1);

    // Neither message may bring the window back: the first has a foreign id, the second the right
    // id but another button.
    window.OnIconMessage(11, 0x0201);  // another icon
    window.OnIconMessage(kDebIconId, 0x0204);  // the right button
    EXPECT_EQ(g_view.m_showState, 1);
    // Own icon and accepted message together show the window again and store state 0.
    window.OnIconMessage(kDebIconId, 0x0201);
    EXPECT_EQ(g_view.m_showState, 0);
    EXPECT_EQ(window.Settings().ShowState(), 0);

    window.OnMoved({5, 6, 7, 8}, true);
    // The position is still the default, so the call with true stored nothing.
    EXPECT_EQ(window.Settings().WindowPos().m_left, 450u) << "not while maximised or minimised";
    window.OnMoved({5, 6, 7, 8}, false);
    EXPECT_EQ(window.Settings().WindowPos().m_height, 8u);

    // A taskbar that starts anew has lost its icons, so the same one is added again.
    window.OnTaskbarCreated();
    EXPECT_EQ(g_icons.back(), "add 10 #28675 Отладочное окно 1045");

    window.AddLine("a line");
    // ReInit leaves both the list and the log file empty, without the start marker that Init
    // writes for this setting.
    EXPECT_EQ(window.ReInit(nullptr), 1);
    EXPECT_EQ(window.LineCount(), 0u);
    EXPECT_EQ(ReadFile(m_log), "");
    // The model compares the pointer with its current view, so a late call from another view does
    // not close the window.
    RecordingView stranger;
    window.OnViewGone(&stranger);  // an earlier view going late
    EXPECT_TRUE(window.IsPresent());
    window.OnViewGone(&g_view);  // closed by the user
    EXPECT_FALSE(window.IsPresent());
    // The view reported its own end, so the model must only forget it; asking it to destroy itself
    // would end it twice.
    EXPECT_FALSE(g_view.m_destroyed) << "the view destroys itself";
    EXPECT_EQ(window.Destroy(), 0);
}

TEST_F(DebWindowTest, TimeLinesInMillisecondsAndSeconds)
{
    Settings("DebugWindow=1\n");
    ClDebWindow window(m_folder, m_folder);
    ASSERT_EQ(window.Init(nullptr), 1);
    // Bit 1 makes this time the base, so FromBase is 0. The delta is taken from the previous time,
    // which is 0 at the start, hence 5000.
    window.AddTimeLine(1, 5000);
    window.AddTimeLine(0, 5250);
    // Bit 4 prints whole seconds, rounded down: 7500 gives 7, the delta 7500 - 5250 = 2250 gives
    // 2, and 7500 - 5000 = 2500 from the base gives 2.
    window.AddTimeLine(4, 7500);
    // Both bits: the base moves to 9999, so FromBase is 0, while the delta 9999 - 7500 = 2499
    // still counts from the line before.
    window.AddTimeLine(5, 9999);
    EXPECT_EQ(window.LineAt(0), " Time: 5000 ms,  Delta: 5000 ms,  FromBase: 0 ms");
    EXPECT_EQ(window.LineAt(1), " Time: 5250 ms,  Delta: 250 ms,  FromBase: 250 ms");
    EXPECT_EQ(window.LineAt(2), " Time: 7 sec,  Delta: 2 sec,  FromBase: 2 sec");
    EXPECT_EQ(window.LineAt(3), " Time: 9 sec,  Delta: 2 sec,  FromBase: 0 sec");
    window.Destroy();
}

// A view that reads the model back when told on the GUI thread, and only
// counts the calls from other threads, as a real view schedules them.
struct ReadingView : RecordingView {
    // Called from inside AddLine. Reading the model here would hang if the model still held a
    // plain lock while calling its view.
    void LinesChanged(bool repaintNow) override
    {
        if (std::this_thread::get_id() == m_guiThread)
            m_seen = m_model->LineCount();
        else
            ++m_scheduled;
    }
    ClDebWindow* m_model = nullptr;
    // The thread that constructs the view counts as the GUI thread, so the view has to be made on
    // the thread that runs the test.
    std::thread::id m_guiThread = std::this_thread::get_id();
    // A plain number is enough, as only the GUI thread writes and reads it; the counter below is
    // atomic because the worker threads share it.
    size_t m_seen = 0;
    std::atomic<int> m_scheduled{0};
};

// Points at the test's local view. The atomic member makes the type impossible to assign, so it
// cannot be reset in place as g_view is.
ReadingView* g_readingView = nullptr;

IDebWndView* MakeReadingView(HWND, ClDebWindow* model)
{
    // The model is linked before the view is handed back, so the view can read it from the first
    // line on.
    g_readingView->m_model = model;
    return g_readingView;
}

TEST_F(DebWindowTest, LinesFromSeveralThreads)
{
    Settings("DebugWindow=1\n");
    // Declared before the window, so it is destroyed after it and the model's pointer stays valid.
    ReadingView view;
    g_readingView = &view;
    SrvSetDebWndFactory(&MakeReadingView);
    ClDebWindow window(m_folder, m_folder);
    ASSERT_EQ(window.Init(nullptr), 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the loop changes it while the thread runs. The window is
        // captured by reference, which holds because the threads are joined before it goes.
        threads.emplace_back([&window, t] {
            for (int i = 0; i < 500; ++i) {
                window.AddLine(("thread " + std::to_string(t)).c_str());
                window.AddTimeLine(0, static_cast<DWORD>(i));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads with 500 rounds of 2 lines make 4,000, well below the cap, so a smaller count
    // would mean a lost line.
    EXPECT_EQ(window.LineCount(), 4000u);
    // One notice per line, none of them from the GUI thread so far.
    EXPECT_EQ(view.m_scheduled.load(), 4000);
    EXPECT_EQ(window.AddLine("from the GUI thread"), 1);
    EXPECT_EQ(view.m_seen, 4001u) << "the GUI thread's view reads the lines without a deadlock";
    window.Destroy();
}

TEST_F(DebWindowTest, ExportedFunctionsActOnTheProcessWindow)
{
    // The process's window reads its settings and lock from the environment.
    ::setenv("ORV_PELVRIN_DIR", m_folder.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    Settings("DebugWindow=1\n");
    // The line is refused and not kept for later, so it is missing from the count of seven below.
    EXPECT_EQ(AddDebFStr("%d", 1), 0) << "no window yet";
    EXPECT_EQ(IsDebWndPresent(), 0);
    ASSERT_EQ(InitDebugWindow(nullptr), 1);
    EXPECT_EQ(IsDebWndPresent(), 1);
    EXPECT_EQ(SrvIsTracePresent(), 1) << "traces go to the window while it is open";

    EXPECT_EQ(AddDebStr("plain"), 1);
    EXPECT_EQ(AddDebFStr("n=%d s=%s", 7, "x"), 1);
    // The OEM variants convert to UTF-8 before storing, so the list can be compared with plain
    // literals.
    EXPECT_EQ(AddOEMDebStr("\xAF\xE0\xA8"), 1);  // "при" in code page 866
    EXPECT_EQ(AddOEMDebFStr("%s", "\x8C\xA8\xE0"), 1);  // "Мир"
    const std::string longLine(3000, 'w');
    // 3,000 characters through a formatted call, which has a 1024-byte buffer: 1,023 arrive and
    // the NUL takes the last byte.
    EXPECT_EQ(AddDebFStr("%s", longLine.c_str()), 1);
    EXPECT_EQ(SrvTraceF("traced %d", 3), 1);
    // Takes the time from the system, so only the beginning of the line can be checked.
    EXPECT_EQ(AddDebTimeStr(0), 1);

    const ClDebWindow& window = DebWindow();
    ASSERT_EQ(window.LineCount(), 7u);
    EXPECT_EQ(window.LineAt(0), "plain");
    EXPECT_EQ(window.LineAt(1), "n=7 s=x");
    EXPECT_EQ(window.LineAt(2), "при");
    EXPECT_EQ(window.LineAt(3), "Мир");
    EXPECT_EQ(window.LineAt(4), longLine.substr(0, 1023)) << "cut to the 1024-byte buffer";
    EXPECT_EQ(window.LineAt(5), "traced 3");
    EXPECT_EQ(window.LineAt(6).rfind(" Time: ", 0), 0u);

    EXPECT_EQ(DestroyDebWnd(), 1);
    EXPECT_EQ(DestroyDebWnd(), 0);
    // The trace hook has to go with the window, or traces would still be sent to a closed one.
    EXPECT_EQ(SrvIsTracePresent(), 0);
    EXPECT_EQ(AddDebStr("gone"), 0);
    EXPECT_EQ(ReInitDebWnd(nullptr), 1) << "without a window it opens one";
    // The process's window outlives this test, so it is closed here, before the variables are
    // removed and TearDown deletes its folder.
    DestroyDebWnd();
    ::unsetenv("ORV_PELVRIN_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
}
