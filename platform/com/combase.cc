// Task memory and the per-thread initialisation counts.
#include "platform/com/combase.h"

#include <cstdlib>

namespace {

thread_local int t_initCount = 0;

HRESULT EnterInit()
{
    // The count before the increment decides: 0 gives S_OK, anything higher S_FALSE. Co and Ole
    // calls on a thread share this count.
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void LeaveInit()
{
    // An unmatched uninitialise is ignored; a negative count would make the next first call return
    // S_FALSE.
    if (t_initCount > 0)
        --t_initCount;
}

}  // namespace

void* CoTaskMemAlloc(size_t size) { return std::malloc(size); }

void* CoTaskMemRealloc(void* block, size_t size) { return std::realloc(block, size); }

void CoTaskMemFree(void* block) { std::free(block); }

HRESULT CoInitialize(void* reserved) { return EnterInit(); }

HRESULT CoInitializeEx(void* reserved, DWORD flags) { return EnterInit(); }

void CoUninitialize() { LeaveInit(); }

HRESULT OleInitialize(void* reserved) { return EnterInit(); }

void OleUninitialize() { LeaveInit(); }
