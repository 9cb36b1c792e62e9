// NAME.DBV, the name file: names of record types, fields, indexes (keys)
// and links (sets), in chains of fixed-size entries linked by absolute file
// offsets.
//
// Header
// OFFSET SIZE MEANING
//   0     4   file offset of the first link (set) name entry; 0: no links
//   4     4   file offset of the first index (key) name entry; 0: no indexes
//   8     -   the first record-type name entry (none when the file ends here)
//
// Record-type name entry (41 bytes), followed directly by its field name entries
//   0     2   record type number
//   2    33   name, NUL-terminated
//  35     2   number of field name entries that follow
//  37     4   file offset of the next record-type name entry; 0 ends the chain
//
// Field name entry (35 bytes)
//   0     2   field number within the record type
//   2    33   name, NUL-terminated
//
// Index and link name entry (41 bytes)
//   0     2   index or link number
//   2    33   name, NUL-terminated
//  35     2   not read
//  37     4   file offset of the next entry of the same chain; 0 ends it
//
// The views below take a pointer to a whole entry; the caller has checked
// that the entry's bytes lie inside the file (DbCheckNameFile does that for
// every entry of every chain).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/lebytes.h"

constexpr uint32_t kDbvHeaderSize = 8;
constexpr uint32_t kDbvEntrySize = 41;       // record-type, index and link entries
constexpr uint32_t kDbvFieldEntrySize = 35;
constexpr uint32_t kDbvNameSize = 33;

struct DbvHeader {
    const uint8_t* m_p;
    uint32_t FirstLink() const { return LeLoad32(m_p + 0); }
    uint32_t FirstIndex() const { return LeLoad32(m_p + 4); }
};

// A record-type, index or link name entry: the same offsets, except that
// bytes 35-36 are a field count only in a record-type entry.
struct DbvEntry {
    const uint8_t* m_p;
    uint16_t Number() const { return LeLoad16(m_p + 0); }
    // The 33 bytes of the name field.
    const uint8_t* NameBytes() const { return m_p + 2; }
    // The name up to its NUL (which the check has found inside the 33 bytes).
    std::string Name() const { return NameAt(NameBytes()); }
    uint16_t FieldCount() const { return LeLoad16(m_p + 35); }
    uint32_t Next() const { return LeLoad32(m_p + 37); }
    static std::string NameAt(const uint8_t* p)
    {
        const void* nul = std::memchr(p, 0, kDbvNameSize);
        const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : kDbvNameSize;
        return std::string(reinterpret_cast<const char*>(p), n);
    }
};

struct DbvFieldEntry {
    const uint8_t* m_p;
    uint16_t Number() const { return LeLoad16(m_p + 0); }
    const uint8_t* NameBytes() const { return m_p + 2; }
    std::string Name() const { return DbvEntry::NameAt(NameBytes()); }
};

// Writers used by the base maker.
void DbvStoreEntry(uint8_t* p, uint16_t number, const std::string& name, uint16_t fieldCount, uint32_t next);
inline void DbvStoreNext(uint8_t* entry, uint32_t next) { LeStore32(entry + 37, next); }
inline void DbvStoreHeader(uint8_t* p, uint32_t firstLink, uint32_t firstIndex)
{
    LeStore32(p + 0, firstLink);
    LeStore32(p + 4, firstIndex);
}
void DbvStoreFieldEntry(uint8_t* p, uint16_t number, const std::string& name);

// Walks the three chains of a whole name file in [begin, limit): every
// entry and every record type's field entries inside the file, every name
// NUL-terminated inside its 33 bytes, no chain longer than the file has
// entries (so a cycle is refused). False with `_db_error` 309 otherwise.
[[nodiscard]] bool DbCheckNameFile(const uint8_t* begin, const uint8_t* limit);
