// The program's single instance, headless: the names come from the
// executable's base name upper-cased; a start hands over to the published
// instance (and only to it), runs as its own when nobody is published or
// its runtime folder is refused, and gives up on an instance that never
// answers; only the published instance makes the shared block, which is
// gone after Close along with the socket.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/orvinstance.h"
#include "app/tests/apptestkit.h"
#include "base/tracehook.h"
#include "platform/win/codepage.h"
#include "platform/win/instancelistener.h"
#include "platform/win/runtimefolder.h"

namespace {

// The constructor gets the base name as the source spells it, while the expected names pass
// through AnsiToUtf8 first, so the Cyrillic row checks the encoding of the returned names as well
// as their upper-casing.
TEST(OrvInstanceNames, AreTheBaseNameUpperCased)
{
    const struct {
        const char* base;
        const char* endpoint;
        const char* block;
    } cases[] = {
        {"orv", "ORV", "ORVCOMMONDATAORV"},
        {"Orv", "ORV", "ORVCOMMONDATAORV"},
        {"орв2", "ОРВ2", "ORVCOMMONDATAОРВ2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ClOrvInstance instance(c.base);
        EXPECT_EQ(instance.EndpointName(), AnsiToUtf8(c.endpoint));
        EXPECT_EQ(instance.BlockName(), AnsiToUtf8(c.block));
    }
}

// XDG_RUNTIME_DIR points at a fresh folder for the test.
class OrvInstanceTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string. The orv
    // folder below the root is only named here; each test that needs it has it made. The old
    // variable is copied before setenv, which may invalidate the pointer from getenv.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvinstXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root + "/orv";
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = saved != nullptr;
        m_savedRuntime = saved != nullptr ? saved : "";
        ::setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        m_hadRuntime ? ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_root);
    }

    std::string m_root;
    std::string m_folder;
    // Tells an unset variable from one set to an empty string, so that TearDown restores either
    // state exactly.
    bool m_hadRuntime = false;
    std::string m_savedRuntime;
};

TEST_F(OrvInstanceTest, ASecondStartHandsOverToThePublishedInstanceOnly)
{
    ClOrvInstance second("orv");
    EXPECT_EQ(second.HandOver("orvp://x", false), ClOrvStart::kRunOwn) << "nobody published";

    // Declared before the listener, whose callback holds a reference to it, so it is destroyed
    // after the listener.
    std::vector<ClInstanceFrame> frames;
    ClWinInstanceListener first;
    ASSERT_EQ(first.Publish(m_folder, "ORV", [&frames](const ClInstanceFrame& frame) { frames.push_back(frame); }), 0);
    EXPECT_EQ(second.HandOver("orvp://x", false), ClOrvStart::kHandedOver);
    // One hand-over arrives as two frames in a fixed order, the text and then the activation, and
    // both must be here by the time HandOver returns.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].m_text, "orvp://x");
    EXPECT_EQ(frames[1].m_kind, kInstanceKindActivate);

    ClOrvInstance other("orv2");
    EXPECT_EQ(other.HandOver("orvp://x", false), ClOrvStart::kRunOwn) << "another program's name";
}

TEST_F(OrvInstanceTest, ARefusedFolderMeansRunningAsItsOwn)
{
    ASSERT_EQ(WinPrivateFolder(m_folder), 0);
    ClWinInstanceListener first;
    ASSERT_EQ(first.Publish(m_folder, "ORV", nullptr), 0);
    // The folder is opened to group and others only after publishing, so a live instance exists
    // under the right name and the folder's mode alone makes the start refuse it.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    g_traced.clear();
    const SRV_TRACE_HOOK previous = SrvSetTraceHook(&Trace);
    ClOrvInstance second("orv");
    EXPECT_EQ(second.HandOver("orvp://x", false), ClOrvStart::kRunOwn);
    EXPECT_FALSE(second.Publish(nullptr));
    // Restored before the first ASSERT on the traces, which could leave the test early with the
    // hook still set.
    SrvSetTraceHook(previous);
    // One message comes from HandOver and one from Publish, in that order.
    ASSERT_EQ(g_traced.size(), 2u) << "said in the debug window each time";
    EXPECT_NE(g_traced[0].find("running as an instance of its own"), std::string::npos) << g_traced[0];
}

TEST_F(OrvInstanceTest, AStartGivesUpOnAnInstanceThatNeverAnswers)
{
    ASSERT_EQ(WinPrivateFolder(m_folder), 0);
    sockaddr_un address;
    ASSERT_TRUE(InstanceSocketAddress(m_folder, "ORV", &address));
    // A bare listening socket that never accepts: the kernel completes the connection from the
    // backlog, so the start connects but gets no reply.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ClOrvInstance second("orv");
    second.TestSetTimeout(200);
    testing::internal::CaptureStderr();
    EXPECT_EQ(second.HandOver("", false), ClOrvStart::kGaveUp);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not answer"), std::string::npos);
    ::close(fd);
}

TEST_F(OrvInstanceTest, ThePublishedInstanceAloneMakesTheBlockUntilClosed)
{
    ClOrvInstance first("orv");
    ClOrvInstance later("orv");
    ASSERT_TRUE(first.Publish(nullptr));
    EXPECT_FALSE(later.Publish(nullptr)) << "one published instance";
    // Tried before the first instance makes its block, so the refusal comes from not being
    // published and not from a block already there.
    EXPECT_FALSE(later.CreateBlock(nullptr));
    ASSERT_TRUE(first.CreateBlock(nullptr));

    const std::string block = m_folder + "/ORVCOMMONDATAORV";
    std::ifstream in(block, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 20u);
    // The block starts with its own size, 0x14 = 20, low byte first. The explicit length keeps the
    // zero bytes, which would otherwise end the string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x14\0\0\0", 4));
    // The process id follows, low byte first: 4660 (0x1234) is stored as 34 12 00 00 and read back
    // as 0x34 | 0x12 << 8. The casts to uint8_t prevent sign extension, and the top byte is
    // widened so that its shift cannot overflow an int.
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8 |
                  static_cast<uint8_t>(bytes[6]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[7])) << 24,
              static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(bytes.substr(8), std::string(12, '\0')) << "no window: id 0";

    EXPECT_EQ(later.HandOver("", true), ClOrvStart::kHandedOver);
    first.Close();
    EXPECT_FALSE(std::filesystem::exists(block));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/ORV.sock"));
    // The same object got kHandedOver before Close, so each call looks for the published instance
    // anew.
    EXPECT_EQ(later.HandOver("", true), ClOrvStart::kRunOwn);
}

}  // namespace
