/*
 * Creates, copies and deletes files and folders named by Windows paths. Most functions first make
 * the name a full path, so that measuring the root and cutting at separators work on one form; the
 * two that make temporary entries in a given parent resolve it to a host path and convert the
 * result back. Folder creation runs through CheckAndCreateDirectory, while SrvEmptyDir and
 * SrvDeleteDir call each other to take down a tree. Causes of failure travel in the thread's last
 * error, so its value has to be read before another call can change it.
 */
#include "base/filehelp.h"

#include <cstring>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/drives.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The full form of path, or false when it cannot be made in MAX_PATH characters.
bool FullPath(const char* path, std::string* full)
{
    char buffer[MAX_PATH];
    DWORD length = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    // When the buffer is too small the call returns the size it needs, so a length not below the
    // buffer size means that buffer holds no usable path.
    if (length == 0 || length >= sizeof buffer)
        return false;
    full->assign(buffer, length);
    return true;
}

// Length of the root of a full path: "C:\" or "\\server\share\" (or the
// whole "\\server\share" when nothing follows); 0 for any other form.
size_t RootLength(const std::string& path)
{
    // "C:\a" gives 3 and a bare "C:" gives 2; "\\srv\pub\x" gives 10, the separator after the
    // share included, and "\\srv\pub" gives its whole length, 9.
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    }
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\')
        return 0;
    size_t server = path.find('\\', 2);
    if (server == std::string::npos || server == 2)
        return 0;
    size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share + 1;
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates path (root excluded, no trailing separator) and its missing parents.
bool CreateFolderChain(const std::string& path, size_t rootLength)
{
    // An existing entry ends the recursion: a folder is success, a file of that name is failure.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return IsFolder(path);
    size_t cut = path.rfind('\\');
    // Parents come first. With "C:\a\b" and root length 3 the cut is 4, so "C:\a" is handled
    // first; its own cut, 2, lies inside the root and stops the descent.
    if (cut != std::string::npos && cut >= rootLength && !CreateFolderChain(path.substr(0, cut), rootLength))
        return false;
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

HRESULT LastErrorResult()
{
    DWORD err = GetLastError();
    // HRESULT_FROM_WIN32(0) would be S_OK and report a failure as success.
    return err == 0 ? E_FAIL : HRESULT_FROM_WIN32(err);
}

bool IsAbsence(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

}  // namespace

void DeleteBackSlash(char* path)
{
    if (!path)
        return;
    size_t length = std::strlen(path);
    if (length > 0 && IsSeparator(path[length - 1]))
        path[length - 1] = 0;
}

void AddBackSlash(char* path)
{
    if (!path)
        return;
    size_t length = std::strlen(path);
    if (length > 0 && !IsSeparator(path[length - 1])) {
        path[length] = '\\';
        path[length + 1] = 0;
    }
}

int CheckAndCreateDirectory(const char* path)
{
    // A refusal that sets no error itself, such as an unknown root form, then leaves 0 and not a
    // stale code from earlier work.
    SetLastError(0);
    std::string full;
    if (!path || !FullPath(path, &full))
        return 0;
    size_t rootLength = RootLength(full);
    if (rootLength == 0)
        return 0;
    for (char& c : full)
        c = c == '/' ? '\\' : c;
    bool rootAlone = full.size() == rootLength;
    std::string root = full.substr(0, rootLength);
    // GetDriveTypeA expects a trailing backslash, which "\\srv\pub" still lacks here.
    if (root.back() != '\\')
        root += '\\';
    UINT type = GetDriveTypeA(root.c_str());
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
        return 0;
    if (rootAlone)
        return 1;
    // With the separator left on, CreateFolderChain would cut at the end of the path and not
    // before its last folder.
    if (full.back() == '\\')
        full.pop_back();
    if (full.size() <= rootLength)
        return 1;
    return CreateFolderChain(full, rootLength) ? 1 : 0;
}

HRESULT SrvCreateDirByFName(const char* fileName)
{
    SetLastError(0);
    std::string full;
    if (!fileName || !FullPath(fileName, &full))
        return LastErrorResult();
    size_t cut = full.find_last_of("\\/");
    // The separator stays on the folder: for "C:\a.txt" this gives "C:\", whereas "C:" would mean
    // the current folder of that drive.
    std::string folder = full.substr(0, cut == std::string::npos ? 0 : cut + 1);
    return CheckAndCreateDirectory(folder.c_str()) ? S_OK : LastErrorResult();
}

HANDLE SrvCreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
                     DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    std::string full;
    // The folders are made whatever the disposition, even for opening an existing file, and they
    // stay when CreateFileA then fails.
    if (!fileName || !FullPath(fileName, &full) || FAILED(SrvCreateDirByFName(full.c_str())))
        return INVALID_HANDLE_VALUE;
    return CreateFileA(full.c_str(), desiredAccess, shareMode, securityAttributes, creationDisposition,
                       flagsAndAttributes, templateFile);
}

HRESULT SrvCopyFile(const char* source, const char* target, int failIfExists)
{
    SetLastError(0);
    std::string full;
    if (!source || !target || !FullPath(target, &full))
        return LastErrorResult();
    // FAILED() does not catch this 1, so callers must compare the result with 0 to know that a
    // copy was made.
    if (IsSeparator(full.back()))
        return 1;
    if (HRESULT hr = SrvCreateDirByFName(full.c_str()); FAILED(hr))
        return hr;
    if (failIfExists && GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_FILE_EXISTS);
        return 1;
    }
    if (CopyFileA(source, full.c_str(), failIfExists ? TRUE : FALSE))
        return 0;
    // Catches a target that appeared between the check above and the copy, giving the same answer
    // as that check.
    if (failIfExists && GetLastError() == ERROR_FILE_EXISTS)
        return 1;
    return LastErrorResult();
}

