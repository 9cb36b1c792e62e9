// Stream I/O of an open compound file over its working tables.
//
// A stream below 4096 bytes lives in 64-byte mini sectors inside the mini
// stream (the root entry's stream); a larger one, and the mini stream
// itself, in 512-byte sectors. Writes never touch a pinned sector (one the
// committed image uses): WritableSector moves that piece of the chain to a
// new sector first, copying what the write does not cover.
#include <algorithm>
#include <cstring>

#include "platform/cfb/cfbcorrupt.h"
#include "platform/cfb/cfbfile.h"

namespace {
// One full sector of zeros, enough for the longest single use: clearing a tail of at most 511
// bytes, or one mini sector.
const uint8_t kZeros[kCfbSectorSize] = {};
}

// The answer follows the current m_size, so whoever changes a stream from one kind to the other
// must set m_size between freeing the old chain and building the new one.
bool ClCfbFile::IsRegular(uint32_t entry) const { return entry == 0 || m_dir.At(entry).m_size >= kCfbMiniCutoff; }

// Hands out a pointer into m_chains, not a copy: Grow, Truncate and WritableSector edit the chain
// in place and must keep it in step with the FAT.
HRESULT ClCfbFile::ChainOf(uint32_t entry, std::vector<uint32_t>** chain)
{
    auto it = m_chains.find(entry);
    if (it == m_chains.end()) {
        // Every stream's chain is made at load or creation; one missing here
        // belongs to an entry this file never had.
        return STG_E_INVALIDHANDLE;
    }
    *chain = &it->second;
    return S_OK;
}

// Reads by chain position and ignores the stream's size; ReadStream does the clamping. A count of
// 0 succeeds without touching the chain's sectors.
HRESULT ClCfbFile::ReadRaw(uint32_t entry, uint64_t offset, uint8_t* buffer, size_t count)
{
    std::vector<uint32_t>* chain = nullptr;
    HRESULT hr = ChainOf(entry, &chain);
    if (FAILED(hr))
        return hr;
    const bool regular = IsRegular(entry);
    const uint32_t unit = regular ? kCfbSectorSize : kCfbMiniSectorSize;
    while (count > 0) {
        const size_t index = static_cast<size_t>(offset / unit);
        const uint32_t inner = static_cast<uint32_t>(offset % unit);
        if (index >= chain->size())
            return CFB_CORRUPT();
        size_t piece = std::min<size_t>(count, unit - inner);
        const uint32_t sector = (*chain)[index];
        if (!regular) {
            // A mini sector number is a place in the root's stream: sector 5 with inner 10 is root
            // offset 330. The root is always regular, so this recursion goes one level deep.
            hr = ReadRaw(0, static_cast<uint64_t>(sector) * kCfbMiniSectorSize + inner, buffer, piece);
        } else if (m_fresh.count(sector)) {
            // The sector was allocated but never written, so whatever the host file holds there is
            // not this stream's data; it counts as zeros.
            std::memset(buffer, 0, piece);
        } else {
            // Read a run of consecutive sectors in one call.
            size_t last = index;
            // With sectors 7, 8, 9, offset 100 and count 1200, the piece grows from 412 to 924 to
            // 1200 and one host read serves all. A gap in the numbers or a fresh sector ends the
            // run.
            while (piece < count && last + 1 < chain->size() && (*chain)[last + 1] == (*chain)[last] + 1 &&
                   !m_fresh.count((*chain)[last + 1])) {
                ++last;
                piece = std::min<size_t>(count, piece + kCfbSectorSize);
            }
            hr = m_io->Read(CfbSectorOffset(sector) + inner, buffer, piece);
        }
        if (FAILED(hr))
            return hr;
        buffer += piece;
        offset += piece;
        count -= piece;
    }
    return S_OK;
}

// Returns the sector to write at this chain index. If it had to move, oldSector names the place
// the earlier bytes are still in; kCfbFreeSect means that no move took place. The FAT, the
// directory's start sector and the cached chain are all updated together.
uint32_t ClCfbFile::WritableSector(uint32_t entry, std::vector<uint32_t>& chain, size_t index, uint32_t* oldSector)
{
    const uint32_t sector = chain[index];
    *oldSector = kCfbFreeSect;
    if (!m_fat.IsPinned(sector))
        return sector;
    const uint32_t moved = m_fat.Allocate();
    // The successor must be taken over before the old sector is freed, or the rest of the chain
    // would be lost.
    m_fat.Set(moved, m_fat.Next(sector));
    if (index == 0)
        m_dir.At(entry).m_start = moved;
    else
        m_fat.Set(chain[index - 1], moved);
    m_fat.Free(sector);  // stays pinned until the next commit
    chain[index] = moved;
    *oldSector = sector;
    return moved;
}

