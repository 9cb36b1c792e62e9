// One running instance per user: the frames a second start sends, read as
// hostile bytes; the listener's primacy (lock, fresh socket, a stale socket
// file left behind), its rules for senders (same user, limits, time); the
// sender's single time-out against a listener that never answers; the
// private runtime folder's checks; and the shared block's bytes. The
// two-process cases start tests/peer/instance_peer as the second start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/win/instanceblock.h"
#include "platform/win/instanceframe.h"
#include "platform/win/instancelistener.h"
#include "platform/win/instancesender.h"
#include "platform/win/runtimefolder.h"
#include "platform/win/spawn.h"

namespace {

// Takes ints so that values above 0x7F can stand in a braced list, where a narrowing to char would
// not compile. Each value is cut to one byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Eight bytes, kind before length, each with its least significant byte first. The shifts make
// this hold on any host: Header(1, 9) is 01 00 00 00 09 00 00 00.
std::string Header(uint32_t kind, uint32_t length)
{
    return Bytes({static_cast<int>(kind & 0xFF), static_cast<int>((kind >> 8) & 0xFF), static_cast<int>((kind >> 16) & 0xFF),
                  static_cast<int>(kind >> 24), static_cast<int>(length & 0xFF), static_cast<int>((length >> 8) & 0xFF),
                  static_cast<int>((length >> 16) & 0xFF), static_cast<int>(length >> 24)});
}

// The kind and text are compared only in rows whose result is kFrame.
struct FrameCase {
    const char* what;
    std::string bytes;
    ClInstanceParse result;
    uint32_t kind;
    std::string text;
};

TEST(InstanceFrame, ReadsTheFramesOfAHandOver)
{
    const std::string longest(kInstanceFrameMaxLength, 'a');
    // The limit is inclusive: kInstanceFrameMaxLength bytes pass, and one more is refused from the
    // header alone, with no block behind it. In the block with a zero inside, the text ends at the
    // zero while all 13 bytes (8 + 5) count as used. The truncated block brings 5 of its 9 bytes,
    // which asks for more instead of refusing.
    const FrameCase cases[] = {
        {"an address", InstanceCopyDataFrame("orvp://x"), ClInstanceParse::kFrame, 1, "orvp://x"},
        {"the activation", InstanceActivateFrame(), ClInstanceParse::kFrame, 2, ""},
        {"a block without a zero", Header(1, 3) + "abc", ClInstanceParse::kFrame, 1, "abc"},
        {"a block with a zero inside", Header(1, 5) + std::string("ab\0cd", 5), ClInstanceParse::kFrame, 1, "ab"},
        {"the longest block", Header(1, kInstanceFrameMaxLength) + longest, ClInstanceParse::kFrame, 1, longest},
        {"a length above 64 KiB", Header(1, kInstanceFrameMaxLength + 1), ClInstanceParse::kRefused, 0, ""},
        {"an unknown kind", Header(3, 0), ClInstanceParse::kRefused, 0, ""},
        {"an activation with bytes", Header(2, 1) + "x", ClInstanceParse::kRefused, 0, ""},
        {"a truncated block", Header(1, 9) + "orvp:", ClInstanceParse::kNeedMore, 0, ""},
        {"a truncated header", Header(1, 9).substr(0, 7), ClInstanceParse::kNeedMore, 0, ""},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClInstanceFrame frame;
        size_t used = 0;
        ASSERT_EQ(InstanceParseFrame(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &frame, &used),
                  c.result);
        if (c.result == ClInstanceParse::kFrame) {
            EXPECT_EQ(frame.m_kind, c.kind);
            EXPECT_EQ(frame.m_text, c.text);
            // The used count covers header and block, so a reader can find the next frame right
            // behind this one.
            EXPECT_EQ(used, c.bytes.size());
        }
    }
}

TEST(InstanceFrame, TheAddressIsSentWithItsTerminatingZero)
{
    // The length 9 is the 8 characters and the zero. The explicit count keeps that zero in the
    // expected string, as the plain constructor would stop before it.
    EXPECT_EQ(InstanceCopyDataFrame("orvp://x"), Header(1, 9) + std::string("orvp://x\0", 9));
    EXPECT_EQ(InstanceActivateFrame(), Header(2, 0));
}

// A private folder of the test's own, removed afterwards.
class InstanceFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, hence a writable string. It creates the
        // folder with mode 0700.
        std::string pattern = (std::filesystem::temp_directory_path() / "instXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
};

// A listener publishing "ORV" that records what it delivers.
class InstanceListener : public InstanceFolder {
protected:
    void SetUp() override
    {
        // The base goes first, as Publish needs m_folder to exist.
        InstanceFolder::SetUp();
        ASSERT_EQ(m_listener.Publish(m_folder, "ORV", [this](const ClInstanceFrame& frame) { Record(frame); }), 0);
    }
    void TearDown() override
    {
        // Closed while the records still exist: members are destroyed in reverse order, so
        // m_listener would otherwise outlive the m_frames and m_mutex that its callback uses. The
        // folder goes last.
        m_listener.Close();
        InstanceFolder::TearDown();
    }

