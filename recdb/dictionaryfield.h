// DBW_FIELD: one field of the dictionary (NAME.DBS), 18 bytes. The bytes
// the engine does not read are kept as they were written.
//
// OFFSET SIZE MEANING
//   0     1   data type (DB_FIELD_TYPE)
//   1     2   maximum length in bytes
//   3     1   flags: bit 0 position fixed; bit 1 part of a key; bit 2 variable length
//   4     1   class-layer byte (read with byte 3 as one 16-bit flags word)
//   5     2   link field: its set number (kinds 18 and 19: its key number)
//   7     4   not read by the engine
//  11     2   fixed position (flag bit 0): the byte offset (data fields: in
//             the data part; link fields: in the link area); otherwise the
//             anchor, the nearest earlier field of the type with a fixed position
//  13     5   not read by the engine
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

enum DB_FIELD_TYPE : uint8_t {
    kDbTypeU16 = 0,
    kDbTypeU16b = 1,
    kDbTypeU32 = 2,
    kDbTypeU32b = 3,
    kDbTypeS16 = 4,
    kDbTypeFloat = 5,
    kDbTypeDouble = 6,
    kDbTypeS32 = 7,
    kDbTypeS32b = 8,
    kDbTypeDoubleb = 9,
    kDbTypeString = 10,  // NUL-terminated in the caller's form
    kDbTypeBytes = 11,
    kDbLastDataType = 11,
    // Link field kinds.
    kDbLinkMember = 14,       // link of a member-list record of a set
    kDbLinkOwner = 15,        // link of an owner-list record of a set
    kDbLinkNumbered = 16,     // the record's numbered set
    kDbLinkNumberedBack = 17, // link back to numbered sets holding the record
    kDbLinkIndexRoot = 18,    // root of the record's own index (a key number)
    kDbLinkKeyMember = 19,    // member link to index owners (a key number)
};

enum DB_FIELD_FLAGS : uint8_t {
    kDbFieldFixed = 0x01,
    kDbFieldKey = 0x02,
    kDbFieldVariable = 0x04,
};

struct DBW_FIELD {
    static constexpr uint32_t kSize = 18;
    uint8_t m_bytes[kSize] = {};

    uint8_t DataType() const { return m_bytes[0]; }
    uint16_t MaxLength() const { return LeLoad16(m_bytes + 1); }
    uint8_t Flags() const { return m_bytes[3]; }
    uint8_t ClassByte() const { return m_bytes[4]; }
    // Bytes 3 and 4 as the class layer's flags word.
    uint16_t FlagsWord() const { return LeLoad16(m_bytes + 3); }
    uint16_t SetOrKey() const { return LeLoad16(m_bytes + 5); }
    uint16_t OffsetOrAnchor() const { return LeLoad16(m_bytes + 11); }

    bool IsFixed() const { return (Flags() & kDbFieldFixed) != 0; }
    bool IsVariable() const { return (Flags() & kDbFieldVariable) != 0; }
    // Kinds 18 and 19 name a key in bytes 5-6; other link kinds a set.
    bool NamesKey() const { return DataType() == kDbLinkIndexRoot || DataType() == kDbLinkKeyMember; }

    void SetDataType(uint8_t v) { m_bytes[0] = v; }
    void SetMaxLength(uint16_t v) { LeStore16(m_bytes + 1, v); }
    void SetFlags(uint8_t v) { m_bytes[3] = v; }
    void SetClassByte(uint8_t v) { m_bytes[4] = v; }
    void SetSetOrKey(uint16_t v) { LeStore16(m_bytes + 5, v); }
    void SetOffsetOrAnchor(uint16_t v) { LeStore16(m_bytes + 11, v); }
};
