// A sector allocation table: the FAT of a compound file, or its mini FAT.
//
// Entry n holds the number of the sector that follows sector n in its chain,
// ENDOFCHAIN for the last one, FREESECT for a free sector, FATSECT and
// DIFSECT for the sectors that hold the table itself.
//
// Pins serve the transacted writer: a pinned sector belongs to the image of
// the last commit and is neither written nor handed out again until the next
// commit renews the pins, even after the working table frees it. The mini
// FAT has no pins; the sectors of the mini stream that hold its data are
// pinned in the FAT instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/hresult.h"

class ClCfbFat {
public:
    // Replaces the table; clears every pin.
    void Reset(std::vector<uint32_t> entries);
    const std::vector<uint32_t>& Entries() const { return m_entries; }
    uint32_t Size() const { return static_cast<uint32_t>(m_entries.size()); }

    // FREESECT for a sector past the table.
    uint32_t Next(uint32_t sector) const { return sector < Size() ? m_entries[sector] : 0xFFFFFFFF; }
    // Grows the table when sector lies past it.
    void Set(uint32_t sector, uint32_t value);

    // The sectors of the chain from start, in order. STG_E_DOCFILECORRUPT
    // when a link is not a sector below limit, or the chain runs longer than
    // the table (a loop). ENDOFCHAIN as start gives an empty chain.
    [[nodiscard]] HRESULT Chain(uint32_t start, uint32_t limit, std::vector<uint32_t>* chain) const;

    // A free, unpinned sector, now marked ENDOFCHAIN; the table grows when
    // none is left.
    uint32_t Allocate();
    void Free(uint32_t sector);

    // Pins every sector the table uses now; releases the earlier pins.
    void PinUsed();
    bool IsPinned(uint32_t sector) const { return sector < m_pinned.size() && m_pinned[sector]; }

    // One past the highest sector in use (0 when none).
    uint32_t UsedEnd() const;

private:
    std::vector<uint32_t> m_entries;
    std::vector<bool> m_pinned;
    uint32_t m_freeHint = 0;  // no free unpinned sector lies below it
};
