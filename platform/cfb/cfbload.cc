// Loading the committed image of a compound file and checking all of it.
//
// Every sector number read from the file is checked against the number of
// sectors the file holds before it is followed; every chain is bounded by
// the table it lives in; no sector may belong to two chains. A file that
// fails a check is refused as a whole (CFB_CORRUPT), so nothing later has
// to distrust the structures.
#include <algorithm>

#include "platform/cfb/cfbcorrupt.h"
#include "platform/cfb/cfbfile.h"

namespace {

// Marks the sectors of chain as used; false when one already was.
bool Claim(std::vector<uint8_t>* claimed, const std::vector<uint32_t>& chain)
{
    for (uint32_t sector : chain) {
        if (sector >= claimed->size() || (*claimed)[sector])
            return false;
        (*claimed)[sector] = 1;
    }
    return true;
}

uint64_t UnitsFor(uint64_t size, uint32_t unit) { return (size + unit - 1) / unit; }

}  // namespace

HRESULT ClCfbFile::ReadHeader(uint64_t fileSize)
{
    if (fileSize < kCfbSectorSize)
        return CFB_INVALID_HEADER();
    HRESULT hr = m_io->Read(0, m_header.m_bytes, kCfbSectorSize);
    if (FAILED(hr))
        return hr;
    hr = m_header.Check();
    if (FAILED(hr))
        return hr;
    const uint32_t stored = m_header.TransactionSignature();
    if (stored == 0 || stored == CfbHeaderCheckValue(m_header))
        return S_OK;
    // The header was torn while a commit wrote it. That commit left a whole
    // copy of the new header as the file's last sector, synced before the
    // header write began (cfbcommit.cc, rule 4).
    // Without such a copy the header is taken as it stands: other writers
    // may keep a counter in this field.
    ClCfbHeader copy;
    if (fileSize < 2 * kCfbSectorSize)
        return S_OK;
    hr = m_io->Read(fileSize - kCfbSectorSize, copy.m_bytes, kCfbSectorSize);
    if (FAILED(hr))
        return hr;
    if (SUCCEEDED(copy.Check()) && copy.TransactionSignature() == CfbHeaderCheckValue(copy))
        m_header = copy;
    return S_OK;
}

