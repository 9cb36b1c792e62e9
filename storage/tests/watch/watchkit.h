// Shared by the lock, watcher and storage tests: a host folder of the
// test's own, a thread-safe count of the messages posted to the GUI
// thread, a wait on a condition with a bound, and a lock file held by
// another process.
#pragma once

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "classlib/services/sfcdevices.h"
#include "platform/framework/winmsg.h"
#include "platform/win/osenv.h"

namespace watchtest {

// A new folder in the temporary folder, removed with everything in it.
class HostFolder {
public:
    HostFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        EXPECT_EQ(ClOsEnv::Posix().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "tavwatch", &m_path), 0);
        m_path += "/";
    }
    ~HostFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;
    // The folder's path with a trailing '/'.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Counts WM_USER posted to the GUI thread (from any thread) while installed.
class WakeCounter {
public:
    WakeCounter()
    {
        s_count = 0;
        m_previous = SfcSetPostThreadMessageHook(&WakeCounter::Post);
    }
    ~WakeCounter() { SfcSetPostThreadMessageHook(m_previous); }
    int Count() const { return s_count.load(); }

private:
    static BOOL Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(message, WM_USER);
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 0);
        ++s_count;
        return TRUE;
    }
    static inline std::atomic<int> s_count{0};
    SFC_POSTTHREADMESSAGE_HOOK m_previous;
};

// True as soon as done() holds; false when it still does not after millis.
inline bool WaitFor(const std::function<bool()>& done, int millis = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A child process that creates the file at path and keeps an exclusive
// lock on it until the object goes.
class ChildHolder {
public:
    explicit ChildHolder(const std::string& path)
    {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            (void)!write(ready[1], &ok, 1);
            char any;
            (void)!read(release[0], &any, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char ok = 0;
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 1);
        close(ready[0]);
    }
    ~ChildHolder()
    {
        close(m_release);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

}  // namespace watchtest
