// A data page and its slot directory (4096 bytes, read as 2048 16-bit words).
//
// WORD         CONTENT
// 2047         page header: bits 0-11 slot count N; bit 15 set while a slot
//              1..N is deleted; bits 12-14 zero
// 2047 - s     slot entry of slot s, s = 1..N: bits 0-11 offset of the
//              record's first byte; bit 12 root mark; bit 15 deleted;
//              bits 13-14 zero
// 2046 - N     terminator: bits 0-11 the end of the record data (first free
//              byte); bits 14 and 15 set
// below it     free space, down to the end of the record data
//
// Records lie from byte 0 in slot order without gaps: record s runs from its
// offset to the next entry's offset, so a deleted slot has length 0. Free
// bytes: 4092 - 2N - end. Every shift of records keeps bits 12-15 of each
// entry and changes only the offset bits.
//
// ClSlotDirectory works on a page buffer it does not own. Operations other
// than Initialise and IsSound assume a sound directory (IsSound true); the
// page layer checks that once each time it reaches a page.
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

constexpr uint32_t kDbPageBytes = 4096;
constexpr uint16_t kDbMaxRecord = 4090;      // 4092 minus one slot entry
constexpr uint16_t kDbWholePageRequest = 4095;
constexpr uint16_t kSlotOffsetMask = 0x0FFF;
constexpr uint16_t kSlotRootMark = 0x1000;
constexpr uint16_t kSlotDeleted = 0x8000;
constexpr uint16_t kSlotTerminatorBits = 0xC000;
constexpr uint16_t kPageHasDeleted = 0x8000;
// The highest slot an address can name; a page with this many slots and
// none deleted takes no new record.
constexpr uint16_t kSlotLimit = 1023;

class ClSlotDirectory {
public:
    explicit ClSlotDirectory(uint8_t* page) : m_page(page) {}

    // A fresh data page: no slots, terminator at offset 0 (4 bytes used).
    void Initialise();
    // The directory obeys every rule of the table above.
    bool IsSound() const;

    uint16_t Header() const { return Word(2047); }
    uint16_t Count() const { return Header() & kSlotOffsetMask; }
    bool HasDeleted() const { return (Header() & kPageHasDeleted) != 0; }
    // Slot s for s = 1..Count(); Entry(Count() + 1) is the terminator.
    uint16_t Entry(uint32_t s) const { return Word(2047 - s); }
    uint16_t Offset(uint32_t s) const { return Entry(s) & kSlotOffsetMask; }
    bool IsDeleted(uint32_t s) const { return (Entry(s) & kSlotDeleted) != 0; }
    uint16_t End() const { return Offset(Count() + 1u); }
    uint16_t FreeBytes() const { return static_cast<uint16_t>(4092 - 2 * Count() - End()); }
    // New records of size bytes in all fit (the first may reuse a deleted
    // slot; each other one is counted as a new slot below the slot limit).
    bool CanTake(uint16_t size, uint32_t records = 1) const;

    // Slot s's bytes, when s is 1..Count() and not deleted. Each word is
    // read once, and both results before either is stored: a store through
    // them could otherwise stand for a change of the page's bytes.
    bool Locate(uint32_t s, uint8_t** record, uint16_t* length) const
    {
        if (s == 0 || s > Count())
            return false;
        const uint16_t entry = Entry(s);
        if (entry & kSlotDeleted)
            return false;
        const uint16_t offset = entry & kSlotOffsetMask;
        const uint16_t next = Entry(s + 1) & kSlotOffsetMask;
        *length = static_cast<uint16_t>(next - offset);
        *record = m_page + offset;
        return true;
    }
    // Adds a zeroed record of size bytes (CanTake is true): the lowest
    // deleted slot, else slot Count() + 1. *used: bytes of free space taken.
    uint16_t Insert(uint16_t size, uint16_t* used);
    // Adds zeroed records of sizes[0..count) as slots Count() + 1 on, when
    // no slot is deleted and CanTake(their sum, count) is true: what as
    // many Inserts give, with the header and the terminator written once.
    // Their slots in slots[]; the bytes of free space taken.
    uint16_t Append(const uint16_t* sizes, uint32_t count, uint16_t* slots);
    // Gives located slot s newSize bytes (new bytes zero). False when the
    // page has too few free bytes to grow it.
    bool Resize(uint32_t s, uint16_t newSize);
    // Removes located slot s; the bytes freed, or 4095 when no slot is left
    // in use (the page itself is left as it is).
    uint16_t Remove(uint32_t s);
    void MarkRoot(uint32_t s) { SetEntry(s, Entry(s) | kSlotRootMark); }

private:
    uint16_t Word(uint32_t w) const { return LeLoad16(m_page + 2 * w); }
    void SetWord(uint32_t w, uint16_t v) { LeStore16(m_page + 2 * w, v); }
    void SetEntry(uint32_t s, uint16_t v) { SetWord(2047 - s, v); }
    void SetHeader(uint16_t v) { SetWord(2047, v); }
    // Adds delta to the offset bits of entries from..to (inclusive).
    void ShiftOffsets(uint32_t from, uint32_t to, int delta);
    bool AnyDeleted(uint32_t from, uint32_t to) const;

    uint8_t* m_page;
};
