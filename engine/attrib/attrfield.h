// The "AttrField" bytes of an attribute record: the values of one
// attribute of one document part. Little-endian:
//
//   OFFSET  SIZE  MEANING
//   0       2     count: number of values (signed 16-bit)
//   2       ...   values one after another: with a fixed value length L
//                 (2 or 4) value i lies at 2 + i*L; with L = 0 each value is
//                 a zero-terminated text and value i follows the i zero
//                 bytes before it
//
// Stored bytes come with bases from discs and downloads: every read takes
// the length present and never goes past it. A value the bytes do not hold
// whole reads as absent; a count is never more than the bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kAttrFieldHeader = 2;

// The stored count, cut to the values the bytes hold whole with a fixed
// length (0: texts, each ended by its zero); 0 for fewer than 2 bytes or
// a negative count.
int AttrFieldCount(const uint8_t* bytes, size_t length, size_t fixed);
// Value i: a pointer into bytes (texts: to a text whose zero lies inside
// bytes), or null when the bytes do not hold it.
const uint8_t* AttrFieldValue(const uint8_t* bytes, size_t length, size_t fixed, int i);

// A field's content taken apart for a change and put together again.
struct ClAttrFieldValues {
    size_t m_fixed = 0;                   // L, 0 for texts
    std::vector<std::string> m_values;    // each value's bytes (texts without their zero)

    // Reads the values the stored bytes hold (AttrFieldCount of them).
    void Load(const uint8_t* bytes, size_t length, size_t fixed);
    // Sets value i, first extending with empty texts or zero values.
    void Set(int i, const void* value);
    // The stored form; false when it would be longer than max.
    bool Store(size_t max, std::vector<uint8_t>* out) const;
};

// True when the count agrees with the bytes for some fixed length (2 or 4:
// exactly 2 + count*L bytes) or as texts (exactly count zero-terminated
// texts). What the checker asks of every stored "AttrField".
bool AttrFieldIsSound(const uint8_t* bytes, size_t length);
