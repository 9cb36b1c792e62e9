// Little-endian loads and stores of the fixed-width numbers in stored byte
// layouts. Layout headers build their field accessors on these; nothing else
// shifts bytes of a stored number by hand.
#pragma once

#include <cstdint>

inline uint16_t LeLoad16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t LeLoad32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t LeLoad64(const uint8_t* p)
{
    return static_cast<uint64_t>(LeLoad32(p)) | (static_cast<uint64_t>(LeLoad32(p + 4)) << 32);
}

inline void LeStore16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void LeStore32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void LeStore64(uint8_t* p, uint64_t v)
{
    LeStore32(p, static_cast<uint32_t>(v));
    LeStore32(p + 4, static_cast<uint32_t>(v >> 32));
}
