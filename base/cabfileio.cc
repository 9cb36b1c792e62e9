/*
 * Carries out the cabinet reader's file calls on Win32 handles, except that writes and closes of
 * the thread's current output handle are diverted to its ClCabOutput object.
 */
#include "base/cabfileio.h"

#include <cstdint>

#include "platform/win/fileapi.h"

namespace {

thread_local ClCabOutput* t_output = nullptr;

HANDLE AsHandle(CABHANDLE hf) { return reinterpret_cast<HANDLE>(hf); }

// The handle is the object's own address, so it is recognised only on the thread, and during the
// scope, that installed it.
bool IsOutput(CABHANDLE hf) { return t_output && hf == t_output->Handle(); }

}  // namespace

// Keeping the former output lets scopes nest; they must end in reverse order.
ClCabOutputScope::ClCabOutputScope(ClCabOutput* output) : m_previous(t_output) { t_output = output; }

ClCabOutputScope::~ClCabOutputScope() { t_output = m_previous; }

CABHANDLE CabWinOpen(const char* name, int, int)
{
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<CABHANDLE>(file);
}

int32_t CabWinRead(CABHANDLE hf, void* buffer, uint32_t cb)
{
    // The count is returned as a signed 32-bit number, where a larger one would not fit.
    if (cb > INT32_MAX)
        return -1;
    DWORD done = 0;
    return ReadFile(AsHandle(hf), buffer, cb, &done, nullptr) ? static_cast<int32_t>(done) : -1;
}

int32_t CabWinWrite(CABHANDLE hf, const void* buffer, uint32_t cb)
{
    if (IsOutput(hf))
        return t_output->WriteOutput(buffer, cb);
    if (cb > INT32_MAX)
        return -1;
    DWORD done = 0;
    return WriteFile(AsHandle(hf), buffer, cb, &done, nullptr) ? static_cast<int32_t>(done) : -1;
}

int CabWinClose(CABHANDLE hf)
{
    // The output lives on in its owner; only the walk's use of it ends.
    if (IsOutput(hf))
        return 0;
    return CloseHandle(AsHandle(hf)) ? 0 : -1;
}

int32_t CabWinSeek(CABHANDLE hf, int32_t distance, int origin)
{
    LARGE_INTEGER move;
    move.QuadPart = distance;
    LARGE_INTEGER reached{};
    // Origins 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so they pass through
    // unchanged.
    if (origin < 0 || origin > 2 || !SetFilePointerEx(AsHandle(hf), move, &reached, static_cast<DWORD>(origin)))
        return -1;
    // The file pointer has already moved when this reports -1.
    return reached.QuadPart <= INT32_MAX ? static_cast<int32_t>(reached.QuadPart) : -1;
}

void CabUseWinIo(ClCabReader& reader, CABERROR* error)
{
    reader.SetIo(CabWinOpen, CabWinRead, CabWinWrite, CabWinClose, CabWinSeek, error);
}
