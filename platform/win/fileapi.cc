// Open files: CreateFileA and the functions on a file handle.
#include "platform/win/fileapi.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/win/fileerrors.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

// One bit out of each mask is enough to count as that access. A request with none of them opens
// with neither, and ReadFile and WriteFile then refuse the handle.
constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

// The access and share mode of each open file of this process, by host path.
struct OpenShare {
    bool m_read;
    bool m_write;
    // The FILE_SHARE_ bits this open grants to the others.
    DWORD m_share;
};

// A multimap, because one path can be open several times; each open file has its own entry.
struct ShareTable {
    std::mutex m_mutex;
    std::multimap<std::string, OpenShare> m_opens;
};

ShareTable& Shares()
{
    static ShareTable s_shares;
    return s_shares;
}

// Checked in both directions: the access of each side must be granted by the share mode of the
// other. If a reads and shares only reading, a b that wants to write conflicts, however much b
// itself shares.
bool Conflicts(const OpenShare& a, const OpenShare& b)
{
    return (a.m_read && !(b.m_share & FILE_SHARE_READ)) || (a.m_write && !(b.m_share & FILE_SHARE_WRITE)) ||
           (b.m_read && !(a.m_share & FILE_SHARE_READ)) || (b.m_write && !(a.m_share & FILE_SHARE_WRITE));
}

// The object behind a file handle. It owns the host file and stands for one entry in the share
// table, which CreateFileA adds before constructing it and the destructor takes out. A call in
// progress holds a shared_ptr, so the object outlives a handle closed meanwhile on another thread.
class ClWinFile final : public ClWinHandleObject {
public:
    ClWinFile(ClOsEnv* env, std::unique_ptr<ClOsFile> file, std::string hostPath, OpenShare share, bool deleteOnClose)
        : m_env(env), m_file(std::move(file)), m_hostPath(std::move(hostPath)), m_share(share),
          m_deleteOnClose(deleteOnClose)
    {
    }

    ~ClWinFile() override
    {
        // The host file goes first, so that an open admitted once the entry is gone does not meet
        // this one still in use.
        m_file.reset();
        ShareTable& shares = Shares();
        {
            std::lock_guard<std::mutex> lock(shares.m_mutex);
            auto range = shares.m_opens.equal_range(m_hostPath);
            for (auto it = range.first; it != range.second; ++it) {
                // Entries carry no owner, but those with equal values are interchangeable, so
                // removing any one match is right. The break is needed: erase invalidates the
                // iterator, and the other matches belong to other handles.
                if (it->second.m_share == m_share.m_share && it->second.m_read == m_share.m_read &&
                    it->second.m_write == m_share.m_write) {
                    shares.m_opens.erase(it);
                    break;
                }
            }
        }
        if (m_deleteOnClose)
            (void)m_env->RemoveFile(m_hostPath);
    }

    // Gives the caller the result of closing, which a destructor could not report. The share entry
    // stays until the object is destroyed.
    int CloseNow() override { return m_file->Close(); }

    ClOsFile& File() { return *m_file; }
    bool CanRead() const { return m_share.m_read; }
    bool CanWrite() const { return m_share.m_write; }

    std::mutex m_mutex;  // guards m_position
    // Byte offset kept here and passed to each host read and write, so two handles on the same
    // file move independently.
    uint64_t m_position = 0;

private:
    // Not owned. It must outlive this object, because the destructor may call RemoveFile on it.
    ClOsEnv* m_env;  // the environment the file was opened in
    std::unique_ptr<ClOsFile> m_file;
    std::string m_hostPath;
    OpenShare m_share;
    bool m_deleteOnClose;
};