    // Runs as the listener's callback while the test's own thread is busy as the sender, so
    // m_frames is changed under the lock that Delivered also takes.
    void Record(const ClInstanceFrame& frame)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_frames.push_back(frame);
        m_changed.notify_all();
    }
    // Copies kind and text into pairs, which gtest can compare and print. Nothing is removed, so a
    // test with several cases clears m_frames between them.
    std::vector<std::pair<uint32_t, std::string>> Delivered()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::vector<std::pair<uint32_t, std::string>> out;
        for (const ClInstanceFrame& frame : m_frames)
            out.emplace_back(frame.m_kind, frame.m_text);
        return out;
    }

    // Connects as a raw sender, writes bytes, ends its half unless told
    // otherwise and returns the answers read until the listener closes.
    std::string RawExchange(const std::string& bytes, bool endHalf = true)
    {
        sockaddr_un address;
        EXPECT_TRUE(InstanceSocketAddress(m_folder, "ORV", &address));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // With MSG_NOSIGNAL a listener that has already hung up makes send fail here, instead of
        // ending the whole test program with SIGPIPE.
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        // Ending the write half tells the listener that no more bytes follow, so a truncated frame
        // shows as such at once. The read half stays open for the answers.
        if (endHalf)
            ::shutdown(fd, SHUT_WR);
        std::string answers;
        char chunk[64];
        // Ends on 0, the listener's close, and on an error as well. If the listener keeps the
        // connection open, this blocks.
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof(chunk), 0)) > 0;)
            answers.append(chunk, static_cast<size_t>(n));
        ::close(fd);
        return answers;
    }

    // Runs the second start as a process of its own; its exit status.
    int RunPeer(const std::vector<std::string>& extra, uint32_t timeoutMs = 5000)
    {
        const char* bin = std::getenv("ORV_TEST_BINDIR");
        // The peer takes folder, name and time-out in that order, with the case's own arguments
        // behind them.
        std::vector<std::string> args = {m_folder, "ORV", std::to_string(timeoutMs)};
        args.insert(args.end(), extra.begin(), extra.end());
        int pid = 0;
        EXPECT_EQ(WinSpawnProcess(std::string(bin != nullptr ? bin : ".") + "/instance_peer", args, &pid), 0u);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        // A peer ended by a signal gives -1, which no exit status can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ClWinInstanceListener m_listener;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ClInstanceFrame> m_frames;
};

using Delivery = std::vector<std::pair<uint32_t, std::string>>;

