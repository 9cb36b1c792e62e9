// FindFirstFileA / FindNextFileA / FindClose over a snapshot of a folder's
// listing, and the Windows name-pattern rules.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/fileerrors.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

// One running search. The entries are complete before the handle is handed out and do not change
// afterwards; only m_next moves, under m_mutex.
class ClWinFind final : public ClWinHandleObject {
public:
    std::mutex m_mutex;
    std::vector<WIN32_FIND_DATAA> m_entries;
    size_t m_next = 0;
};

// The cast keeps bytes from 0x80 up, where the Cyrillic letters are, from turning negative when
// char is signed.
uint8_t Fold(char c) { return Cp1251FoldCase(static_cast<uint8_t>(c)); }

// '*' and '?' over the whole name, ignoring case; iterative, with one
// back-tracking point, so no pattern costs more than length * length.
bool GlobMatch(const char* pattern, const char* name)
{
    // The place to return to after a mismatch: the pattern just after the latest '*', and the name
    // position where that '*' stops. An earlier '*' never needs another try, as the latest one can
    // take up the same characters.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // Lets the '*' swallow one more character and tries again. With "a*c" on "abcc", the
            // 'c' fails on 'b', matches the first 'c', finds a character left over, and after one
            // more step matches the last 'c'.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

// The name must be shorter than MAX_PATH, since it is copied with its NUL into cFileName
// unchecked; FindFirstFileA filters out longer ones.
WIN32_FIND_DATAA MakeEntry(const std::string& ansiName, const std::string& hostPath, const ClOsFileInfo& info)
{
    WIN32_FIND_DATAA data;
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = WinAttributesOf(hostPath, info);
    data.ftCreationTime = HostNanosToFileTime(info.m_times.m_created);
    data.ftLastAccessTime = HostNanosToFileTime(info.m_times.m_accessed);
    data.ftLastWriteTime = HostNanosToFileTime(info.m_times.m_modified);
    // A size of 0x140000000 is split into high 1 and low 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(info.m_size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.m_size);
    std::memcpy(data.cFileName, ansiName.c_str(), ansiName.size() + 1);
    return data;
}

// A name that is the start of another sorts first, as its NUL is the smaller byte. Names differing
// only in case compare equal, and the stable sort leaves them in listing order.
bool LessIgnoringCase(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    for (size_t i = 0;; ++i) {
        uint8_t x = Fold(a.cFileName[i]), y = Fold(b.cFileName[i]);
        if (x != y || x == 0)
            return x < y;
    }
}

}  // namespace

bool WinMatchPattern(const char* pattern, const char* name)
{
    std::string p = pattern;
    if (p == "*" || p == "*.*")
        return true;
    bool hasDot = std::strchr(name, '.') != nullptr;
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && !hasDot &&
        GlobMatch(p.substr(0, p.size() - 2).c_str(), name))
        return true;  // "NAME.*" also finds NAME
    // "*." finds "Makefile" but not "a.txt". The patterns "." and ".." are left out so that they
    // go to GlobMatch and match themselves.
    if (!p.empty() && p.back() == '.' && p != "." && p != "..")
        return !hasDot && GlobMatch(p.substr(0, p.size() - 1).c_str(), name);
    return GlobMatch(p.c_str(), name);
}

// Reads the whole folder at once into a ClWinFind, so files made or deleted later do not disturb
// FindNextFileA.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData)
{
    std::string full;
    if (!findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (DWORD err = WinFullPath(fileName, &full)) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    // Only the folder part is resolved to a host path; the last component may hold wildcards and
    // is kept as a pattern. "C:\docs\*.txt" gives "C:\docs\" and "*.txt".
    size_t slash = full.rfind('\\');
    std::string pattern = full.substr(slash + 1);
    std::string folder = full.substr(0, slash + 1);
    std::string host;
    if (DWORD err = WinResolvePath(folder.c_str(), &host)) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    ClOsEnv& env = ClOsEnv::Current();
    std::vector<ClOsDirEntry> listing;
    if (int err = env.ListDir(host, &listing)) {
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<ClWinFind>();
    std::string root, rest;
    WinSplitRoot(folder, &root, &rest);
    // Counts the dot entries at the front, so that the sort can start behind them: below a root,
    // "*" gives two and "a*" none.
    size_t dots = 0;
    if (!pattern.empty() && rest.size() > 1) {
        ClOsFileInfo self;
        if (env.Stat(host, &self) == 0) {
            for (const char* name : {".", ".."}) {
                if (WinMatchPattern(pattern.c_str(), name)) {
                    find->m_entries.push_back(MakeEntry(name, host, self));
                    ++dots;
                }
            }
        }
    }
    for (const ClOsDirEntry& entry : listing) {
        bool lossless = true;
        std::string ansi = Utf8ToAnsi(entry.m_name, &lossless);
        // A name without a Windows-1251 form could not be named back: skip it.
        if (!lossless || ansi.size() >= MAX_PATH || pattern.empty() || !WinMatchPattern(pattern.c_str(), ansi.c_str()))
            continue;
        std::string path = host == "/" ? "/" + entry.m_name : host + "/" + entry.m_name;
        ClOsFileInfo info;
        // LinkStat, so that a link is listed with its own data.
        if (env.LinkStat(path, &info) != 0)
            continue;  // gone meanwhile
        find->m_entries.push_back(MakeEntry(ansi, path, info));
    }
    // A path ending in '\' leaves the pattern empty and also ends here, since no entry is added
    // for it.
    if (find->m_entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // "." and ".." first, as Windows lists them; then the names in order.
    std::stable_sort(find->m_entries.begin() + static_cast<std::ptrdiff_t>(dots), find->m_entries.end(),
                     LessIgnoringCase);
    *findData = find->m_entries[0];
    find->m_next = 1;
    return WinAddHandle(find);
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData)
{
    // The shared pointer keeps the snapshot alive for this call even if another thread closes the
    // handle meanwhile.
    std::shared_ptr<ClWinFind> find = WinFindHandleAs<ClWinFind>(findFile);
    if (!find)
        return WinFail(ERROR_INVALID_HANDLE);
    if (!findData)
        return WinFail(ERROR_INVALID_PARAMETER);
    // The end test and the step forward belong under one lock, so that two threads sharing a
    // handle never get the same entry.
    std::lock_guard<std::mutex> lock(find->m_mutex);
    if (find->m_next >= find->m_entries.size())
        return WinFail(ERROR_NO_MORE_FILES);
    *findData = find->m_entries[find->m_next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile)
{
    // Checks the kind of handle first, so that CloseHandle is reached only for a search.
    if (!WinFindHandleAs<ClWinFind>(findFile))
        return WinFail(ERROR_INVALID_HANDLE);
    return CloseHandle(findFile);
}
