// Key images (`DBI_key`) and their ordering.
//
// A key image is at most 256 bytes:
// OFFSET SIZE MEANING
//   0     4   dba slot: in a node entry the dba it points to; in a search key not compared
//   4     -   the components in key order, without gaps
//
// A fixed component is exactly its length in the field's own little-endian
// form; a variable one is a length byte L and L bytes (a string's L counts
// its terminating zero). Components compare one after the other, the first
// unequal one deciding, a descending component with its result reversed.
#pragma once

#include <cstdint>
#include <vector>

#include "recdb/dictionarymember.h"

constexpr uint32_t kIdxMaxKeyImage = 256;
constexpr uint32_t kIdxKeyDbaSize = 4;

// One component as the key's DBW_KEY_PART describes it.
struct IDX_KEY_COMPONENT {
    uint8_t m_type = 0;       // DB_FIELD_TYPE
    uint8_t m_flags = 0;      // DB_KEY_PART_FLAGS
    uint16_t m_length = 0;    // fixed: bytes in the image; variable: the maximum
    uint16_t m_field = 0;     // field number within the indexed record type

    bool Descending() const { return (m_flags & kDbPartDescending) != 0; }
    bool Variable() const { return (m_flags & kDbPartVariable) != 0; }
};

// The components of one key, in key order.
struct IDX_KEY_DESC {
    std::vector<IDX_KEY_COMPONENT> m_components;

    // True when a component is a 32- or 64-bit float (types 5, 6, 9).
    bool HasFloat() const;
};

// The components of key `key` of the current database; false with 302.
[[nodiscard]] bool IdxDescribeKey(uint32_t key, IDX_KEY_DESC* desc);

// Length of the key image in [image, limit) when it is well formed: every
// component inside the bytes and the whole at most 256 bytes. 0 otherwise.
uint32_t IdxKeyImageLength(const IDX_KEY_DESC& desc, const uint8_t* image, const uint8_t* limit);

// Orders two key images from offset 4: -1 when a sorts first, 1 when b
// does, 0 when equal. Reads only inside [a, a + aLength) and [b, b +
// bLength): a component cut short compares as far as it goes and then
// sorts first. NaN sorts after every number and equal to NaN.
int IdxCompareKeys(const IDX_KEY_DESC& desc, const uint8_t* a, uint32_t aLength, const uint8_t* b,
                   uint32_t bLength);
