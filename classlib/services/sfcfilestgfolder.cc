// SrvCopyFolder: a folder tree copied entry by entry, links left out.
#include <string>

#include "classlib/services/sfcfilestg.h"
#include "platform/framework/cstring.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"

namespace {

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// True when target is source or lies inside it (names compared ignoring case).
bool TargetInsideSource(const char* source, const char* target)
{
    std::string fullSource, fullTarget;
    if (WinFullPath(source, &fullSource) != 0 || WinFullPath(target, &fullTarget) != 0)
        return false;  // the listing or the creation fails on its own then
    fullSource = WithoutTrailingSeparator(fullSource);
    fullTarget = WithoutTrailingSeparator(fullTarget);
    if (fullTarget.size() < fullSource.size())
        return false;
    const CString head(fullTarget.substr(0, fullSource.size()).c_str());
    if (head.CompareNoCase(fullSource.c_str()) != 0)
        return false;
    return fullTarget.size() == fullSource.size() || fullTarget[fullSource.size()] == '\\' ||
           fullSource.back() == '\\';
}

bool MakeTargetFolder(const char* target)
{
    if (CreateDirectoryA(target, nullptr))
        return true;
    const DWORD attributes = GetFileAttributesA(target);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int CopyTree(const std::string& source, const std::string& target)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((source + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    if (!MakeTargetFolder(target.c_str())) {
        FindClose(find);
        return 0;
    }
    int result = 1;
    do {
        // A link is never followed: it could lead back up the tree (a loop)
        // or out of it.
        if (WinIsDotName(data.cFileName) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string from = source + "\\" + data.cFileName;
        const std::string to = target + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            result = CopyTree(from, to);
        else
            result = CopyFileA(from.c_str(), to.c_str(), FALSE) ? 1 : 0;
    } while (result && FindNextFileA(find, &data));
    FindClose(find);
    return result;
}

}  // namespace

int SrvCopyFolder(const char* source, const char* target)
{
    if (!source || !target)
        return 0;
    if (TargetInsideSource(source, target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyTree(WithoutTrailingSeparator(source), WithoutTrailingSeparator(target));
}
