/*
 * Implements the operating system seam on Linux system calls, turning each failure into the errno
 * value it left. ClPosixEnv works on paths; OpenFile hands out a ClPosixFile that owns its
 * descriptor, and the two map functions hand out a ClPosixMapping that owns its mapped range.
 * OpenFile and both map functions go through OpenAndStat, so they judge type and size on the
 * descriptor they opened rather than on a name that could change meanwhile. Where a cleanup call
 * follows a failure, errno is saved first, because the cleanup may overwrite it.
 */
#include "platform/win/posixenv.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// The write bits of owner, group and others together; a file counts as read-only when none of them
// is set.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// Seconds are widened to 64 bits before multiplying. 2 s and 5 ns give 2000000005.
int64_t Nanos(const timespec& ts) { return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec; }

// The creation time is filled from the status change time, so a change of mode or a rename can
// move it.
ClOsFileTimes TimesOf(const struct stat& st)
{
    ClOsFileTimes times;
    times.m_modified = Nanos(st.st_mtim);
    times.m_created = Nanos(st.st_ctim);
    times.m_accessed = Nanos(st.st_atim);
    return times;
}

ClOsFileId IdOf(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

void FillInfo(const struct stat& st, ClOsFileInfo* info)
{
    info->m_isDir = S_ISDIR(st.st_mode);
    info->m_isLink = S_ISLNK(st.st_mode);
    // This looks at the mode bits alone, not at whether this process may write: 0444 is read-only,
    // 0644 is not.
    info->m_readOnly = (st.st_mode & kAnyWrite) == 0;
    info->m_mode = st.st_mode & 0777;
    // The size a host reports for a folder depends on its file system, so folders get 0.
    info->m_size = info->m_isDir ? 0 : static_cast<uint64_t>(st.st_size);
    info->m_times = TimesOf(st);
}

// parent/prefixXXXXXX: the pattern whose X's the temporary-name functions replace.
std::string TempPattern(const std::string& parent, const std::string& prefix)
{
    // "/tmp" and "ab" give "/tmp/abXXXXXX"; an empty parent gives a name in the root folder.
    std::string pattern = parent;
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    return pattern + prefix + "XXXXXX";
}

// Opens path with oflags (close-on-exec added; new files get mode 0666 less
// the umask) and reads its status. On failure nothing stays open.
int OpenAndStat(const std::string& path, int oflags, int* fd, struct stat* st)
{
    *fd = ::open(path.c_str(), oflags | O_CLOEXEC, 0666);
    if (*fd < 0)
        return errno;
    if (::fstat(*fd, st) != 0) {
        // close may change errno, so the reason fstat failed is kept first.
        int err = errno;
        ::close(*fd);
        return err;
    }
    return 0;
}

// Owns one descriptor from construction until Close or the destructor; -1 marks it as closed.
class ClPosixFile final : public ClOsFile {
public:
    explicit ClPosixFile(int fd) : m_fd(fd) {}
    ~ClPosixFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // pread may return fewer bytes than asked, so the loop goes on until count is reached or a
    // read gives 0, the end of the file. Asking for 100 bytes at offset 0 of a 60-byte file reads
    // 60, then 0, and returns success with *done at 60.
    int ReadAt(uint64_t offset, void* buffer, size_t count, size_t* done) override
    {
        size_t total = 0;
        while (total < count) {
            ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + total, count - total,
                                static_cast<off_t>(offset + total));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *done = total;
                return errno;
            }
            if (n == 0)
                break;
            total += static_cast<size_t>(n);
        }
        *done = total;
        return 0;
    }

    // Continues after a partial write and retries when a signal interrupts. On an error, bytes
    // written by earlier rounds stay in the file, and the caller is not told how many.
    int WriteAt(uint64_t offset, const void* data, size_t count) override
    {
        size_t total = 0;
        while (total < count) {
            ssize_t n = ::pwrite(m_fd, static_cast<const char*>(data) + total, count - total,
                                 static_cast<off_t>(offset + total));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            total += static_cast<size_t>(n);
        }
        return 0;
    }

    int GetSize(uint64_t* size) override
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return errno;
        *size = static_cast<uint64_t>(st.st_size);
        return 0;
    }

    int SetSize(uint64_t size) override { return ::ftruncate(m_fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

    int Sync() override { return ::fsync(m_fd) == 0 ? 0 : errno; }

    int GetTimes(ClOsFileTimes* times) override
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return errno;
        *times = TimesOf(st);
        return 0;
    }

    // flock ties the lock to this open, not to the process, so a second open of the same file
    // conflicts even within one process. LOCK_NB gives EWOULDBLOCK instead of waiting, and closing
    // the descriptor releases the lock.
    int Lock(ClOsLockKind kind) override
    {
        int op = (kind == ClOsLockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        return ::flock(m_fd, op) == 0 ? 0 : errno;
    }

    int Unlock() override { return ::flock(m_fd, LOCK_UN) == 0 ? 0 : errno; }

    int GetId(ClOsFileId* id) override
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return errno;
        *id = IdOf(st);
        return 0;
    }

    // Access was settled when the descriptor was opened, so removing the write bits here does not
    // stop writes through it. The mask keeps bits above 0777 from being set.
    int SetMode(uint32_t mode) override { return ::fchmod(m_fd, static_cast<mode_t>(mode & 0777)) == 0 ? 0 : errno; }

    int Close() override
    {
        if (m_fd < 0)
            return EBADF;
        const int fd = m_fd;
        // Cleared before closing, so that neither the destructor nor a second Close can close a
        // descriptor number that has since been given to another open.
        m_fd = -1;
        // The descriptor is gone whatever close answers; an interrupted
        // close has nothing to report.
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_fd;
};

// Owns a mapped range and shows the part the caller asked for. The range starts at a page
// boundary, so m_base and m_baseLength are kept for munmap, while Data and Size describe the view
// from m_skip on. A null m_base stands for an empty mapping, with nothing to unmap.
class ClPosixMapping final : public ClOsMapping {
public:
    ClPosixMapping(void* base, size_t baseLength, size_t skip, size_t size, bool writable = false)
        : m_base(base), m_baseLength(baseLength), m_skip(skip), m_size(size), m_writable(writable)
    {
    }
    ~ClPosixMapping() override
    {
        if (m_base)
            ::munmap(m_base, m_baseLength);
    }
    const uint8_t* Data() const override { return m_base ? static_cast<const uint8_t*>(m_base) + m_skip : nullptr; }
    size_t Size() const override { return m_size; }
    uint8_t* WritableData() override
    {
        return m_writable && m_base ? static_cast<uint8_t*>(m_base) + m_skip : nullptr;
    }

private:
    void* m_base;         // page-aligned start of the mapped range
    size_t m_baseLength;  // length passed to mmap
    size_t m_skip;        // bytes between the page boundary and the requested offset
    size_t m_size;
    bool m_writable;      // mapped shared with write access
};

}  // namespace

