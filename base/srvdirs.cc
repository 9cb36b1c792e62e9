/*
 * Answers questions about folders and file sizes and creates folder paths level by level.
 * DirMustExist finds where the creatable part of a path begins, then passes ever longer prefixes
 * to DirCreator, which relies on IsDirExist to accept folders already there. The creating
 * functions return 0 for success and -1 for failure, while IsDirExist returns 1 for yes.
 */
#include "base/srvdirs.h"

#include <cstring>
#include <string>

#include "platform/win/drives.h"
#include "platform/win/fileapi.h"

namespace {

constexpr size_t kMaxMustExistPath = 255;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Where DirMustExist starts stepping: behind "X:", at the fourth separator
// of a path that begins with one (past "\\server\share"), else 0. npos when
// such a path has fewer than four separators.
size_t CreationStart(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':')
        return 2;
    if (path.empty() || !IsSeparator(path[0]))
        return 0;
    int separators = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i]) && ++separators == 4)
            return i;
    }
    return std::string::npos;
}

}  // namespace

int IsDirExist(const char* path)
{
    if (!path || !*path)
        return 0;
    size_t length = std::strlen(path);
    // Paths of one to three characters, such as "C:\", are judged by drive type instead of file
    // attributes.
    if (length < 4)
        return GetDriveTypeA(path) != DRIVE_UNKNOWN ? 1 : 0;
    std::string folder(path, length);
    if (IsSeparator(folder.back()))
        folder.pop_back();
    DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int64_t GetFileSizeX(const char* path)
{
    if (!path)
        return -1;
    // The directory search comes first because it gives the size without opening the file; opening
    // is the fallback. A high part of 1 and a low part of 0 make 4294967296.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER size;
    BOOL known = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return known ? static_cast<int64_t>(size.QuadPart) : -1;
}

int DirCreator(const char* path)
{
    if (!path)
        return -1;
    // Creation is tried before the check, so a folder that another process makes in the meantime
    // still counts as success. A plain file of that name gives -1.
    if (CreateDirectoryA(path, nullptr) || IsDirExist(path))
        return 0;
    return -1;
}

int DirMustExist(const char* path)
{
    if (!path || std::strlen(path) > kMaxMustExistPath)
        return -1;
    std::string copy(path);
    if (!copy.empty() && copy.back() == '\\')
        copy.pop_back();
    size_t step = CreationStart(copy);
    // Nothing is left to create: "C:\" shrinks to "C:", whose start 2 equals its length, and an
    // empty path ends here too.
    if (step == std::string::npos || step >= copy.size())
        return -1;
    int result = -1;
    // "C:\a\b" starts at 2 and creates "C:\a", then "C:\a\b". "\\srv\share\a" starts at 11, so the
    // server and share are never created on their own.
    while (step < copy.size()) {
        // A '\' at the step's own start does not end the step.
        size_t end = copy.find('\\', step + 1);
        if (end == std::string::npos)
            end = copy.size();
        // A failed step does not stop the loop; the result returned is that of the last step,
        // which covers the full path.
        result = DirCreator(copy.substr(0, end).c_str());
        step = end;
    }
    return result;
}