int SrvCreateTmpDir(char* folder, const char* prefix)
{
    if (!folder)
        return 0;
    folder[0] = 0;
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp || !CheckAndCreateDirectory(temp))
        return 0;
    // Only three characters of the prefix are used, so "Report" becomes "Rep".
    return SrvCreateTmpDirIn(folder, temp, std::string(prefix ? prefix : "Srv").substr(0, 3).c_str());
}

namespace {

// The Windows form of a host path made in parent into out (MAX_PATH
// bytes); the entry is removed again when it has none that fits.
int HandBack(char* out, const std::string& made, bool folder)
{
    std::string winPath;
    // At most 259 characters pass, which leaves room for the NUL in the MAX_PATH bytes.
    if (!WinPathFromHost(made, &winPath) || winPath.size() >= MAX_PATH) {
        (void)(folder ? ClOsEnv::Current().RemoveDir(made) : ClOsEnv::Current().RemoveFile(made));
        return 0;
    }
    std::memcpy(out, winPath.c_str(), winPath.size() + 1);
    return 1;
}

bool HasSeparator(const char* text)
{
    return std::strpbrk(text, "\\/") != nullptr;
}

}  // namespace

int SrvCreateTmpDirIn(char* folder, const char* parent, const char* prefix)
{
    if (!folder)
        return 0;
    // Emptied before parent is read, so parent must not point into the same buffer.
    folder[0] = 0;
    std::string hostParent;
    // A separator in the prefix would make part of it a folder name, and the entry would not lie
    // directly in parent.
    if (!parent || !prefix || HasSeparator(prefix) || WinResolvePath(parent, &hostParent) != 0)
        return 0;
    std::string made;
    // The call answers 0 or an errno value, which is translated so that callers find the cause
    // with GetLastError.
    if (int err = ClOsEnv::Current().MakeTempDir(hostParent, AnsiToUtf8(prefix), &made)) {
        SetLastErrorFromErrno(err);
        return 0;
    }
    return HandBack(folder, made, true);
}

int SrvCreateTmpFileIn(char* file, const char* parent, const char* prefix, const char* extension)
{
    if (!file)
        return 0;
    file[0] = 0;
    std::string hostParent;
    if (!parent || !prefix || !extension || HasSeparator(prefix) || HasSeparator(extension) ||
        WinResolvePath(parent, &hostParent) != 0)
        return 0;
    std::string made;
    if (int err = ClOsEnv::Current().MakeTempFile(hostParent, AnsiToUtf8(prefix), AnsiToUtf8(extension), &made)) {
        SetLastErrorFromErrno(err);
        return 0;
    }
    return HandBack(file, made, false);
}

int SrvDeleteFile(const char* name, int removeEmptyFolders)
{
    std::string full;
    if (!name || !FullPath(name, &full))
        return 0;
    bool gone = DeleteFileA(full.c_str()) || IsAbsence(GetLastError());
    // A read-only file is refused with this error; clearing its attributes allows a second try.
    // Other errors are not retried.
    if (!gone && GetLastError() == ERROR_ACCESS_DENIED)
        gone = SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL) && DeleteFileA(full.c_str());
    if (!gone)
        return 0;
    if (removeEmptyFolders) {
        size_t rootLength = RootLength(full);
        // For "C:\a\b\f.txt" the cuts are 6 and 4, trying "C:\a\b" and then "C:\a"; the next cut,
        // 2, is inside the root and ends the loop. A folder that still holds something cannot be
        // removed and ends it earlier, without changing the result 1.
        for (size_t cut = full.rfind('\\'); cut != std::string::npos && cut >= rootLength; cut = full.rfind('\\')) {
            full.resize(cut);
            if (!RemoveDirectoryA(full.c_str()))
                break;
        }
    }
    return 1;
}

int SrvEmptyDir(const char* folder)
{
    std::string base;
    if (!folder || !FullPath(folder, &base))
        return 0;
    if (!IsSeparator(base.back()))
        base += '\\';
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((base + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return IsAbsence(GetLastError()) ? 1 : 0;
    int result = 1;
    do {
        std::string name = data.cFileName;
        // Following ".." would carry the deletion into the parent folder.
        if (name == "." || name == "..")
            continue;
        std::string path = base + name;
        bool deleted;
        // Tested before the folder attribute, because a link to a folder carries both and would
        // otherwise be emptied through.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link goes as an entry; what it points at is left alone.
            deleted = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str()) != FALSE
                                                                          : SrvDeleteFile(path.c_str(), 0) != 0;
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Recurses through SrvDeleteDir; an inner path too long for MAX_PATH fails there and
            // makes the result 0.
            deleted = SrvDeleteDir(path.c_str()) != 0;
        } else {
            deleted = SrvDeleteFile(path.c_str(), 0) != 0;
        }
        if (!deleted)
            result = 0;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return result;
}

int SrvDeleteDir(const char* folder)
{
    std::string path;
    if (!folder || !FullPath(folder, &path))
        return 0;
    // The separator of a root is kept, since "C:" without it names another folder.
    if (path.size() > static_cast<size_t>(RootLength(path)) && IsSeparator(path.back()))
        path.pop_back();
    // Trying the removal first settles empty and absent folders without listing them.
    if (RemoveDirectoryA(path.c_str()) || IsAbsence(GetLastError()))
        return 1;
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Files are refused here, and so are links, whose targets must not be emptied.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    // The result can be ignored: anything left inside makes the removal below fail.
    SrvEmptyDir(path.c_str());
    return RemoveDirectoryA(path.c_str()) ? 1 : 0;
}
