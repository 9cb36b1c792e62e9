/*
 * Holds a last error for each thread and translates host errno values into Win32 codes for it.
 */
#include "platform/win/hresult.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD err) { t_lastError = err; }

DWORD Win32ErrorFromErrno(int err)
{
    // Several errno values share a code, so the way back is lost: EACCES, EPERM, EROFS and EISDIR
    // all become 5.
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    // This gives 183, not ERROR_FILE_EXISTS (80); code that tests for 80 does not see it.
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: return ERROR_DISK_FULL;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EIO: return ERROR_GEN_FAILURE;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ECANCELED: return ERROR_CANCELLED;
    case ENOSYS:
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    // An errno without a case still reads as a failure (31), never as success.
    default: return ERROR_GEN_FAILURE;
    }
}

// Call it straight after the failing call, since another library call in between may change errno.
void SetLastErrorFromErrno() { SetLastError(Win32ErrorFromErrno(errno)); }

void SetLastErrorFromErrno(int err) { SetLastError(Win32ErrorFromErrno(err)); }
