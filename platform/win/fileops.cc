// File and folder operations by name: delete, folders, copy, move,
// attributes and the temporary folder.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/fileerrors.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

// The folder part of a host path: "/a/b" gives "/a", while "/a" and a name without a slash give
// "/".
std::string ParentOf(const std::string& hostPath)
{
    size_t slash = hostPath.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

BOOL FailHost(int err, const std::string& hostPath) { return WinFail(WinErrorForHostPath(err, hostPath)); }

// Copies the bytes of one host file to another (made or truncated).
BOOL CopyHostFile(ClOsEnv& env, const std::string& from, const std::string& to, bool failIfExists)
{
    // Both files are held by unique_ptr, so they are released on each early return below.
    std::unique_ptr<ClOsFile> source, target;
    if (int err = env.OpenFile(from, kOsOpenRead, &source))
        return FailHost(err, from);
    ClOsFileInfo info;
    // The target is examined before it is opened, because the open truncates it: a refusal here
    // leaves an existing file's content as it was.
    bool targetExists = env.Stat(to, &info) == 0;
    if (targetExists && failIfExists)
        return WinFail(ERROR_FILE_EXISTS);
    if (targetExists && (info.m_isDir || info.m_readOnly))
        return WinFail(ERROR_ACCESS_DENIED);
    // kOsOpenExclusive covers the time between the Stat above and this open. A target that appears
    // in between makes the open fail with EEXIST, which gives the same ERROR_FILE_EXISTS as the
    // earlier check.
    unsigned flags = kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate | (failIfExists ? kOsOpenExclusive : 0u);
    if (int err = env.OpenFile(to, flags, &target))
        return err == EEXIST ? WinFail(ERROR_FILE_EXISTS) : FailHost(err, to);
    std::string buffer(1 << 16, '\0');
    // Copies in pieces of up to 65536 bytes. The offset moves on by what was really read, so a
    // short read is harmless, and a read of 0 bytes marks the end.
    for (uint64_t offset = 0;;) {
        size_t done = 0;
        if (int err = source->ReadAt(offset, buffer.data(), buffer.size(), &done))
            return WinFail(Win32ErrorFromErrno(err));
        if (done == 0)
            break;
        if (int err = target->WriteAt(offset, buffer.data(), done))
            return WinFail(err == ENOSPC ? ERROR_DISK_FULL : Win32ErrorFromErrno(err));
        offset += done;
    }
    // The read-only bit is carried over last, once the data is written. The result of SetReadOnly
    // is dropped on purpose: the copy counts as done even when the bit could not be set.
    ClOsFileInfo sourceInfo;
    if (env.Stat(from, &sourceInfo) == 0 && sourceInfo.m_readOnly)
        (void)env.SetReadOnly(to, true);
    return TRUE;
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName)
{
    std::string host;
    if (DWORD err = WinResolvePath(fileName, &host))
        return WinFail(err);
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    // LinkStat: a symbolic link is deleted itself, whatever it points at.
    if (int err = env.LinkStat(host, &info))
        return FailHost(err, host);
    // The read-only bit counts only for real files; for a link it is ignored, since the link
    // itself goes and not the file it names. Folders are refused here and need RemoveDirectoryA.
    if (info.m_isDir || (info.m_readOnly && !info.m_isLink))
        return WinFail(ERROR_ACCESS_DENIED);
    if (int err = env.RemoveFile(host))
        return FailHost(err, host);
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    std::string host;
    if (DWORD err = WinResolvePath(pathName, &host))
        return WinFail(err);
    // ENOENT can only concern a folder on the way to the new one, so it becomes
    // ERROR_PATH_NOT_FOUND directly, without the extra Stat in WinErrorForHostPath.
    if (int err = ClOsEnv::Current().MakeDir(host))
        return WinFail(err == EEXIST ? ERROR_ALREADY_EXISTS : err == ENOENT ? ERROR_PATH_NOT_FOUND
                                                                            : WinErrorForHostPath(err, host));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName)
{
    std::string host;
    if (DWORD err = WinResolvePath(pathName, &host))
        return WinFail(err);
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    if (int err = env.LinkStat(host, &info))
        return FailHost(err, host);
    // A link to a folder is a file-like entry for the host, so RemoveFile takes it away and the
    // folder behind it keeps its content. WinAttributesOf supplies the directory bit by following
    // the link; links without that bit go on to the m_isDir test.
    if (info.m_isLink && (WinAttributesOf(host, info) & FILE_ATTRIBUTE_DIRECTORY)) {
        if (int err = env.RemoveFile(host))
            return FailHost(err, host);
        return TRUE;
    }
    if (!info.m_isDir)
        return WinFail(ERROR_DIRECTORY);
    // Hosts may report a folder that still has entries as either ENOTEMPTY or EEXIST, so both are
    // accepted.
    if (int err = env.RemoveDir(host))
        return WinFail(err == ENOTEMPTY || err == EEXIST ? ERROR_DIR_NOT_EMPTY : WinErrorForHostPath(err, host));
    return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    std::string from, to;
    if (DWORD err = WinResolvePath(existingFileName, &from))
        return WinFail(err);
    if (DWORD err = WinResolvePath(newFileName, &to))
        return WinFail(err);
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    if (int err = env.Stat(from, &info))
        return FailHost(err, from);
    if (info.m_isDir)
        return WinFail(ERROR_ACCESS_DENIED);
    // Must come before CopyHostFile: opening the target truncates it, and with one path for both
    // sides that would empty the source before a byte is read.
    if (from == to)
        return WinFail(failIfExists ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
    return CopyHostFile(env, from, to, failIfExists != FALSE);
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) { return MoveFileExA(existingFileName, newFileName, 0); }

// Tries a host rename first, and falls back to copy and delete only when the rename reports EXDEV
// and the flags allow it. Conflicts with an existing target are settled before the rename, since a
// host rename would silently replace a file.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags)
{
    std::string from, to, fullTo;
    if (DWORD err = WinResolvePath(existingFileName, &from))
        return WinFail(err);
    if (DWORD err = WinResolvePath(newFileName, &to))
        return WinFail(err);
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo fromInfo, toInfo;
    if (int err = env.LinkStat(from, &fromInfo))
        return FailHost(err, from);
    if (from == to) {
        // The target named the source ignoring case: a change of case only.
        (void)WinFullPath(newFileName, &fullTo);
        // The resolved path carries the spelling found on the host, so the new spelling is taken
        // from the caller's full path. Moving "readme.txt" to "README.TXT" resolves both names to
        // the same entry, and the last component "README.TXT" is then put behind the source's
        // folder.
        size_t slash = fullTo.rfind('\\');
        to = ParentOf(from) + "/" + AnsiToUtf8(fullTo.substr(slash + 1));
        // The spelling is the same too, so there is nothing to rename.
        if (to == from)
            return TRUE;
    } else if (env.LinkStat(to, &toInfo) == 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return WinFail(ERROR_ALREADY_EXISTS);
        // Even with MOVEFILE_REPLACE_EXISTING only a non-folder may replace a writable non-folder.
        if (toInfo.m_isDir || fromInfo.m_isDir || toInfo.m_readOnly)
            return WinFail(ERROR_ACCESS_DENIED);
    }
    int err = env.Rename(from, to);
    // Folders are left out because CopyHostFile copies the bytes of a single file. The source is
    // removed only after a complete copy, and the result of that removal goes into err so that the
    // test below covers both ways of moving.
    if (err == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !fromInfo.m_isDir) {
        // CopyHostFile has already set the last error, so FALSE is passed on as it is.
        if (!CopyHostFile(env, from, to, false))
            return FALSE;
        err = env.RemoveFile(from);
    }
    if (err)
        return WinFail(err == EXDEV ? ERROR_NOT_SAME_DEVICE : WinErrorForHostPath(err, from));
    // A rename changes folder entries, so it is the folders that are synced: the one that gained
    // the name, then the one that lost it if that is a different one.
    if (flags & MOVEFILE_WRITE_THROUGH) {
        if (int syncErr = env.SyncDir(ParentOf(to)))
            return WinFail(Win32ErrorFromErrno(syncErr));
        if (ParentOf(to) != ParentOf(from)) {
            if (int syncErr = env.SyncDir(ParentOf(from)))
                return WinFail(Win32ErrorFromErrno(syncErr));
        }
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName)
{
    std::string host;
    if (DWORD err = WinResolvePath(fileName, &host)) {
        SetLastError(err);
        return INVALID_FILE_ATTRIBUTES;
    }
    ClOsFileInfo info;
    if (int err = ClOsEnv::Current().LinkStat(host, &info)) {
        SetLastError(WinErrorForHostPath(err, host));
        return INVALID_FILE_ATTRIBUTES;
    }
    return WinAttributesOf(host, info);
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes)
{
    std::string host;
    if (DWORD err = WinResolvePath(fileName, &host))
        return WinFail(err);
    // The bit is set or cleared to match: FILE_ATTRIBUTE_NORMAL, for example, makes a read-only
    // file writable again.
    if (int err = ClOsEnv::Current().SetReadOnly(host, (fileAttributes & FILE_ATTRIBUTE_READONLY) != 0))
        return FailHost(err, host);
    return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer)
{
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset, empty or relative is passed over for "/tmp".
    std::string host = tmp && tmp[0] == '/' ? tmp : "/tmp";
    // "/var/tmp//" becomes "/var/tmp"; the size test keeps a plain "/" from becoming empty.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    std::string win;
    if (!WinPathFromHost(host, &win)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (win.back() != '\\')
        win += '\\';
    // The two results differ by the NUL: for a path of 7 characters a short or null buffer gives
    // 8, the size needed, and a successful call gives 7, the length written.
    if (bufferLength < win.size() + 1 || !buffer)
        return static_cast<DWORD>(win.size() + 1);
    std::memcpy(buffer, win.c_str(), win.size() + 1);
    return static_cast<DWORD>(win.size());
}
