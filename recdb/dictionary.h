// DB_DICTIONARY: the dictionary of an open database, decoded from NAME.DBS.
//
// NAME.DBS (all numbers little-endian, unsigned):
// OFFSET  SIZE MEANING
//   0      4   system record address (a dba); 0 while there is none
//   4      2   N0 number of data files
//   6      2   N1 number of record types
//   8      2   N2 number of fields (all record types together)
//  10      2   N3 number of sets
//  12      2   N4 number of keys
//  14      2   N5 length of the reserved area
//  16      2   N6 number of participant entries
//  18      2   N7 number of key component entries
//  20      2   L  length of the dictionary block
//  22      L   dictionary block: the tables below, back to back
//  22+L    2   M  length of the data-file name block
//  24+L    M   N0 NUL-terminated data-file names, data file 0 first
//
// Dictionary block tables, in order: record types (N1 x 18, DBW_RECORD),
// fields (N2 x 18, DBW_FIELD), sets (N3 x 16, DBW_SET), keys (N4 x 24,
// DBW_KEY), reserved area (N5 bytes, kept, never read), participants
// (N6 x 4, DBW_MEMBER), key components (N7 x 7, DBW_KEY_PART).
//
// A dictionary that decodes is also checked (DbCheckDictionary) so that
// every number later layers index with lies inside its table; after that
// the table reads below need no further checks beyond their own counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recdb/dictionaryfield.h"
#include "recdb/dictionarymember.h"
#include "recdb/dictionaryrecord.h"
#include "recdb/dictionaryset.h"

constexpr uint32_t kDbsFixedSize = 22;  // address, eight counts, L

struct DB_DICTIONARY {
    uint32_t m_systemDba = 0;
    uint16_t m_fileCount = 0;     // N0
    uint16_t m_recordCount = 0;   // N1
    uint16_t m_fieldCount = 0;    // N2
    uint16_t m_setCount = 0;      // N3
    uint16_t m_keyCount = 0;      // N4
    uint16_t m_reservedSize = 0;  // N5
    uint16_t m_memberCount = 0;   // N6
    uint16_t m_keyPartCount = 0;  // N7
    std::vector<uint8_t> m_block;  // the owned copy of the dictionary block
    // Offsets of the seven tables in m_block.
    uint32_t m_records = 0, m_fields = 0, m_sets = 0, m_keys = 0, m_reserved = 0, m_members = 0,
             m_keyParts = 0;

    // Copies of table entries; the index must be below the table's count.
    DBW_RECORD Record(uint32_t type) const;
    DBW_FIELD Field(uint32_t index) const;
    DBW_SET Set(uint32_t set) const;
    DBW_KEY Key(uint32_t key) const;
    DBW_MEMBER Member(uint32_t index) const;
    DBW_KEY_PART KeyPart(uint32_t index) const;
    // Field k of a record type: its entry in the field table.
    DBW_FIELD TypeField(const DBW_RECORD& record, uint32_t k) const { return Field(record.FirstField() + k); }
};

// Decodes the fixed part and the dictionary block of NAME.DBS from
// [begin, limit): *end receives the first byte after the block. False with
// `_db_error` 9 when the bytes are fewer than the lengths say or the tables
// do not fit the block.
[[nodiscard]] bool DbDecodeDictionary(const uint8_t* begin, const uint8_t* limit, DB_DICTIONARY* dictionary,
                                      const uint8_t** end);

// Decodes the name block that starts at begin (its 2-byte length M, then
// M bytes): exactly fileCount non-empty NUL-terminated names inside the M
// bytes. False with `_db_error` 9 otherwise.
[[nodiscard]] bool DbDecodeFileNames(const uint8_t* begin, const uint8_t* limit, uint16_t fileCount,
                                     std::vector<std::string>* names);

// Writers for the base maker: the 22-byte fixed part from the counts of d
// (and its system address) with the block length; the name block with its
// 2-byte length (false when the names do not fit 64 KiB).
void DbEncodeDictionaryHeader(const DB_DICTIONARY& d, uint16_t blockSize, uint8_t* out);
bool DbEncodeFileNames(const std::vector<std::string>& names, std::vector<uint8_t>* out);

// Checks every cross reference of the dictionary (see dictionarycheck.cc);
// false with `_db_error` 9 at the first one out of range.
[[nodiscard]] bool DbCheckDictionary(const DB_DICTIONARY& dictionary);
