/*
 * Converts between Windows-1251 paths and UTF-8 host paths. WinFullPath works on the text: it
 * supplies a missing root or folder from the current directory and folds dots. WinResolvePath
 * takes that form, swaps the root for the drive's host folder and walks the components through
 * FindEntry, which looks at the disk. WinPathFromHost goes the other way and gives CurrentPath its
 * first value. The current directory is shared between threads, so CurrentPath and
 * SetCurrentDirectoryA touch it only under its mutex.
 */
#include "platform/win/winpath.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/drives.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"

#include <unistd.h>

namespace {

// An empty m_path means the directory has not been asked for yet; CurrentPath fills it on the
// first read.
struct CurrentDirectory {
    std::mutex m_mutex;
    std::string m_path;  // full Windows form, no trailing separator except at a drive root
};

CurrentDirectory& Current()
{
    static CurrentDirectory s_current;
    return s_current;
}

std::string CurrentPath()
{
    CurrentDirectory& current = Current();
    std::lock_guard<std::mutex> lock(current.m_mutex);
    if (current.m_path.empty()) {
        char host[4096];
        std::string win;
        // The lock is held across this call, so WinPathFromHost must not come back to CurrentPath:
        // one thread cannot lock a std::mutex twice.
        if (::getcwd(host, sizeof host) && WinPathFromHost(host, &win))
            current.m_path = win;
        else
            current.m_path = "C:\\";
    }
    return current.m_path;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters Windows refuses in a file name.
bool IsValidComponent(const std::string& name)
{
    // Unsigned, because Cyrillic letters in Windows-1251 lie above 0x7F; as negative signed values
    // they would be refused as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || std::strchr("<>:\"|?*", c))
            return false;
    }
    return true;
}

// Splits on backslashes only, so callers convert slashes first. Empty pieces are dropped: "\a\\b\"
// gives "a" and "b", so callers may join text without minding doubled separators.
std::vector<std::string> SplitComponents(const std::string& rest)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = rest.find('\\', pos);
        if (end == std::string::npos)
            end = rest.size();
        if (end > pos)
            parts.push_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// The entry of host folder dir that is name (Windows-1251) ignoring case;
// name itself (as UTF-8) when it exists as written or nothing matches.
std::string FindEntry(ClOsEnv& env, const std::string& dir, const std::string& name, bool* found)
{
    std::string asWritten = AnsiToUtf8(name);
    std::string path = dir == "/" ? "/" + asWritten : dir + "/" + asWritten;
    ClOsFileInfo info;
    if (env.LinkStat(path, &info) == 0) {
        *found = true;
        return asWritten;
    }
    std::vector<ClOsDirEntry> entries;
    *found = false;
    // A folder that cannot be listed counts as having no match, not as an error.
    if (env.ListDir(dir, &entries) != 0)
        return asWritten;
    const ClOsDirEntry* match = nullptr;
    for (const ClOsDirEntry& entry : entries) {
        bool lossless = true;
        // An entry without an exact Windows-1251 form is skipped, since a lossy conversion could
        // make it equal to a different name.
        std::string ansi = Utf8ToAnsi(entry.m_name, &lossless);
        // The first in name order, so that the choice does not depend on listing order.
        if (lossless && Cp1251EqualNoCase(ansi, name) && (!match || entry.m_name < match->m_name))
            match = &entry;
    }
    if (!match)
        return asWritten;
    *found = true;
    return match->m_name;
}

}  // namespace

bool WinSplitRoot(const std::string& path, std::string* root, std::string* rest)
{
    // "c:name" is accepted too, with root "C:" and rest "name"; WinFullPath needs this to
    // recognise a path relative to a drive.
    if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) {
        *root = std::string(1, static_cast<char>(path[0] & ~0x20)) + ":";
        *rest = path.substr(2);
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // For "\\server\share\a" serverEnd is 8 and shareEnd 14, which leaves "\a" as the rest.
        size_t serverEnd = 2;
        while (serverEnd < path.size() && !IsSeparator(path[serverEnd]))
            ++serverEnd;
        size_t shareEnd = serverEnd + 1;
        while (shareEnd < path.size() && !IsSeparator(path[shareEnd]))
            ++shareEnd;
        if (serverEnd == 2 || serverEnd >= path.size() || shareEnd == serverEnd + 1)
            return false;
        *root = "\\\\" + path.substr(2, serverEnd - 2) + "\\" + path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
        *rest = path.substr(shareEnd);
    } else {
        return false;
    }
    for (char& c : *rest)
        c = c == '/' ? '\\' : c;
    return true;
}

