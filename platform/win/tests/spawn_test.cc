// Starting a program with its output on a pipe: the child's output arrives
// whole, its arguments go to the host in UTF-8, the pipe ends when the child
// ends (no other child holds a copy), and a program that cannot start
// leaves neither a process nor a descriptor behind, and a child nobody
// waits for is reaped once it has ended.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fcntl.h>

#include "platform/win/hresult.h"
#include "platform/win/childreaper.h"
#include "platform/win/spawn.h"

namespace {

// Everything up to the end of the pipe; "(no end)" appended when the end
// does not come within five seconds.
std::string ReadAll(int fd)
{
    std::string text;
    char chunk[256];
    for (;;) {
        pollfd ready = {fd, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            return text + "(no end)";
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return text;
        text.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

TEST(WinSpawnProcessPiped, HandsTheChildsOutputToTheCaller)
{
    int pid = 0;
    int output = -1;
    ASSERT_EQ(WinSpawnProcessPiped("/bin/echo", {"Привет", "two words"}, &pid, &output), 0u);
    EXPECT_EQ(::fcntl(output, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "later children must not inherit it";

    // A second child started meanwhile must not keep the first one's pipe open.
    int other = 0;
    ASSERT_EQ(WinSpawnProcess("/bin/sleep", {"30"}, &other), 0u);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(output), reinterpret_cast<const char*>(u8"Привет two words\n"));
    ::close(output);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST(WinSpawnProcessPiped, AMissingProgramLeavesNothingOpen)
{
    const int before = ::dup(0);
    ::close(before);
    int pid = 0;
    int output = 5;
    EXPECT_EQ(WinSpawnProcessPiped("/no/such/program", {}, &pid, &output), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(output, -1);
    const int after = ::dup(0);
    ::close(after);
    EXPECT_EQ(after, before) << "the pipe's descriptors were closed";
}

TEST(WinSpawnProcessIn, RunsTheChildInTheGivenFolder)
{
    char folder[] = "/tmp/spawnin_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    int pid = 0;
    ASSERT_EQ(WinSpawnProcessIn("/bin/sh", {"-c", "pwd > where"}, folder, &pid), 0u);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string where = std::string(folder) + "/where";
    const int fd = ::open(where.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ReadAll(fd), std::string(folder) + "\n");
    ::close(fd);
    ::unlink(where.c_str());

    // A folder that cannot be entered fails the start; no child runs.
    EXPECT_EQ(WinSpawnProcessIn("/bin/sh", {"-c", "true"}, std::string(folder) + "/missing", &pid),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ::rmdir(folder);
}

TEST(WinForgetProcess, AChildHandedOverIsReapedOnceItHasEnded)
{
    // Ended before it is handed over: reaped at once.
    int ended = 0;
    ASSERT_EQ(WinSpawnProcess("/bin/true", {}, &ended), 0u);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT), 0);
    WinForgetProcess(ended);
    EXPECT_EQ(::waitpid(ended, nullptr, WNOHANG), -1) << "no zombie left";

    // Still running when handed over: reaped by a later call.
    int running = 0;
    ASSERT_EQ(WinSpawnProcess("/bin/sleep", {"0.2"}, &running), 0u);
    WinForgetProcess(running);
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(running), &info, WEXITED | WNOWAIT), 0);
    WinForgetProcess(0);
    EXPECT_EQ(::waitpid(running, nullptr, WNOHANG), -1) << "no zombie left";
}
