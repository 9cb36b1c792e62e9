/*
 * Packs variable-length records from the start of a page while the directory of their offsets
 * grows down from its end. A length is not stored but is the distance to the next entry, so each
 * change moves the record bytes behind it and then shifts the later offsets, terminator included.
 * Insertion refills a deleted slot before it extends the directory, and removal cuts the directory
 * only at its end, so live slots keep their numbers. Insertion does not test for room: CanTake
 * must have said yes first.
 */
#include "recdb/slotdirectory.h"

#include <cstring>

namespace {
constexpr uint16_t kEntryFlagBits = 0xF000;
}

void ClSlotDirectory::Initialise()
{
    SetHeader(0);
    SetEntry(1, kSlotTerminatorBits);
}

bool ClSlotDirectory::IsSound() const
{
    if ((Header() & 0x7000) != 0)
        return false;
    // The count field can read as high as 4095; capping it at 2046 keeps Entry(n + 1) at word 0 or
    // above and the subtraction from 4092 below from wrapping.
    const uint32_t n = Count();
    // The directory (header, n entries, terminator) must leave room for the data.
    if (2 * n + 4 > kDbPageBytes)
        return false;
    const uint16_t terminator = Entry(n + 1);
    if ((terminator & kEntryFlagBits) != kSlotTerminatorBits)
        return false;
    const uint32_t end = terminator & kSlotOffsetMask;
    if (end > 4092 - 2 * n)
        return false;
    bool anyDeleted = false;
    uint32_t previous = 0;  // records start at byte 0 without gaps
    for (uint32_t s = 1; s <= n; ++s) {
        const uint16_t entry = Entry(s);
        if ((entry & 0x6000) != 0)
            return false;
        const uint32_t offset = entry & kSlotOffsetMask;
        if ((s == 1 && offset != 0) || offset < previous)
            return false;
        const uint32_t next = s == n ? end : Offset(s + 1);
        if (next < offset)
            return false;
        if (entry & kSlotDeleted) {
            if (next != offset)
                return false;
            anyDeleted = true;
        }
        previous = offset;
    }
    if (n == 0 && end != 0)
        return false;
    // The flag must agree both ways, since Insert's search for a deleted slot has no bound of its
    // own.
    return anyDeleted == HasDeleted();
}

bool ClSlotDirectory::CanTake(uint16_t size, uint32_t records) const
{
    // A reused slot already has its entry, so one record fewer needs 2 directory bytes. With
    // nothing deleted, 2 records of 96 bytes in all need 100 free bytes.
    const uint32_t entries = HasDeleted() ? records - 1 : records;
    if (entries != 0 && Count() + entries > kSlotLimit)
        return false;
    return FreeBytes() >= size + 2 * entries;
}

void ClSlotDirectory::ShiftOffsets(uint32_t from, uint32_t to, int delta)
{
    for (uint32_t s = from; s <= to; ++s) {
        const uint16_t entry = Entry(s);
        const uint16_t offset = static_cast<uint16_t>((entry & kSlotOffsetMask) + delta);
        SetEntry(s, static_cast<uint16_t>((entry & kEntryFlagBits) | (offset & kSlotOffsetMask)));
    }
}

bool ClSlotDirectory::AnyDeleted(uint32_t from, uint32_t to) const
{
    for (uint32_t s = from; s <= to; ++s)
        if (IsDeleted(s))
            return true;
    return false;
}

uint16_t ClSlotDirectory::Insert(uint16_t size, uint16_t* used)
{
    const uint32_t n = Count();
    const uint16_t end = End();
    if (HasDeleted()) {
        uint32_t s = 1;
        while (!IsDeleted(s))
            ++s;
        const uint16_t offset = Offset(s);
        // The slot takes a new record: the root mark of the one it held goes too.
        SetEntry(s, Entry(s) & ~(kSlotDeleted | kSlotRootMark));
        // A deleted slot has length 0, so its offset is where the next record starts. With slot 2
        // deleted at 10 and the data ending at 30, a 6-byte insert moves bytes 10-29 to 16.
        std::memmove(m_page + offset + size, m_page + offset, end - offset);
        std::memset(m_page + offset, 0, size);
        ShiftOffsets(s + 1, n + 1, size);
        // Slot s was the lowest deleted one, so only the slots after it can still justify the
        // flag.
        if (!AnyDeleted(s + 1, n))
            SetHeader(Header() & ~kPageHasDeleted);
        *used = size;
        return static_cast<uint16_t>(s);
    }
    uint16_t slot = 0;
    *used = Append(&size, 1, &slot);
    return slot;
}