bool WinIsDotName(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

DWORD WinFullPath(const char* path, std::string* full)
{
    if (!path)
        return ERROR_INVALID_PARAMETER;
    std::string text = path;
    if (text.empty())
        return ERROR_INVALID_NAME;
    std::string root, rest;
    // Tested first so that a malformed share such as "\\server" is refused; the single-separator
    // branch below would put it on drive C:.
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        if (!WinSplitRoot(text, &root, &rest))
            return ERROR_INVALID_NAME;
    } else if (WinSplitRoot(text, &root, &rest)) {
        if (rest.empty() || rest[0] != '\\') {
            // "X:name": against the current directory when it is on that drive.
            std::string currentRoot, currentRest;
            if (WinSplitRoot(CurrentPath(), &currentRoot, &currentRest) && currentRoot == root)
                rest = currentRest + "\\" + rest;
            else
                rest = "\\" + rest;
        }
    } else if (IsSeparator(text[0])) {
        root = "C:";
        rest = text;
    } else if (!WinSplitRoot(CurrentPath() + "\\" + text, &root, &rest)) {
        return ERROR_INVALID_NAME;
    }
    // The branch for "/a" does not go through WinSplitRoot, so its slashes are still unconverted
    // here.
    for (char& c : rest)
        c = c == '/' ? '\\' : c;

    std::vector<std::string> parts;
    for (std::string& part : SplitComponents(rest)) {
        if (part == ".")
            continue;
        // At the root there is nothing to drop and ".." is ignored: "C:\a\..\..\b" becomes "C:\b".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    // The typed text is checked as well, because for a bare "C:" the code above adds a separator
    // to rest that the caller never wrote.
    bool trailing = !rest.empty() && rest.back() == '\\' && !text.empty() && IsSeparator(text.back());
    std::string result = root;
    for (const std::string& part : parts)
        result += "\\" + part;
    // A drive root needs its separator ("C:\"), while a bare share gets one only if it was typed.
    if (parts.empty() ? root[0] != '\\' || trailing : trailing)
        result += "\\";
    if (result.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    *full = std::move(result);
    return 0;
}

DWORD WinResolvePath(const char* path, std::string* hostPath)
{
    std::string full, root, rest;
    if (DWORD err = WinFullPath(path, &full))
        return err;
    WinSplitRoot(full, &root, &rest);
    std::string host;
    UINT type = DRIVE_UNKNOWN;
    if (!LookupDrive(root, &host, &type))
        return root[0] == '\\' ? ERROR_BAD_NETPATH : ERROR_PATH_NOT_FOUND;
    ClOsEnv& env = ClOsEnv::Current();
    bool exists = true;
    for (const std::string& part : SplitComponents(rest)) {
        if (!IsValidComponent(part))
            return ERROR_INVALID_NAME;
        // After the first missing component exists stays false, so later ones are converted
        // without a lookup: there is no folder to search.
        std::string name = exists ? FindEntry(env, host, part, &exists) : AnsiToUtf8(part);
        host = host == "/" ? "/" + name : host + "/" + name;
    }
    *hostPath = std::move(host);
    return 0;
}

bool WinPathFromHost(const std::string& hostPath, std::string* winPath)
{
    if (hostPath.empty() || hostPath[0] != '/')
        return false;
    std::string root, rest;
    if (!FindDriveOfHostPath(hostPath, &root, &rest))
        return false;
    bool lossless = true;
    std::string ansi = Utf8ToAnsi(rest, &lossless);
    if (!lossless)
        return false;
    for (char& c : ansi)
        c = c == '/' ? '\\' : c;
    // Stops at one character so that a lone "\" survives as the root.
    while (ansi.size() > 1 && ansi.back() == '\\')
        ansi.pop_back();
    *winPath = root + (ansi.empty() ? "\\" : ansi);
    return true;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart)
{
    std::string full;
    if (DWORD err = WinFullPath(fileName, &full)) {
        SetLastError(err);
        return 0;
    }
    if (bufferLength < full.size() + 1 || !buffer)
        return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        // A full form has at least one backslash, so rfind succeeds. In "C:\a\b" it finds index 4
        // and the last component starts at 5.
        size_t last = full.rfind('\\');
        *filePart = last + 1 < full.size() ? buffer + last + 1 : nullptr;
    }
    return static_cast<DWORD>(full.size());
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer)
{
    std::string current = CurrentPath();
    if (bufferLength < current.size() + 1 || !buffer)
        return static_cast<DWORD>(current.size() + 1);
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return static_cast<DWORD>(current.size());
}

BOOL SetCurrentDirectoryA(LPCSTR pathName)
{
    std::string full, host;
    DWORD err = WinFullPath(pathName, &full);
    // Resolves the full form, not pathName, so the folder checked is the one stored even if
    // another thread changes the directory meanwhile.
    if (err == 0)
        err = WinResolvePath(full.c_str(), &host);
    if (err == 0) {
        ClOsFileInfo info;
        if (int posixErr = ClOsEnv::Current().Stat(host, &info))
            err = Win32ErrorFromErrno(posixErr);
        else if (!info.m_isDir)
            err = ERROR_DIRECTORY;
    }
    if (err != 0) {
        SetLastError(err);
        return FALSE;
    }
    // "C:\" is three characters long and keeps its separator; "C:\a\" is stored as "C:\a".
    if (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    CurrentDirectory& current = Current();
    // Locked only now, because WinFullPath above may call CurrentPath, which takes the same mutex.
    std::lock_guard<std::mutex> lock(current.m_mutex);
    current.m_path = full;
    return TRUE;
}
