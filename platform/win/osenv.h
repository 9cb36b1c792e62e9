// The one seam through which the system reaches the operating system for
// files, mapping, listing, rename and exchange, sync, locks, identities and
// time.
//
// Paths here are host paths (UTF-8, "/" separated); the Windows-style path
// layer ("platform/win/winpath.h") resolves the system's names to them first.
// Every operation returns 0 or a host errno value; the Windows-style layer
// turns that into the thread's last error.
//
// Two implementations: the POSIX one (ClOsEnv::Posix()), and the test one
// ("platform/win/testenv.h") that keeps data in memory, records the order of
// writes and syncs, fails a chosen call, and simulates a crash. Code that
// stores data takes the current environment (ClOsEnv::Current()) so that a
// test can install the test one for the duration of a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Host times are nanoseconds since 1 January 1970 (UTC).
struct ClOsFileTimes {
    int64_t m_modified = 0;
    int64_t m_created = 0;  // status change time where the host has no birth time
    int64_t m_accessed = 0;
};

struct ClOsFileInfo {
    bool m_isDir = false;
    bool m_isLink = false;  // set by ClOsEnv::LinkStat only
    bool m_readOnly = false;
    uint32_t m_mode = 0;  // permission bits (0777)
    uint64_t m_size = 0;
    ClOsFileTimes m_times;
};

struct ClOsDirEntry {
    std::string m_name;      // never "." or ".."
    bool m_isDir = false;    // false for a symbolic link, whatever it points at
    bool m_isLink = false;
};

// What makes a file itself rather than a name of it: equal for two names or
// two opens of one file, different for a file that replaced another under
// the same name (while the old one is still open).
struct ClOsFileId {
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    bool operator==(const ClOsFileId&) const = default;
};

enum ClOsOpenFlags : unsigned {
    kOsOpenRead = 0x01,
    kOsOpenWrite = 0x02,
    kOsOpenCreate = 0x04,     // create when missing
    kOsOpenTruncate = 0x08,   // cut to 0 bytes when opened
    kOsOpenExclusive = 0x10,  // with kOsOpenCreate: fail with EEXIST when present
    kOsOpenNoFollow = 0x20,   // a final symbolic link is not followed: ELOOP
};

enum class ClOsLockKind { kShared, kExclusive };

// An open file. Reads and writes are positional; the file has no cursor.
class ClOsFile {
public:
    virtual ~ClOsFile() = default;

    // Reads up to count bytes at offset; *done is less than count only at the end of the file.
    [[nodiscard]] virtual int ReadAt(uint64_t offset, void* buffer, size_t count, size_t* done) = 0;
    // Writes all count bytes at offset, extending the file as needed.
    [[nodiscard]] virtual int WriteAt(uint64_t offset, const void* data, size_t count) = 0;
    [[nodiscard]] virtual int GetSize(uint64_t* size) = 0;
    [[nodiscard]] virtual int SetSize(uint64_t size) = 0;
    // Makes every write before it durable.
    [[nodiscard]] virtual int Sync() = 0;
    [[nodiscard]] virtual int GetTimes(ClOsFileTimes* times) = 0;
    // Advisory whole-file lock, never waiting: EWOULDBLOCK when held elsewhere.
    [[nodiscard]] virtual int Lock(ClOsLockKind kind) = 0;
    [[nodiscard]] virtual int Unlock() = 0;
    // The identity of the file this open refers to, even after its name was removed or reused.
    [[nodiscard]] virtual int GetId(ClOsFileId* id) = 0;
    // Sets the file's permission bits (0777) to mode; writing through this open stays possible.
    [[nodiscard]] virtual int SetMode(uint32_t mode) = 0;
    // Closes the file now and answers what the close answers: some file
    // systems report a failed write-back only here. The file is closed
    // either way, and every later call fails with EBADF. A file never
    // closed this way is closed by its destructor, unheard.
    [[nodiscard]] virtual int Close() = 0;
};

// A view of a file's bytes: read-only from MapFile, writable from
// MapFileWritable.
class ClOsMapping {
public:
    virtual ~ClOsMapping() = default;
    virtual const uint8_t* Data() const = 0;
    virtual size_t Size() const = 0;
    // The bytes to write through; null for a read-only view.
    virtual uint8_t* WritableData() { return nullptr; }
};

