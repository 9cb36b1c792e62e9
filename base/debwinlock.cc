#include "base/debwinlock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string RuntimeFolder()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != 0)
        return dir;
    std::string folder = "/tmp/orv-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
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

ClDebWndLock::ClDebWndLock(const std::string& folder)
    : m_file((folder.empty() ? RuntimeFolder() : folder) + "/orv-debwin-" + DesktopName() + ".lock")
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
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
