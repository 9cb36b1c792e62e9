// The distance argument of IStream::Seek, from a plain count of bytes.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline LARGE_INTEGER SeekMove(int64_t value)
{
    LARGE_INTEGER move;
    move.QuadPart = value;
    return move;
}
