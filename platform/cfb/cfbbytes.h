// Little-endian field access for the compound file's fixed byte layouts.
//
// Only the layout headers (cfbheader.h, cfbdirentry.h) and the sector
// tables use these; everything else goes through their accessors.
#pragma once

#include <cstdint>

inline uint16_t CfbGet16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t CfbGet32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t CfbGet64(const uint8_t* p)
{
    return static_cast<uint64_t>(CfbGet32(p)) | (static_cast<uint64_t>(CfbGet32(p + 4)) << 32);
}

inline void CfbPut16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void CfbPut32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void CfbPut64(uint8_t* p, uint64_t v)
{
    CfbPut32(p, static_cast<uint32_t>(v));
    CfbPut32(p + 4, static_cast<uint32_t>(v >> 32));
}