HRESULT ClCfbFile::WriteRegularPiece(uint32_t entry, size_t index, uint32_t inner, const uint8_t* data, size_t count)
{
    std::vector<uint32_t>* chain = nullptr;
    HRESULT hr = ChainOf(entry, &chain);
    if (FAILED(hr))
        return hr;
    uint32_t oldSector;
    const uint32_t sector = WritableSector(entry, *chain, index, &oldSector);
    const bool fresh = m_fresh.erase(sector) > 0;
    // Written directly when the data covers the sector, or when the sector stayed in place and
    // already holds written bytes. Otherwise the whole sector must be composed first.
    if (count == kCfbSectorSize || (!fresh && oldSector == kCfbFreeSect))
        return m_io->Write(CfbSectorOffset(sector) + inner, data, count);
    // A new sector takes what the write does not cover from the sector it
    // replaces, or zeros.
    uint8_t whole[kCfbSectorSize] = {};
    if (oldSector != kCfbFreeSect) {
        hr = m_io->Read(CfbSectorOffset(oldSector), whole, kCfbSectorSize);
        if (FAILED(hr)) {
            m_fresh.insert(sector);
            return hr;
        }
    }
    std::memcpy(whole + inner, data, count);
    return m_io->Write(CfbSectorOffset(sector), whole, kCfbSectorSize);
}

// Needs a chain that already covers the range; it neither grows the stream nor sets m_size or
// m_changed.
HRESULT ClCfbFile::WriteRaw(uint32_t entry, uint64_t offset, const uint8_t* data, size_t count)
{
    std::vector<uint32_t>* chain = nullptr;
    HRESULT hr = ChainOf(entry, &chain);
    if (FAILED(hr))
        return hr;
    const bool regular = IsRegular(entry);
    const uint32_t unit = regular ? kCfbSectorSize : kCfbMiniSectorSize;
    while (count > 0) {
        const size_t index = static_cast<size_t>(offset / unit);
        const uint32_t inner = static_cast<uint32_t>(offset % unit);
        if (index >= chain->size())
            return CFB_CORRUPT();
        // Unlike ReadRaw, this goes one unit at a time, because each sector may have to move
        // separately.
        const size_t piece = std::min<size_t>(count, unit - inner);
        if (regular)
            hr = WriteRegularPiece(entry, index, inner, data, piece);
        else
            hr = WriteRaw(0, static_cast<uint64_t>((*chain)[index]) * kCfbMiniSectorSize + inner, data, piece);
        if (FAILED(hr))
            return hr;
        data += piece;
        offset += piece;
        count -= piece;
    }
    return S_OK;
}

// Keeps the first keep units of the chain and frees the others. The FAT is chosen by the current
// m_size, so this must run before the size changes kind.
HRESULT ClCfbFile::Truncate(uint32_t entry, size_t keep)
{
    std::vector<uint32_t>* chain = nullptr;
    HRESULT hr = ChainOf(entry, &chain);
    if (FAILED(hr))
        return hr;
    if (chain->size() <= keep)
        return S_OK;
    const bool regular = IsRegular(entry);
    ClCfbFat& fat = regular ? m_fat : m_miniFat;
    for (size_t i = keep; i < chain->size(); ++i) {
        fat.Free((*chain)[i]);
        // m_fresh holds regular sector numbers only; a mini sector with the same number must not
        // erase one.
        if (regular)
            m_fresh.erase((*chain)[i]);
    }
    if (keep == 0)
        m_dir.At(entry).m_start = kCfbEndOfChain;
    else
        fat.Set((*chain)[keep - 1], kCfbEndOfChain);
    chain->resize(keep);
    return S_OK;
}

HRESULT ClCfbFile::AllocateMiniSector(uint32_t* sector)
{
    const uint32_t mini = m_miniFat.Allocate();
    // Mini sector 9 ends at byte 640, so a root stream of 576 bytes is first grown by 64. The root
    // grows in regular sectors, so this never comes back here.
    const uint64_t end = (static_cast<uint64_t>(mini) + 1) * kCfbMiniSectorSize;
    HRESULT hr = S_OK;
    if (end > m_dir.At(0).m_size)
        hr = SetStreamSize(0, end);
    // A reused mini sector still holds the bytes of the stream it left.
    if (SUCCEEDED(hr))
        hr = WriteRaw(0, end - kCfbMiniSectorSize, kZeros, kCfbMiniSectorSize);
    if (FAILED(hr)) {
        m_miniFat.Free(mini);
        return hr;
    }
    *sector = mini;
    return S_OK;
}