class ClOsEnv {
public:
    virtual ~ClOsEnv() = default;

    // The environment in force for this process (POSIX unless replaced).
    static ClOsEnv& Current();
    // Installs env as the current environment (null restores POSIX) and returns the previous one.
    static ClOsEnv* SetCurrent(ClOsEnv* env);
    static ClOsEnv& Posix();

    [[nodiscard]] virtual int OpenFile(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file) = 0;
    // Follows symbolic links.
    [[nodiscard]] virtual int Stat(const std::string& path, ClOsFileInfo* info) = 0;
    // Does not follow a final symbolic link; sets m_isLink.
    [[nodiscard]] virtual int LinkStat(const std::string& path, ClOsFileInfo* info) = 0;
    [[nodiscard]] virtual int ListDir(const std::string& path, std::vector<ClOsDirEntry>* entries) = 0;
    [[nodiscard]] virtual int MakeDir(const std::string& path) = 0;
    // Creates a new folder with an unpredictable name (prefix + random part)
    // inside parent, private to the user (mode 0700).
    [[nodiscard]] virtual int MakeTempDir(const std::string& parent, const std::string& prefix, std::string* made) = 0;
    // Creates a new empty file named prefix + an unpredictable part + suffix
    // inside parent, exclusively (never an existing name) and private to the
    // user (mode 0600). EINVAL when prefix or suffix holds a '/'.
    [[nodiscard]] virtual int MakeTempFile(const std::string& parent, const std::string& prefix,
                                           const std::string& suffix, std::string* made) = 0;
    [[nodiscard]] virtual int RemoveDir(const std::string& path) = 0;
    [[nodiscard]] virtual int RemoveFile(const std::string& path) = 0;
    // Replaces an existing target atomically.
    [[nodiscard]] virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Swaps two existing entries (files or folders, alike or not) in one
    // step: each name then names what the other named, and no moment shows
    // either name missing. Durable as a rename is: once the parent folder is
    // synced (SyncDir). Two names in one folder are exchanged as a whole
    // across a crash, so keep both in one folder where a crash must never
    // leave a mix (across two folders each one's entries may survive apart).
    // ENOENT when either is missing, EINVAL when one is inside the other,
    // EBUSY for the root.
    [[nodiscard]] virtual int Exchange(const std::string& first, const std::string& second) = 0;
    // The identity of the file a path names (following symbolic links).
    [[nodiscard]] virtual int GetFileId(const std::string& path, ClOsFileId* id) = 0;
    // Makes the folder's entries (creations, renames, removals) durable.
    [[nodiscard]] virtual int SyncDir(const std::string& path) = 0;
    // Makes everything written to the file system that holds path durable,
    // files' bytes and folders' entries alike, as a Sync of every file and
    // a SyncDir of every folder would, in one call however many files were
    // written; a failed write-back of any of them, since it was last
    // reported, fails it.
    [[nodiscard]] virtual int SyncFileSystem(const std::string& path) = 0;
    [[nodiscard]] virtual int SetReadOnly(const std::string& path, bool readOnly) = 0;
    // The permission bits a file created by name gets: 0666 less the umask.
    virtual uint32_t NewFileMode() = 0;
    // Maps length bytes at offset (length 0: up to the end of the file, which
    // may give an empty mapping with null Data()). A range past the end of
    // the file gives EINVAL; a folder gives EISDIR.
    [[nodiscard]] virtual int MapFile(const std::string& path, uint64_t offset, size_t length,
                                      std::unique_ptr<ClOsMapping>* mapping) = 0;
    // Maps the whole file for reading and writing; what is written to the
    // view reaches the file, at the latest when the mapping is destroyed.
    // An empty file gives an empty mapping with null data; a folder gives EISDIR.
    [[nodiscard]] virtual int MapFileWritable(const std::string& path, std::unique_ptr<ClOsMapping>* mapping) = 0;

    // Wall-clock time, nanoseconds since 1970 (UTC).
    virtual int64_t NowNanos() = 0;
    // Milliseconds from an arbitrary start, wrapping at 32 bits.
    virtual uint32_t TickCount() = 0;
    virtual void SleepMillis(uint32_t ms) = 0;
};