// Sets the last error itself, so callers only return their own failure value on null.
std::shared_ptr<ClWinFile> FileOf(HANDLE handle)
{
    std::shared_ptr<ClWinFile> file = WinFindHandleAs<ClWinFile>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

HANDLE FailHandle(DWORD err)
{
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
}

// Moves the position; false with the last error set when the result would
// be negative (or, with fits32, above 32 bits).
bool MovePointer(ClWinFile& file, int64_t distance, DWORD method, bool fits32, uint64_t* newPosition)
{
    // The caller holds file.m_mutex, since the position is read here and written below.
    int64_t base = 0;
    if (method == FILE_CURRENT) {
        base = static_cast<int64_t>(file.m_position);
    } else if (method == FILE_END) {
        uint64_t size = 0;
        if (int err = file.File().GetSize(&size)) {
            SetLastErrorFromErrno(err);
            return false;
        }
        base = static_cast<int64_t>(size);
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    int64_t target;
    // The position is untouched on failure: from 10, a distance of -20 would give -10 and is
    // refused. The builtin catches sums that do not fit in 64 bits.
    if (__builtin_add_overflow(base, distance, &target) || target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    // The highest position allowed is 0xFFFFFFFE, because 0xFFFFFFFF as a 32-bit result is
    // INVALID_SET_FILE_POINTER.
    if (fits32 && target > static_cast<int64_t>(UINT32_MAX) - 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    file.m_position = static_cast<uint64_t>(target);
    *newPosition = file.m_position;
    // SetFilePointer can return 0xFFFFFFFF as the low half of a valid position such as
    // 0x1FFFFFFFF. The cleared last error is what tells that from a failure.
    SetLastError(NO_ERROR);
    return true;
}

}  // namespace

// Works in a fixed order: resolve the path, turn the request into host flags, check what exists,
// then test sharing and open under one lock, and wrap the result in a handle. The security
// attributes and the template handle are ignored.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    std::string host;
    if (DWORD err = WinResolvePath(fileName, &host))
        return FailHandle(err);
    OpenShare share{(desiredAccess & kReadAccess) != 0, (desiredAccess & kWriteAccess) != 0, shareMode};
    unsigned flags = 0;
    if (share.m_read)
        flags |= kOsOpenRead;
    if (share.m_write)
        flags |= kOsOpenWrite;
    switch (creationDisposition) {
    case CREATE_NEW: flags |= kOsOpenCreate | kOsOpenExclusive; break;
    case CREATE_ALWAYS: flags |= kOsOpenCreate | kOsOpenTruncate; break;
    // Adds no flag, so the host open does not create a missing file.
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= kOsOpenCreate; break;
    case TRUNCATE_EXISTING:
        if (!share.m_write)
            return FailHandle(ERROR_INVALID_PARAMETER);
        flags |= kOsOpenTruncate;
        break;
    default: return FailHandle(ERROR_INVALID_PARAMETER);
    }
    // Applies to CREATE_ALWAYS without write access. share.m_write stays false, so WriteFile still
    // refuses the handle.
    if ((flags & kOsOpenTruncate) && !(flags & kOsOpenWrite))
        flags |= kOsOpenWrite;  // truncation needs write access on the host

    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    // Taken before the open, which may create the file. The answer is used again below for the
    // read-only attribute and the last error.
    bool existed = env.Stat(host, &info) == 0;
    if (existed && info.m_isDir)
        return FailHandle(ERROR_ACCESS_DENIED);
    // A file that appears after the Stat is caught by the exclusive flag instead, and its EEXIST
    // gives the same error.
    if (existed && creationDisposition == CREATE_NEW)
        return FailHandle(ERROR_FILE_EXISTS);
    if (existed && info.m_readOnly && (flags & (kOsOpenWrite | kOsOpenTruncate)))
        return FailHandle(ERROR_ACCESS_DENIED);

    ShareTable& shares = Shares();
    // Held from the conflict test until the entry is added, so two conflicting opens cannot both
    // pass. The test must also precede OpenFile, which may truncate a file somebody else has open.
    std::unique_lock<std::mutex> lock(shares.m_mutex);
    auto range = shares.m_opens.equal_range(host);
    for (auto it = range.first; it != range.second; ++it) {
        if (Conflicts(it->second, share))
            return FailHandle(ERROR_SHARING_VIOLATION);
    }
    std::unique_ptr<ClOsFile> file;
    if (int err = env.OpenFile(host, flags, &file))
        return FailHandle(err == EEXIST ? ERROR_FILE_EXISTS : WinErrorForHostPath(err, host));
    shares.m_opens.emplace(host, share);
    // Released before a ClWinFile exists, because its destructor locks the same mutex.
    lock.unlock();

    // Set only after the open, so that the creator can still write to its new read-only file
    // through this handle. An existing file keeps its attributes.
    if (!existed && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY))
        (void)env.SetReadOnly(host, true);
    HANDLE handle = WinAddHandle(
        std::make_shared<ClWinFile>(&env, std::move(file), host, share, (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0));
    // The handle is valid in both cases; the last error is how a caller learns whether the file
    // was already there.
    bool reportsExisting = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    // Cleared before the checks, so a refused call reports 0 bytes.
    if (bytesRead)
        *bytesRead = 0;
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    // Overlapped requests are not supported. A null buffer is accepted only for a count of 0.
    if (overlapped || (!buffer && bytesToRead))
        return WinFail(ERROR_INVALID_PARAMETER);
    if (!file->CanRead())
        return WinFail(ERROR_ACCESS_DENIED);
    // Covers the read and the advance together, so two threads on one handle get consecutive
    // ranges and not the same one twice.
    std::lock_guard<std::mutex> lock(file->m_mutex);
    size_t done = 0;
    int err = file->File().ReadAt(file->m_position, buffer, bytesToRead, &done);
    // Done before err is looked at: bytes that arrived ahead of an error are counted and the
    // position moves past them. A read that gets 0 bytes without an error still returns TRUE.
    file->m_position += done;
    if (bytesRead)
        *bytesRead = static_cast<DWORD>(done);
    if (err)
        return WinFail(Win32ErrorFromErrno(err));
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    if (overlapped || (!buffer && bytesToWrite))
        return WinFail(ERROR_INVALID_PARAMETER);
    if (!file->CanWrite())
        return WinFail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> lock(file->m_mutex);
    // WriteAt reports no partial count. On an error the position stays put and *bytesWritten
    // remains 0, even if part of the data reached the file.
    if (int err = file->File().WriteAt(file->m_position, buffer, bytesToWrite))
        return WinFail(err == ENOSPC ? ERROR_DISK_FULL : Win32ErrorFromErrno(err));
    file->m_position += bytesToWrite;
    if (bytesWritten)
        *bytesWritten = bytesToWrite;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // The halves are joined as unsigned values, so the low one is not sign-extended into the high
    // one: high -1 with low 0xFFFFFFF0 gives -16. Without a high half the low one is a signed
    // distance by itself.
    int64_t distance = distanceToMoveHigh
                           ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                                  static_cast<uint32_t>(distanceToMove))
                           : distanceToMove;
    std::lock_guard<std::mutex> lock(file->m_mutex);
    uint64_t position = 0;
    if (!MovePointer(*file, distance, moveMethod, !distanceToMoveHigh, &position))
        return INVALID_SET_FILE_POINTER;
    // Written only on success; a failed move leaves the caller's high half as it was.
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(position >> 32);
    return static_cast<DWORD>(position);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    std::lock_guard<std::mutex> lock(file->m_mutex);
    uint64_t position = 0;
    if (!MovePointer(*file, distanceToMove.QuadPart, moveMethod, false, &position))
        return FALSE;
    if (newFilePointer)
        newFilePointer->QuadPart = static_cast<LONGLONG>(position);
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    if (!file->CanWrite())
        return WinFail(ERROR_ACCESS_DENIED);
    // Keeps the position steady while it is used as the new size. The file is cut or extended to
    // that offset, and the position itself does not move.
    std::lock_guard<std::mutex> lock(file->m_mutex);
    if (int err = file->File().SetSize(file->m_position))
        return WinFail(err == ENOSPC ? ERROR_DISK_FULL : Win32ErrorFromErrno(err));
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size))
        return INVALID_FILE_SIZE;
    // A size of 0x140000000 gives 1 here and returns 0x40000000.
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so callers need the cleared last error to
    // recognise success.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size.QuadPart);
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* fileSize)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    if (!fileSize)
        return WinFail(ERROR_INVALID_PARAMETER);
    // No lock on m_mutex, since the position plays no part.
    uint64_t size = 0;
    if (int err = file->File().GetSize(&size))
        return WinFail(Win32ErrorFromErrno(err));
    fileSize->QuadPart = static_cast<LONGLONG>(size);
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    // One query fills all three times; null outputs are skipped.
    ClOsFileTimes times;
    if (int err = file->File().GetTimes(&times))
        return WinFail(Win32ErrorFromErrno(err));
    if (creationTime)
        *creationTime = HostNanosToFileTime(times.m_created);
    if (lastAccessTime)
        *lastAccessTime = HostNanosToFileTime(times.m_accessed);
    if (lastWriteTime)
        *lastWriteTime = HostNanosToFileTime(times.m_modified);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    std::shared_ptr<ClWinFile> file = FileOf(handle);
    if (!file)
        return FALSE;
    // Runs without m_mutex, so a long sync does not hold up reads and writes on the same handle.
    if (int err = file->File().Sync())
        return WinFail(Win32ErrorFromErrno(err));
    return TRUE;
}