int ClPosixEnv::OpenFile(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file)
{
    int oflags = 0;
    bool read = flags & kOsOpenRead;
    bool write = flags & kOsOpenWrite;
    // With neither read nor write requested, the file is opened for reading.
    oflags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (flags & kOsOpenCreate)
        oflags |= O_CREAT;
    if (flags & kOsOpenTruncate)
        oflags |= O_TRUNC;
    // O_EXCL has defined meaning only together with O_CREAT, so an exclusive flag on its own is
    // ignored.
    if ((flags & kOsOpenCreate) && (flags & kOsOpenExclusive))
        oflags |= O_EXCL;
    if (flags & kOsOpenNoFollow)
        oflags |= O_NOFOLLOW;
    int fd;
    struct stat st;
    if (int err = OpenAndStat(path, oflags, &fd, &st))
        return err;
    // The host lets a folder be opened for reading, so it is refused here, and *file is left
    // untouched.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    *file = std::make_unique<ClPosixFile>(fd);
    return 0;
}

int ClPosixEnv::Stat(const std::string& path, ClOsFileInfo* info)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    FillInfo(st, info);
    info->m_isLink = false;
    return 0;
}

int ClPosixEnv::LinkStat(const std::string& path, ClOsFileInfo* info)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno;
    FillInfo(st, info);
    return 0;
}

// Lists into entries, which is emptied first and again if reading fails midway, so a caller never
// sees a partial listing. The order is whatever the host gives.
int ClPosixEnv::ListDir(const std::string& path, std::vector<ClOsDirEntry>* entries)
{
    entries->clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return errno;
    int err = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // must be 0 before each call.
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        ClOsDirEntry item;
        item.m_name = name;
        unsigned char type = entry->d_type;
        // Some file systems do not report the type with the entry, so it is looked up without
        // following links. Anything neither folder nor link counts as a file. If the lookup fails,
        // for instance because the entry has just been removed, the name is still listed with both
        // flags false.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        item.m_isDir = type == DT_DIR;
        item.m_isLink = type == DT_LNK;
        entries->push_back(std::move(item));
    }
    ::closedir(dir);
    if (err != 0)
        entries->clear();
    return err;
}

int ClPosixEnv::MakeDir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

int ClPosixEnv::MakeTempDir(const std::string& parent, const std::string& prefix, std::string* made)
{
    // A slash in the prefix would place the new folder somewhere other than directly in parent.
    if (prefix.find('/') != std::string::npos)
        return EINVAL;
    std::string pattern = TempPattern(parent, prefix);
    // mkdtemp picks the random part and creates the folder with mode 0700.
    if (!::mkdtemp(pattern.data()))
        return errno;
    *made = pattern;
    return 0;
}

int ClPosixEnv::MakeTempFile(const std::string& parent, const std::string& prefix, const std::string& suffix,
                             std::string* made)
{
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
        return EINVAL;
    // The X's must stand directly before the suffix, and mkostemps is told the suffix length to
    // find them. It writes the chosen name into this string. The file is then closed and only its
    // name returned, so the caller opens it again and removes it when done.
    std::string pattern = TempPattern(parent, prefix) + suffix;
    // mkostemps picks the random part and creates the file with O_EXCL and mode 0600.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    *made = pattern;
    return 0;
}

