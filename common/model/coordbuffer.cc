/*
 * Makes room for unpacked coordinates by replacing a buffer that is too small, without copying its
 * old contents.
 */
#include "common/model/coordbuffer.h"

#include <cstdlib>

namespace {
constexpr DWORD kCapacityStep = 1024;
}

bool CoordReserveBuffer(DWORD needed, DWORD** buffer, DWORD* capacity)
{
    const DWORD held = capacity ? *capacity : 0;
    if (needed <= held)
        return true;
    if (needed > 0xFFFFFFFFu - kCapacityStep + 1)
        return false;
    // needed is at least 1 here; 1025 gives (1024 / 1024 + 1) * 1024 = 2048.
    const DWORD rounded = ((needed - 1) / kCapacityStep + 1) * kCapacityStep;
    auto* fresh = static_cast<DWORD*>(std::malloc(sizeof(DWORD) * static_cast<size_t>(rounded)));
    if (!fresh)
        return false;
    if (held != 0)
        std::free(*buffer);
    *buffer = fresh;
    if (capacity)
        *capacity = rounded;
    return true;
}