HRESULT ClCfbFile::LoadFat(uint32_t fileSectors)
{
    const uint32_t fatCount = m_header.FatSectorCount();
    if (fatCount > fileSectors)
        return CFB_CORRUPT();
    std::vector<uint32_t> fatSectors;
    fatSectors.reserve(fatCount);
    for (uint32_t i = 0; i < kCfbHeaderDifatCount && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(m_header.DifatEntry(i));
    uint32_t difat = m_header.FirstDifatSector();
    uint32_t difatSeen = 0;
    uint8_t sector[kCfbSectorSize];
    while (fatSectors.size() < fatCount) {
        if (difat >= fileSectors || difatSeen >= m_header.DifatSectorCount() || difatSeen >= fileSectors)
            return CFB_CORRUPT();
        HRESULT hr = m_io->Read(CfbSectorOffset(difat), sector, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
        m_imageSectors.push_back(difat);
        ++difatSeen;
        for (uint32_t i = 0; i < kCfbIdsPerSector - 1 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(LeLoad32(sector + 4 * i));
        difat = LeLoad32(sector + 4 * (kCfbIdsPerSector - 1));
    }
    std::vector<uint32_t> entries;
    entries.reserve(static_cast<size_t>(fatCount) * kCfbIdsPerSector);
    for (uint32_t fatSector : fatSectors) {
        if (fatSector >= fileSectors)
            return CFB_CORRUPT();
        HRESULT hr = m_io->Read(CfbSectorOffset(fatSector), sector, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
        for (uint32_t i = 0; i < kCfbIdsPerSector; ++i)
            entries.push_back(LeLoad32(sector + 4 * i));
    }
    const size_t difatCount = m_imageSectors.size();
    m_imageSectors.insert(m_imageSectors.end(), fatSectors.begin(), fatSectors.end());
    m_fat.Reset(std::move(entries));
    // The tables' own sectors are marked as theirs, whatever their entries
    // say: one that calls itself free would be handed to a stream and then
    // overwritten by the tables, or the stream's bytes by them.
    for (size_t i = 0; i < m_imageSectors.size(); ++i)
        m_fat.Set(m_imageSectors[i], i < difatCount ? kCfbDifSect : kCfbFatSect);
    return S_OK;
}

HRESULT ClCfbFile::ReadChainBytes(const std::vector<uint32_t>& chain, std::vector<uint8_t>* bytes)
{
    bytes->resize(chain.size() * kCfbSectorSize);
    for (size_t i = 0; i < chain.size(); ++i) {
        HRESULT hr = m_io->Read(CfbSectorOffset(chain[i]), bytes->data() + i * kCfbSectorSize, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ClCfbFile::CheckStreams(uint32_t fileSectors, std::vector<uint8_t>* claimed)
{
    ClCfbEntry& root = m_dir.At(0);
    std::vector<uint32_t> chain;
    HRESULT hr = m_fat.Chain(root.m_size == 0 ? kCfbEndOfChain : root.m_start, fileSectors, &chain);
    if (FAILED(hr))
        return hr;
    if (!Claim(claimed, chain) || UnitsFor(root.m_size, kCfbSectorSize) > chain.size())
        return CFB_CORRUPT();
    const uint32_t miniSectors = static_cast<uint32_t>(root.m_size / kCfbMiniSectorSize);
    root.m_start = chain.empty() ? kCfbEndOfChain : chain[0];
    m_chains[0] = std::move(chain);

    std::vector<uint8_t> miniClaimed(miniSectors, 0);
    for (uint32_t i = 1; i < m_dir.Count(); ++i) {
        ClCfbEntry& e = m_dir.At(i);
        if (e.m_type != kCfbTypeStream)
            continue;
        if (e.m_size == 0)
            e.m_start = kCfbEndOfChain;  // a lone start sector of an empty stream means nothing
        const bool regular = e.m_size >= kCfbMiniCutoff;
        hr = regular ? m_fat.Chain(e.m_start, fileSectors, &chain) : m_miniFat.Chain(e.m_start, miniSectors, &chain);
        if (FAILED(hr))
            return hr;
        const uint32_t unit = regular ? kCfbSectorSize : kCfbMiniSectorSize;
        if (UnitsFor(e.m_size, unit) > chain.size() || !Claim(regular ? claimed : &miniClaimed, chain))
            return CFB_CORRUPT();
        // Sectors past the size (some writers leave them) hold stale bytes:
        // the stream ends before them, and growing it links new ones.
        chain.resize(static_cast<size_t>(UnitsFor(e.m_size, unit)));
        m_chains[i] = std::move(chain);
    }
    return S_OK;
}

HRESULT ClCfbFile::LoadImage()
{
    m_chains.clear();
    m_fresh.clear();
    m_imageSectors.clear();
    uint64_t fileSize = 0;
    HRESULT hr = m_io->GetSize(&fileSize);
    if (FAILED(hr))
        return hr;
    hr = ReadHeader(fileSize);
    if (FAILED(hr))
        return hr;
    const uint32_t fileSectors =
        static_cast<uint32_t>(std::min<uint64_t>(UnitsFor(fileSize - kCfbSectorSize, kCfbSectorSize), kCfbMaxRegSect));
    hr = LoadFat(fileSectors);
    if (FAILED(hr))
        return hr;
    std::vector<uint8_t> claimed(std::max<size_t>(m_fat.Size(), fileSectors), 0);
    if (!Claim(&claimed, m_imageSectors))
        return CFB_CORRUPT();

    std::vector<uint32_t> chain;
    hr = m_fat.Chain(m_header.FirstDirSector(), fileSectors, &chain);
    if (FAILED(hr))
        return hr;
    if (chain.empty() || !Claim(&claimed, chain))
        return CFB_CORRUPT();
    std::vector<uint8_t> bytes;
    hr = ReadChainBytes(chain, &bytes);
    if (FAILED(hr))
        return hr;
    hr = m_dir.Load(bytes.data(), bytes.data() + bytes.size());
    if (FAILED(hr))
        return hr;
    m_imageSectors.insert(m_imageSectors.end(), chain.begin(), chain.end());

    hr = m_fat.Chain(m_header.FirstMiniFatSector(), fileSectors, &chain);
    if (FAILED(hr))
        return hr;
    if (!Claim(&claimed, chain))
        return CFB_CORRUPT();
    hr = ReadChainBytes(chain, &bytes);
    if (FAILED(hr))
        return hr;
    std::vector<uint32_t> miniEntries(bytes.size() / 4);
    for (size_t i = 0; i < miniEntries.size(); ++i)
        miniEntries[i] = LeLoad32(bytes.data() + 4 * i);
    m_miniFat.Reset(std::move(miniEntries));
    m_imageSectors.insert(m_imageSectors.end(), chain.begin(), chain.end());

    hr = CheckStreams(fileSectors, &claimed);
    if (FAILED(hr))
        return hr;
    m_fat.PinUsed();
    m_changed = false;
    return S_OK;
}
