#include "base/debwinlock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/runtimefolder.h"

namespace {

// The lock's folder; empty when it is refused.
std::string LockFolder(const std::string& given)
{
    std::string folder = given;
    const int err = folder.empty() ? WinRuntimeFolder(&folder) : WinPrivateFolder(folder);
    return err == 0 ? folder : std::string();
}

// The display name with every character that is not a letter or digit made '_'.
std::string DesktopName()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display != nullptr ? display : "";
    for (char& c : name) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!plain)
            c = '_';
    }
    return name;
}

}  // namespace

ClDebWndLock::ClDebWndLock(const std::string& folder) : m_folder(folder)
{
}

ClDebWndLock::~ClDebWndLock()
{
    Release();
}

bool ClDebWndLock::Acquire()
{
    if (m_fd >= 0)
        return true;
    // The folder is made and checked only when a window is wanted.
    const std::string folder = LockFolder(m_folder);
    if (folder.empty())
        return false;
    m_file = folder + "/orv-debwin-" + DesktopName() + ".lock";
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ClDebWndLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
