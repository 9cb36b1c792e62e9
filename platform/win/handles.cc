/*
 * Keeps one process-wide map from handle values to shared objects, guarded by a mutex. A lookup
 * hands out a further reference, so the object outlives the lock. CloseHandle takes the entry out
 * first and closes the object afterwards, outside the lock, so a slow close does not hold up other
 * threads.
 */
#include "platform/win/handles.h"

#include <map>
#include <mutex>

#include "platform/win/hresult.h"

namespace {

struct HandleTable {
    std::mutex m_mutex;
    uintptr_t m_next = 0x100;  // multiples of 4, as on Windows; never 0 or -1
    std::map<uintptr_t, std::shared_ptr<ClWinHandleObject>> m_objects;
};

HandleTable& Table()
{
    // Built on the first call, and by one thread only, so handles can be added even while other
    // static objects are being constructed.
    static HandleTable s_table;
    return s_table;
}

}  // namespace

HANDLE WinAddHandle(std::shared_ptr<ClWinHandleObject> object)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    uintptr_t value = table.m_next;
    table.m_next += 4;
    table.m_objects[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<ClWinHandleObject> WinFindHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.m_objects.end() ? nullptr : it->second;
}

std::shared_ptr<ClWinHandleObject> WinRemoveHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.m_objects.end())
        return nullptr;
    std::shared_ptr<ClWinHandleObject> object = std::move(it->second);
    table.m_objects.erase(it);
    return object;
}

BOOL CloseHandle(HANDLE handle)
{
    // Of two threads closing the same handle, one gets the object and the other gets
    // ERROR_INVALID_HANDLE.
    std::shared_ptr<ClWinHandleObject> object = WinRemoveHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // An object another thread still uses closes when that use ends, unheard.
    if (object.use_count() == 1) {
        // A count of 1 is this local reference alone. CloseNow is called here because a destructor
        // could not report the error.
        if (const int err = object->CloseNow(); err != 0) {
            SetLastError(Win32ErrorFromErrno(err));
            return FALSE;
        }
    }
    return TRUE;
}