// rmdir removes only an empty folder; one with entries left in it fails.
int ClPosixEnv::RemoveDir(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }

int ClPosixEnv::RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int ClPosixEnv::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ClPosixEnv::Exchange(const std::string& first, const std::string& second)
{
    // A plain rename would drop the target; RENAME_EXCHANGE keeps both entries. A file system
    // without support for it makes the call fail, and there is no fallback to separate renames,
    // which would not be one step.
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int ClPosixEnv::GetFileId(const std::string& path, ClOsFileId* id)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    *id = IdOf(st);
    return 0;
}

int ClPosixEnv::SyncDir(const std::string& path)
{
    // O_DIRECTORY makes a path that is not a folder fail with ENOTDIR instead of syncing a file.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

int ClPosixEnv::SyncFileSystem(const std::string& path)
{
    // The descriptor only tells syncfs which file system is meant, so a file or a folder will do.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // A write-back failure nobody has seen yet is reported to this
    // descriptor too, though it was opened after the failure.
    int err = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

int ClPosixEnv::SetReadOnly(const std::string& path, bool readOnly)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes away all write bits, but undoing it gives back only the owner's: 0664
    // becomes 0444, then 0644. Bits above 0777 are kept.
    mode = readOnly ? (mode & ~kAnyWrite) : (mode | S_IWUSR);
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

// The umask is read from /proc because umask() can only report it by setting a new one, which
// would briefly affect files created by other threads. If the file or its line is missing, 022
// stands, giving 0666 & ~022 = 0644.
uint32_t ClPosixEnv::NewFileMode()
{
    unsigned mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666 & ~mask;
}

int ClPosixEnv::MapFile(const std::string& path, uint64_t offset, size_t length,
                        std::unique_ptr<ClOsMapping>* mapping)
{
    int fd;
    struct stat st;
    if (int err = OpenAndStat(path, O_RDONLY, &fd, &st))
        return err;
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // offset is compared with the file size first, so fileSize - offset cannot wrap. An offset
    // exactly at the end is accepted with length 0 and gives an empty mapping.
    if (S_ISDIR(st.st_mode) || offset > fileSize || (length != 0 && length > fileSize - offset)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    size_t size = length != 0 ? length : static_cast<size_t>(fileSize - offset);
    // mmap rejects a length of 0, so an empty range gets a mapping object without memory.
    if (size == 0) {
        ::close(fd);
        *mapping = std::make_unique<ClPosixMapping>(nullptr, 0, 0, 0);
        return 0;
    }
    uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap needs an offset on a page boundary, so the mapping starts earlier and the surplus is
    // skipped. With 4096-byte pages, offset 5000 and length 100 map 1004 bytes from 4096, with a
    // skip of 904.
    uint64_t aligned = offset - offset % page;
    size_t skip = static_cast<size_t>(offset - aligned);
    void* base = ::mmap(nullptr, size + skip, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(aligned));
    // errno is taken before the close. The descriptor is not needed afterwards, as a mapping stays
    // valid without it.
    int err = base == MAP_FAILED ? errno : 0;
    ::close(fd);
    if (err != 0)
        return err;
    *mapping = std::make_unique<ClPosixMapping>(base, size + skip, skip, size);
    return 0;
}

int ClPosixEnv::MapFileWritable(const std::string& path, std::unique_ptr<ClOsMapping>* mapping)
{
    int fd;
    struct stat st;
    // Opening a folder for writing fails with EISDIR by itself, so no separate check follows.
    if (int err = OpenAndStat(path, O_RDWR, &fd, &st))
        return err;
    size_t size = static_cast<size_t>(st.st_size);
    void* base = nullptr;
    if (size != 0) {
        // MAP_SHARED carries writes through to the file; a private mapping would keep them in
        // memory. The view covers the size found at opening and does not extend the file.
        base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED) {
            int err = errno;
            ::close(fd);
            return err;
        }
    }
    ::close(fd);
    *mapping = std::make_unique<ClPosixMapping>(base, size, 0, size, true);
    return 0;
}

int64_t ClPosixEnv::NowNanos()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return Nanos(ts);
}

// Uses the monotonic clock, so setting the wall clock does not disturb intervals. The cast keeps
// the low 32 bits, which wrap after about 49.7 days; unsigned subtraction of two counts still
// gives the right interval across one wrap.
uint32_t ClPosixEnv::TickCount()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
    return static_cast<uint32_t>(ms);
}

void ClPosixEnv::SleepMillis(uint32_t ms)
{
    // The nanosecond part must stay below one second, so 1500 ms becomes 1 s and 500000000 ns.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    // When a signal interrupts the sleep, nanosleep stores the remaining time in ts, and the next
    // round sleeps only that.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