TEST_F(InstanceListener, ASecondStartHandsOverWhatItWasGiven)
{
    // An address arrives as frame 1 and is followed by the activation, frame 2. "-Hidden" leaves
    // the activation out, so "-Hidden" without an address delivers nothing and still exits with 0.
    struct {
        std::vector<std::string> args;
        Delivery delivered;
    } const cases[] = {
        {{"orvp://base/doc"}, {{1, "orvp://base/doc"}, {2, ""}}},
        {{}, {{2, ""}}},
        {{"-Hidden", "orvp://x"}, {{1, "orvp://x"}}},
        {{"-Hidden"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        m_frames.clear();
        EXPECT_EQ(RunPeer(c.args), 0);
        // Read without waiting: the frames must have been recorded by the time the peer has
        // exited.
        EXPECT_EQ(Delivered(), c.delivered);
    }
}

TEST_F(InstanceListener, ABrokenFrameDropsTheConnectionAndDeliversNothingMore)
{
    // A good frame is answered with one byte of value 1. In the last row that answer and the
    // delivery of "a" stand, although the next frame breaks the connection; the other rows get no
    // answer at all.
    struct {
        const char* what;
        std::string bytes;
        std::string answers;
        Delivery delivered;
    } const cases[] = {
        {"a length above 64 KiB", Header(1, kInstanceFrameMaxLength + 1) + "orvp://x", "", {}},
        {"a truncated frame", Header(1, 9) + "orvp:", "", {}},
        {"an unknown kind", Header(7, 0), "", {}},
        {"a good frame, then a bad one", InstanceCopyDataFrame("a") + Header(1, 0x7FFFFFFF), "\1", {{1, "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_frames.clear();
        EXPECT_EQ(RawExchange(c.bytes), c.answers);
        EXPECT_EQ(Delivered(), c.delivered);
    }
}

TEST_F(InstanceListener, ASenderOfAnotherUserIsRefused)
{
    // Moves the expected user one away from the real one, so that this process itself counts as a
    // stranger.
    m_listener.TestSetUser(::geteuid() + 1);
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false, 2000), ClInstanceSend::kRefused);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(InstanceListener, AProcessOfAnotherUserIsRefusedByItsCredentials)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another user";
    // Let the other user reach the socket, so that only the credential check stands in its way.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0711), 0);
    // Connecting to a socket file needs write permission on it, and the 0711 above lets others
    // pass through the folder, which mkdtemp made 0700.
    ASSERT_EQ(::chmod((m_folder + "/ORV.sock").c_str(), 0777), 0);
    EXPECT_EQ(RunPeer({"--as-uid", "65534", "orvp://x"}), 5);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(InstanceListener, OnlyOneProcessHoldsTheName)
{
    // Both listeners live in this process, so the name has to be refused between two objects, not
    // just between two processes. Another name in the same folder is free.
    ClWinInstanceListener second;
    EXPECT_EQ(second.Publish(m_folder, "ORV", nullptr), EWOULDBLOCK);
    EXPECT_EQ(second.Publish(m_folder, "OTHER", nullptr), 0);
    m_listener.Close();
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/ORV.sock"));
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false, 1000), ClInstanceSend::kNoInstance);
    // After Close the same object can publish the name again.
    EXPECT_EQ(m_listener.Publish(m_folder, "ORV", nullptr), 0);
}

TEST_F(InstanceListener, ASilentSenderIsDroppedAfterTheTimeOut)
{
    // SetUp has already published, so the listener is closed and published anew with the 200 ms in
    // place.
    m_listener.Close();
    m_listener.TestSetTimeout(200);
    ASSERT_EQ(m_listener.Publish(m_folder, "ORV", [this](const ClInstanceFrame& frame) { Record(frame); }), 0);
    // The silent sender holds the listener until its time is up; the next one is served after it.
    const auto start = ClInstanceClock::now();
    // Sends nothing and keeps its write half open, so RawExchange returns when the listener hangs
    // up and its duration measures the time-out.
    EXPECT_EQ(RawExchange("", false), "");
    EXPECT_GE(ClInstanceClock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", true, 2000), ClInstanceSend::kHandedOver);
    EXPECT_EQ(Delivered(), (Delivery{{1, "orvp://x"}}));
}

// A socket file bound by a process that has gone, or a listener that never accepts.
int BindSocket(const std::string& folder, bool listening)
{
    sockaddr_un address;
    EXPECT_TRUE(InstanceSocketAddress(folder, "ORV", &address));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Once listening, the kernel completes connections into the backlog without an accept, so a
    // sender connects and then waits in vain. Without it, a connect is refused.
    if (listening) {
        EXPECT_EQ(::listen(fd, 4), 0);
    }
    return fd;
}

TEST_F(InstanceFolder, AStaleSocketFileMeansNoInstanceAndTheNextHolderReplacesIt)
{
    ::close(BindSocket(m_folder, false));
    // Closing a bound socket leaves its file behind, as a process that died would.
    ASSERT_TRUE(std::filesystem::exists(m_folder + "/ORV.sock"));
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false, 1000), ClInstanceSend::kNoInstance);

    ClWinInstanceListener listener;
    ASSERT_EQ(listener.Publish(m_folder, "ORV", nullptr), 0);
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false, 1000), ClInstanceSend::kHandedOver);
}

