// A value record of one 4-byte value (the value list's layout,
// engine/attrib/attrvaluelist.h: length 8, count 1, the value), for the attribute
// kinds that compute their value. Each kind keeps one such record for all
// its objects, so the pointer handed out stays valid while what it shows
// follows the latest value asked of any of them.
#pragma once

#include <cstdint>

#include "engine/attrib/attrvaluelist.h"

class TavValueRecord {
public:
    const void* Set(uint32_t value)
    {
        LeStore32(m_bytes, 8);
        LeStore32(m_bytes + 4, 1);
        LeStore32(m_bytes + kAttrValueHeader, value);
        return m_bytes;
    }

private:
    uint8_t m_bytes[kAttrValueHeader + 4] = {};
};
