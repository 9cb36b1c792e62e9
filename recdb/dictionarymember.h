// DBW_MEMBER (4 bytes): one participant of a set or key; DBW_KEY_PART
// (7 bytes): one component of a key, in key order. Both in NAME.DBS.
//
// DBW_MEMBER
// OFFSET SIZE MEANING
//   0     2   record type number
//   2     2   field number, within that type, of the type's link field for the set or key
//
// DBW_KEY_PART
// OFFSET SIZE MEANING
//   0     2   field number within the indexed record type
//   2     1   flags: bit 0 descending order; bit 2 variable length
//   3     1   not read
//   4     2   length
//   6     1   data type (as DBW_FIELD byte 0)
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

struct DBW_MEMBER {
    static constexpr uint32_t kSize = 4;
    uint8_t m_bytes[kSize] = {};

    uint16_t RecordType() const { return LeLoad16(m_bytes + 0); }
    uint16_t Field() const { return LeLoad16(m_bytes + 2); }

    void SetRecordType(uint16_t v) { LeStore16(m_bytes + 0, v); }
    void SetField(uint16_t v) { LeStore16(m_bytes + 2, v); }
};

enum DB_KEY_PART_FLAGS : uint8_t {
    kDbPartDescending = 0x01,
    kDbPartVariable = 0x04,
};

struct DBW_KEY_PART {
    static constexpr uint32_t kSize = 7;
    uint8_t m_bytes[kSize] = {};

    uint16_t Field() const { return LeLoad16(m_bytes + 0); }
    uint8_t Flags() const { return m_bytes[2]; }
    uint16_t Length() const { return LeLoad16(m_bytes + 4); }
    uint8_t DataType() const { return m_bytes[6]; }

    void SetField(uint16_t v) { LeStore16(m_bytes + 0, v); }
    void SetFlags(uint8_t v) { m_bytes[2] = v; }
    void SetLength(uint16_t v) { LeStore16(m_bytes + 4, v); }
    void SetDataType(uint8_t v) { m_bytes[6] = v; }
};
