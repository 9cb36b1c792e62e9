// ACCESS_DOC_BASE: copying a store's files to another folder.
//
// The copy takes the storage form the store has in the source folder: the
// cabinet pair ("cbs" and "cab"), else the compound file ("stg"), else the
// data files (NAME.dat, NAME1.dat ... NAME(count-1).dat), always followed
// by the dictionary ("dbs") and the name file ("dbv"). Every copy is made
// writable.
//
// The destination is emptied, never deleted and made again, so a folder
// made private for a working copy keeps its mode. A destination that is
// empty, a root, the source itself or a folder that holds the source is
// refused before anything is touched: emptying it would delete what the
// copy is made from, or everything below a root.
#include <string>

#include "base/filehelp.h"
#include "engine/store/accessdocbase.h"
#include "platform/win/fileapi.h"
#include "platform/win/winpath.h"

namespace {

// The host folder a Windows path names, with a trailing '/'; empty when
// it cannot be resolved.
std::string HostFolder(const char* path)
{
    std::string host;
    if (!path || !*path || WinResolvePath(path, &host) != 0 || host.empty())
        return std::string();
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    return host == "/" ? host : host + "/";
}

bool IsRoot(const char* path)
{
    std::string full, root, rest;
    return WinFullPath(path, &full) != 0 || !WinSplitRoot(full, &root, &rest) || rest.empty() || rest == "\\";
}

// Whether copying into dst may empty it first.
bool DestinationAllowed(const char* dst, const char* src)
{
    const std::string to = HostFolder(dst);
    const std::string from = HostFolder(src);
    if (to.empty() || from.empty() || to == "/" || IsRoot(dst))
        return false;
    // The source itself, or any folder above it.
    return from.compare(0, to.size(), to) != 0;
}

std::string FilePath(const char* folder, const char* name, const char* extension)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + name + "." + extension;
}

// Copies one file, overwriting, and makes the copy writable.
bool CopyOne(const char* dst, const char* src, const char* name, const char* extension)
{
    const std::string from = FilePath(src, name, extension);
    const std::string to = FilePath(dst, name, extension);
    if (SrvCopyFile(from.c_str(), to.c_str(), 0) != 0)
        return false;
    const DWORD attributes = GetFileAttributesA(to.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

}  // namespace

int ACCESS_DOC_BASE::CopyDB(const char* dst, const char* src, const char* name, int count)
{
    return CopyDBFiles(dst, src, name, count);
}

int ACCESS_DOC_BASE::CopyDBFiles(const char* dst, const char* src, const char* name, int count)
{
    if (!DestinationAllowed(dst, src))
        return false;
    if (GetFileAttributesA(dst) != INVALID_FILE_ATTRIBUTES) {
        if (!SrvEmptyDir(dst))
            return false;
    } else if (!CheckAndCreateDirectory(dst)) {
        return false;
    }
    if (!name)
        name = GetDbName();
    if (count == 0)
        count = GetNumberFilesDB();

    if (CopyOne(dst, src, name, "cbs")) {
        if (!CopyOne(dst, src, name, "cab"))
            return false;
    } else if (!CopyOne(dst, src, name, "stg")) {
        if (!CopyOne(dst, src, name, "dat"))
            return false;
        for (int i = 1; i < count; ++i) {
            const std::string numbered = std::string(name) + std::to_string(i);
            if (!CopyOne(dst, src, numbered.c_str(), "dat"))
                return false;
        }
    }
    return CopyOne(dst, src, name, "dbs") && CopyOne(dst, src, name, "dbv");
}