// Lengthens the chain to units without setting m_size. If a mini sector cannot be had, those
// already linked stay in the chain, and a later call continues from them.
HRESULT ClCfbFile::Grow(uint32_t entry, size_t units)
{
    std::vector<uint32_t>* chain = nullptr;
    HRESULT hr = ChainOf(entry, &chain);
    if (FAILED(hr))
        return hr;
    const bool regular = IsRegular(entry);
    ClCfbFat& fat = regular ? m_fat : m_miniFat;
    while (chain->size() < units) {
        uint32_t sector;
        if (regular) {
            sector = m_fat.Allocate();
            // Marking the sector fresh replaces writing zeros: reads see zeros until the first
            // write fills it.
            m_fresh.insert(sector);
        } else {
            hr = AllocateMiniSector(&sector);
            if (FAILED(hr))
                return hr;
        }
        if (chain->empty())
            m_dir.At(entry).m_start = sector;
        else
            fat.Set(chain->back(), sector);
        chain->push_back(sector);
    }
    return S_OK;
}

HRESULT ClCfbFile::SetStreamSize(uint32_t entry, uint64_t size)
{
    if (size > 0xFFFFFFFFull)
        return STG_E_MEDIUMFULL;  // version 3 keeps 32-bit sizes
    ClCfbEntry& e = m_dir.At(entry);
    const uint64_t oldSize = e.m_size;
    if (size == oldSize)
        return S_OK;
    // Set before the work, so that a change that fails halfway still counts as one.
    m_changed = true;
    const bool wasRegular = IsRegular(entry);
    const bool willBeRegular = entry == 0 || size >= kCfbMiniCutoff;
    HRESULT hr = S_OK;
    if (wasRegular != willBeRegular) {
        // Move the kept bytes (fewer than 4096) from one kind of sector to
        // the other.
        std::vector<uint8_t> kept(static_cast<size_t>(std::min(oldSize, size)));
        // Reading and truncating rely on the old m_size to find the old kind of sector; only then
        // is the size set, so that Grow and WriteRaw use the new kind. Going from 100 to 5000
        // bytes saves 100 bytes, frees two mini sectors and takes ten regular ones.
        hr = ReadRaw(entry, 0, kept.data(), kept.size());
        if (SUCCEEDED(hr))
            hr = Truncate(entry, 0);
        if (FAILED(hr))
            return hr;
        e.m_size = size;
        const uint32_t unit = willBeRegular ? kCfbSectorSize : kCfbMiniSectorSize;
        hr = Grow(entry, static_cast<size_t>((size + unit - 1) / unit));
        if (SUCCEEDED(hr))
            hr = WriteRaw(entry, 0, kept.data(), kept.size());
        return hr;
    }
    const uint32_t unit = wasRegular ? kCfbSectorSize : kCfbMiniSectorSize;
    // Rounds up: 1000 bytes need 2 regular sectors, 100 bytes 2 mini sectors, and 0 bytes none.
    const size_t units = static_cast<size_t>((size + unit - 1) / unit);
    if (size < oldSize) {
        hr = Truncate(entry, units);
        if (SUCCEEDED(hr))
            e.m_size = size;
        return hr;
    }
    // Growing: the old last unit may hold bytes from before a shrink.
    const uint32_t tail = static_cast<uint32_t>(oldSize % unit);
    // Growing a mini stream from 100 to 200 bytes clears bytes 100 to 127, the rest of its second
    // unit. That unit is already in the chain, so this can precede Grow; the units Grow adds read
    // as zeros by themselves.
    if (tail != 0) {
        const size_t zeros = static_cast<size_t>(std::min<uint64_t>(unit - tail, size - oldSize));
        hr = WriteRaw(entry, oldSize, kZeros, zeros);
        if (FAILED(hr))
            return hr;
    }
    hr = Grow(entry, units);
    // Set last, so a failed Grow leaves the stream at its old length.
    if (SUCCEEDED(hr))
        e.m_size = size;
    return hr;
}

HRESULT ClCfbFile::ReadStream(uint32_t entry, uint64_t offset, void* buffer, uint32_t count, uint32_t* done)
{
    const uint64_t size = m_dir.At(entry).m_size;
    // At size 10, offset 8 and count 5 this gives 2; an offset at or past the end gives 0, which
    // is tested first because size - offset would wrap.
    const uint32_t n = offset >= size ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, size - offset));
    *done = 0;
    const HRESULT hr = ReadRaw(entry, offset, static_cast<uint8_t*>(buffer), n);
    if (SUCCEEDED(hr))
        *done = n;
    return hr;
}

HRESULT ClCfbFile::WriteStream(uint32_t entry, uint64_t offset, const void* data, uint32_t count)
{
    // Returning here keeps an empty write past the end from lengthening the stream.
    if (count == 0)
        return S_OK;
    const uint64_t end = offset + count;
    HRESULT hr = S_OK;
    // Growing comes first because it may change the kind of sector WriteRaw has to use. It also
    // makes any gap between the old end and offset read as zeros.
    if (end > m_dir.At(entry).m_size)
        hr = SetStreamSize(entry, end);
    if (SUCCEEDED(hr))
        hr = WriteRaw(entry, offset, static_cast<const uint8_t*>(data), count);
    // Overwriting within the current size never passes through SetStreamSize, so the change is
    // recorded here too, even on failure, since some pieces may have been written.
    m_changed = true;
    return hr;
}
