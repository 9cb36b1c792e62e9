/*
 * Maps host failures to Win32 error codes and host entries to Windows attribute bits. For a
 * missing name the parent folder is probed after the failure, so the answer reflects the folder's
 * state at that moment.
 */
#include "platform/win/fileerrors.h"

#include <cerrno>

#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"

DWORD WinErrorForHostPath(int hostErr, const std::string& hostPath)
{
    if (hostErr == ENOTDIR)
        return ERROR_PATH_NOT_FOUND;
    if (hostErr != ENOENT)
        return Win32ErrorFromErrno(hostErr);
    size_t slash = hostPath.rfind('/');
    // "/a.txt" has its only slash at 0 and gives "/"; "/tmp/a.txt" gives "/tmp".
    std::string folder = slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
    ClOsFileInfo info;
    if (ClOsEnv::Current().Stat(folder, &info) != 0 || !info.m_isDir)
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

BOOL WinFail(DWORD err)
{
    SetLastError(err);
    return FALSE;
}

DWORD WinAttributesOf(const std::string& hostPath, const ClOsFileInfo& linkInfo)
{
    if (linkInfo.m_isLink) {
        ClOsFileInfo target;
        // Stat follows the link; when that fails, as for a dangling link, the directory bit stays
        // off.
        bool toFolder = ClOsEnv::Current().Stat(hostPath, &target) == 0 && target.m_isDir;
        return FILE_ATTRIBUTE_REPARSE_POINT | (toFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    DWORD attributes =
        (linkInfo.m_isDir ? FILE_ATTRIBUTE_DIRECTORY : 0) | (linkInfo.m_readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
