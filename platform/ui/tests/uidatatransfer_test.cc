// Data transfer on a display (run under xvfb-run; skipped without one): a
// data source with a named format and 36 bytes put on the clipboard is
// read back in this process as the source itself, and a child process
// started under the same display (this test program again, running only
// the child's test) reads the same bytes by the format's name while this
// process serves the clipboard.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uidataobj.h"

extern char** environ;

namespace {

const char kFormatName[] = "OrvCFSTR_ObjList";
const char kChildVariable[] = "ORV_CLIPBOARD_CHILD";

std::vector<BYTE> ThirtySixBytes()
{
    std::vector<BYTE> bytes(36);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 1);
    bytes[5] = 0;  // a zero inside the data travels too
    return bytes;
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char two[3];
    for (BYTE b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

}  // namespace

TEST(UiClipboard, NamedFormatRoundTripsInProcessAndToAnotherProcess)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    const std::vector<BYTE> bytes = ThirtySixBytes();
    auto* source = new COleDataSource;
    source->CacheData(format, bytes.data(), bytes.size());
    ASSERT_TRUE(UiSetClipboard(source));

    COleDataObject here;
    ASSERT_TRUE(here.AttachClipboard());
    EXPECT_EQ(here.GetIDataObject(FALSE), source->GetIDataObject(FALSE));
    std::vector<BYTE> got;
    ASSERT_TRUE(here.GetData(format, &got));
    EXPECT_EQ(got, bytes);

    const std::string out = UiTestFolder() + "/clipboard-child.txt";
    std::remove(out.c_str());
    const std::string variable = std::string(kChildVariable) + "=" + out;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=UiClipboardChild.*";
    char* argv[] = {self, filter, nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    bool exited = false;
    // The clipboard's owner answers the child from its event loop.
    EXPECT_TRUE(UiTestRunUntil([&] { return exited || (exited = ::waitpid(child, &status, WNOHANG) == child); },
                               20000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, Hex(bytes));
    source->InternalRelease();
}

// Run only as the child of the test above.
TEST(UiClipboardChild, ReadsTheBytesByName)
{
    const char* out = std::getenv(kChildVariable);
    if (out == nullptr)
        GTEST_SKIP() << "only as a child process";
    ASSERT_TRUE(UiTestStart());
    const CLIPFORMAT format = RegisterClipboardFormat(kFormatName);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    std::vector<BYTE> got;
    ASSERT_TRUE(data.GetData(format, &got));
    std::ofstream(out) << Hex(got) << "\n";
}
