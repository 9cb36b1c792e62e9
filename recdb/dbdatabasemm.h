// MM: the engine-wide settings of the record database, the page-cache size
// and the I/O error hook. No instance state.
//
// The hook receives a 32-bit handle for the failing data file; the handle
// is valid only during that call (the getters answer null and 0 for any
// other), so a stale handle can never reach a closed file.
#pragma once

#include <cstdint>

class MM {
public:
    using ErrorHook = int (*)(uint32_t handle);

    // 1 when no page cache exists yet (the size applies to the next one);
    // 0 and no change while any database is open.
    static int SetSizeCache(uint16_t pages);
    // Installs the hook (null removes it). Its result 1 repeats the failed
    // page read or write; anything else lets it fail.
    static void MmSetErrorHook(ErrorHook hook);
    // For the handle of the hook call in progress: the data file's name and
    // its param (the param given to Melt). Null and 0 for any other handle.
    static const char* MmErrorHookGetFileName(uint32_t handle);
    static int32_t MmErrorHookGetParam(uint32_t handle);
};