TEST_F(InstanceFolder, ASenderGivesUpOnAListenerThatNeverAnswers)
{
    const int fd = BindSocket(m_folder, true);
    const auto start = ClInstanceClock::now();
    // The 300 ms cover the whole hand-over. The upper bound of 3 s leaves room for a slow machine.
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false, 300), ClInstanceSend::kTimedOut);
    const auto waited = ClInstanceClock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(3));
    ::close(fd);
}

TEST_F(InstanceFolder, APathTooLongForASocketIsNoInstance)
{
    // A Unix socket address holds about a hundred bytes of path, so 120 characters overrun it
    // wherever the temporary folder lies.
    const std::string deep = m_folder + "/" + std::string(120, 'd');
    ClWinInstanceListener listener;
    EXPECT_EQ(listener.Publish(deep, "ORV", nullptr), ENAMETOOLONG);
    EXPECT_EQ(WinInstanceHandOver(deep, "ORV", "orvp://x", false, 500), ClInstanceSend::kNoInstance);
}

TEST_F(InstanceFolder, OnlyAPrivateFolderOfTheUserIsUsed)
{
    const std::string fresh = m_folder + "/fresh";
    ASSERT_EQ(WinPrivateFolder(fresh), 0);
    struct stat st;
    ASSERT_EQ(::lstat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(WinPrivateFolder(fresh), 0) << "an existing private folder is kept";

    const std::string open = m_folder + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // chmod sets 0755 exactly, whereas a mode given to mkdir is reduced by the umask.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    EXPECT_EQ(WinPrivateFolder(open), EPERM);

    const std::string link = m_folder + "/link";
    // The link leads to a folder that passes by itself, so being a link is the reason for the
    // refusal.
    ASSERT_EQ(::symlink(fresh.c_str(), link.c_str()), 0);
    EXPECT_EQ(WinPrivateFolder(link), EPERM);

    const std::string file = m_folder + "/file";
    std::ofstream(file) << "x";
    EXPECT_EQ(WinPrivateFolder(file), EPERM);

    // Giving a folder away needs root. Its mode is 0700, so the owner alone is wrong.
    if (::geteuid() == 0) {
        const std::string foreign = m_folder + "/foreign";
        ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_EQ(WinPrivateFolder(foreign), EPERM);
    }
}

TEST_F(InstanceFolder, TheRuntimeFolderComesFromTheEnvironment)
{
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, as setenv may invalidate the pointer from getenv. The pointer itself is later just
    // tested for null, to tell unset from empty.
    const std::string runtime = savedRuntime != nullptr ? savedRuntime : "";
    const char* savedTmp = std::getenv("TMPDIR");
    const std::string tmp = savedTmp != nullptr ? savedTmp : "";
    std::string folder;

    ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    EXPECT_EQ(WinRuntimeFolder(&folder), 0);
    EXPECT_EQ(folder, m_folder + "/orv");

    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", m_folder.c_str(), 1);
    EXPECT_EQ(WinRuntimeFolder(&folder), 0);
    // Under TMPDIR the name carries the user id: user 1000 gets "orv-1000".
    EXPECT_EQ(folder, m_folder + "/orv-" + std::to_string(::geteuid()));

    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // Emptied first, so that a path written by the failing call would show.
    folder.clear();
    EXPECT_EQ(WinRuntimeFolder(&folder), EPERM);
    EXPECT_TRUE(folder.empty());

    savedRuntime != nullptr ? ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    savedTmp != nullptr ? ::setenv("TMPDIR", tmp.c_str(), 1) : ::unsetenv("TMPDIR");
}

TEST_F(InstanceFolder, TheBlockNamesTheProcessAndItsWindowUntilClosed)
{
    const std::string path = m_folder + "/ORVCOMMONDATAORV";
    {
        ClWinInstanceBlock block;
        ASSERT_EQ(block.Create(m_folder, "ORVCOMMONDATAORV", 0x01C00007), 0);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto pid = static_cast<uint32_t>(::getpid());
        // Twenty bytes, least significant first: 0x14, which is 20, then the process id, then the
        // window 0x01C00007 as 07 00 C0 01, then eight zeros.
        EXPECT_EQ(bytes, Bytes({0x14, 0, 0, 0, static_cast<int>(pid & 0xFF), static_cast<int>((pid >> 8) & 0xFF),
                                static_cast<int>((pid >> 16) & 0xFF), static_cast<int>(pid >> 24), 0x07, 0, 0xC0, 0x01,
                                0, 0, 0, 0, 0, 0, 0, 0}));
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // The block went out of scope above, and its destructor removed the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
