/*
 * Writes the block with the process and window ids into a file and removes that file on Close. An
 * open m_fd is what marks the block as created.
 */
#include "platform/win/instanceblock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/lebytes.h"

ClWinInstanceBlock::~ClWinInstanceBlock()
{
    Close();
}

int ClWinInstanceBlock::Create(const std::string& folder, const std::string& name, uint32_t windowId)
{
    // A second Create would lose the first file's descriptor and path.
    if (Created())
        return EBUSY;
    uint8_t block[kInstanceBlockSize] = {};
    LeStore32(block, kInstanceBlockSize);
    LeStore32(block + 4, static_cast<uint32_t>(::getpid()));
    LeStore32(block + 8, windowId);
    const std::string path = folder + "/" + name;
    // O_TRUNC empties a file left by an earlier run; O_NOFOLLOW fails on a symbolic link at this
    // name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    if (::write(fd, block, sizeof(block)) != static_cast<ssize_t>(sizeof(block))) {
        // Taken before close and unlink, which may change errno.
        const int err = errno != 0 ? errno : EIO;
        ::close(fd);
        ::unlink(path.c_str());
        return err;
    }
    m_fd = fd;
    m_path = path;
    return 0;
}

void ClWinInstanceBlock::Close()
{
    if (!Created())
        return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}
