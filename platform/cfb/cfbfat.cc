/*
 * Keeps one table of chain links, and hands out and takes back its sectors. Allocate searches
 * upward from m_freeHint, which Set lowers whenever a sector below it becomes free.
 */
#include "platform/cfb/cfbfat.h"

#include "platform/cfb/cfbcorrupt.h"
#include "platform/cfb/cfbheader.h"

void ClCfbFat::Reset(std::vector<uint32_t> entries)
{
    m_entries = std::move(entries);
    m_pinned.clear();
    m_freeHint = 0;
}

void ClCfbFat::Set(uint32_t sector, uint32_t value)
{
    if (sector >= m_entries.size())
        m_entries.resize(static_cast<size_t>(sector) + 1, kCfbFreeSect);
    m_entries[sector] = value;
    if (value == kCfbFreeSect && sector < m_freeHint)
        m_freeHint = sector;
}

HRESULT ClCfbFat::Chain(uint32_t start, uint32_t limit, std::vector<uint32_t>* chain) const
{
    chain->clear();
    uint32_t sector = start;
    while (sector != kCfbEndOfChain) {
        // Markers such as FREESECT fail the range test. In a table of 3, the loop 0, 1, 0 is
        // refused once three sectors are collected.
        if (sector >= limit || sector >= Size() || chain->size() >= Size())
            return CFB_CORRUPT();
        chain->push_back(sector);
        sector = m_entries[sector];
    }
    return S_OK;
}

uint32_t ClCfbFat::Allocate()
{
    uint32_t sector = m_freeHint;
    while (sector < Size() && (m_entries[sector] != kCfbFreeSect || IsPinned(sector)))
        ++sector;
    // Pinned sectors that were passed over now lie below the hint.
    m_freeHint = sector + 1;
    Set(sector, kCfbEndOfChain);
    return sector;
}

void ClCfbFat::Free(uint32_t sector) { Set(sector, kCfbFreeSect); }

void ClCfbFat::PinUsed()
{
    m_pinned.assign(m_entries.size(), false);
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_pinned[i] = m_entries[i] != kCfbFreeSect;
    // Sectors freed while pinned may have become usable below the old hint, so the search starts
    // over.
    m_freeHint = 0;
}

uint32_t ClCfbFat::UsedEnd() const
{
    // Only the free tail is cut off; free sectors between used ones still count.
    uint32_t end = Size();
    while (end > 0 && m_entries[end - 1] == kCfbFreeSect)
        --end;
    return end;
}