uint16_t ClSlotDirectory::Append(const uint16_t* sizes, uint32_t count, uint16_t* slots)
{
    const uint32_t n = Count();
    const uint16_t start = End();
    uint16_t end = start;
    for (uint32_t i = 0; i < count; ++i) {
        // With the data ending at 30, sizes 8 and 12 get offsets 30 and 38, the terminator becomes
        // 50, and 20 + 4 = 24 bytes are taken.
        slots[i] = static_cast<uint16_t>(n + 1 + i);
        // The old terminator becomes the first new slot's entry.
        SetEntry(n + 1 + i, i == 0 ? static_cast<uint16_t>(Entry(n + 1) & ~kSlotTerminatorBits) : end);
        end = static_cast<uint16_t>(end + sizes[i]);
    }
    SetEntry(n + 1 + count, static_cast<uint16_t>(kSlotTerminatorBits | end));
    SetHeader(static_cast<uint16_t>((Header() & ~kSlotOffsetMask) | (n + count)));
    std::memset(m_page + start, 0, end - start);
    return static_cast<uint16_t>(end - start + 2 * count);
}

bool ClSlotDirectory::Resize(uint32_t s, uint16_t newSize)
{
    const uint16_t offset = Offset(s);
    const uint16_t oldSize = static_cast<uint16_t>(Offset(s + 1) - offset);
    const int delta = static_cast<int>(newSize) - static_cast<int>(oldSize);
    if (delta == 0)
        return true;
    if (delta > 0 && FreeBytes() < delta)
        return false;
    const uint16_t end = End();
    const uint32_t tail = offset + oldSize;
    // The tail must move before the new bytes are zeroed, because the grown record covers the
    // tail's old place.
    std::memmove(m_page + offset + newSize, m_page + tail, end - tail);
    if (delta > 0)
        std::memset(m_page + tail, 0, static_cast<size_t>(delta));
    ShiftOffsets(s + 1, Count() + 1u, delta);
    return true;
}

uint16_t ClSlotDirectory::Remove(uint32_t s)
{
    const uint32_t n = Count();
    const uint16_t offset = Offset(s);
    const uint16_t length = static_cast<uint16_t>(Offset(s + 1) - offset);
    const bool othersDeleted = HasDeleted();
    SetEntry(s, Entry(s) | kSlotDeleted);
    if (s < n) {
        const uint16_t end = End();
        std::memmove(m_page + offset, m_page + offset + length, end - offset - length);
        ShiftOffsets(s + 1, n + 1, -static_cast<int>(length));
        SetHeader(Header() | kPageHasDeleted);
        return length;
    }
    // The last slot: drop it together with the deleted slots below it. A
    // header that said no slot was deleted spares both walks.
    uint32_t k = s - 1;
    // If slots 3 and 4 of 5 are deleted, removing slot 5 with 40 bytes stops at k = 2 and frees 40
    // + 6 = 46 bytes.
    while (othersDeleted && k > 0 && IsDeleted(k))
        --k;
    if (k == 0)
        return 4095;
    // Read this before entry k + 1 is overwritten; the dropped slots between k and s are empty, so
    // its offset is also where record s began.
    const uint16_t newEnd = Offset(k + 1);  // the end of record k
    SetEntry(k + 1, static_cast<uint16_t>(kSlotTerminatorBits | newEnd));
    const uint16_t keepDeleted = othersDeleted && AnyDeleted(1, k) ? kPageHasDeleted : 0;
    SetHeader(static_cast<uint16_t>(keepDeleted | k));
    return static_cast<uint16_t>(length + 2 * (n - k));
}
