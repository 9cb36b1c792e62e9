// The record request block (DBR_LRB): the fields a caller reads or writes
// in one request, partly filled by the engine.
//
// Block: count (2 bytes, 0..64 meaningful), then count entries of 42 bytes.
//
// Entry:
// OFFSET SIZE MEANING
//   0     2   record type number (entry 0's is used for the whole request)
//   2     4   `dba` of the record (entry 0's is used)
//   6     2   field number within the record type
//   8     4   not used
//  12     2   transfer flags: bit 2 full length, bit 3 string without prefix
//  14     4   engine: position of the field's length in the length part
//  18     4   engine: position of the field's value in the data part
//  22     4   engine: offset of the field's value in the caller's buffer
//  26     4   not used
//  30     2   engine: stored length of the field before a write
//  32     4   not used
//  36     4   engine: change of the field's stored length by a write (signed)
//  40     2   engine: index of the next entry in processing order; 64 ends
//
// Processing order: link fields first by ascending field number, then
// data fields by ascending field number.
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"
#include "recdb/dictionaryrecord.h"

constexpr uint16_t kDbrMaxEntries = 64;
constexpr uint16_t kDbrChainEnd = 64;

struct DBR_LRB_ENTRY {
    static constexpr uint32_t kSize = 42;
    uint8_t m_bytes[kSize] = {};

    uint16_t Type() const { return LeLoad16(m_bytes + 0); }
    uint32_t Dba() const { return LeLoad32(m_bytes + 2); }
    uint16_t Field() const { return LeLoad16(m_bytes + 6); }
    uint16_t Flags() const { return LeLoad16(m_bytes + 12); }
    uint32_t LengthPos() const { return LeLoad32(m_bytes + 14); }
    uint32_t DataPos() const { return LeLoad32(m_bytes + 18); }
    uint32_t BufferOffset() const { return LeLoad32(m_bytes + 22); }
    uint16_t OldLength() const { return LeLoad16(m_bytes + 30); }
    int32_t Change() const { return static_cast<int32_t>(LeLoad32(m_bytes + 36)); }
    uint16_t Next() const { return LeLoad16(m_bytes + 40); }

    void SetType(uint16_t v) { LeStore16(m_bytes + 0, v); }
    void SetDba(uint32_t v) { LeStore32(m_bytes + 2, v); }
    void SetField(uint16_t v) { LeStore16(m_bytes + 6, v); }
    void SetFlags(uint16_t v) { LeStore16(m_bytes + 12, v); }
    void SetLengthPos(uint32_t v) { LeStore32(m_bytes + 14, v); }
    void SetDataPos(uint32_t v) { LeStore32(m_bytes + 18, v); }
    void SetBufferOffset(uint32_t v) { LeStore32(m_bytes + 22, v); }
    void SetOldLength(uint16_t v) { LeStore16(m_bytes + 30, v); }
    void SetChange(int32_t v) { LeStore32(m_bytes + 36, static_cast<uint32_t>(v)); }
    void SetNext(uint16_t v) { LeStore16(m_bytes + 40, v); }
};

struct DBR_LRB {
    uint8_t m_count[2] = {};
    DBR_LRB_ENTRY m_entries[kDbrMaxEntries];

    uint16_t Count() const { return LeLoad16(m_count); }
    void SetCount(uint16_t v) { LeStore16(m_count, v); }
};
static_assert(sizeof(DBR_LRB) == 2 + kDbrMaxEntries * DBR_LRB_ENTRY::kSize);

// Chains the first Count() entries (at most 64) in processing order through
// their next words and returns the first entry's index (64 when none).
uint16_t DbrChainEntries(DBR_LRB* request, const DBW_RECORD& record);

// Reshapes the data part for a write that changes field lengths. data holds
// the part, room bytes long (at least max(oldLength, new length)); the chain
// from first lists the data fields written, in processing order, each with
// its data position, old length and change. The bytes between the values
// move by the running sum of the changes; each entry's data position then
// becomes its new position and its old length its new length. 104 when the
// entries do not lie in ascending order inside the old part.
bool DbrReshapeData(DBR_LRB* request, uint16_t first, const DBW_RECORD& record, uint8_t* data, uint32_t room,
                    uint32_t oldLength);
