// Committing and reverting the working state of a compound file.
//
// The rules that keep the last committed image readable whatever happens:
//
//  1. New sectors only. No sector of the committed image is written before
//     the next commit is complete: the image's sectors are pinned in the FAT
//     (ClCfbFat::PinUsed), stream writes move a pinned sector first
//     (ClCfbFile::WritableSector), and the image's own tables are freed but
//     stay pinned (Commit).
//  2. Everything the new header refers to is written before it: unwritten
//     new sectors as zeros (WriteFreshSectors), the directory and the mini
//     FAT (WriteTable), the FAT and DIFAT (WriteFatAndDifat).
//  3. Sync before the header (SwitchHeader): the new image is durable before
//     anything points at it.
//  4. A torn header can be told and mended: the header carries a check value
//     in its transaction signature field, and a whole copy of it is written
//     as the file's last sector and synced before the header itself is
//     written (SwitchHeader); a reader that finds the header's check value
//     wrong takes the copy (ClCfbFile::ReadHeader). A header that other
//     writers left without a check value gets one first, in a write of its
//     own that changes nothing else.
//  5. The header last, then sync again; only then do the pins move to the
//     new image and the copy is cut off (SwitchHeader, Commit).
//  6. The first error sticks: after a failed write, size change or sync
//     every later write and every commit returns that error until the file
//     is closed, and Close reports it (ClCfbSectorIo). Success is never
//     reported after a failed write.
//  7. Revert drops the working state and loads the committed image again;
//     the sectors the transaction wrote are free again (Revert).
#include <algorithm>

#include "platform/cfb/cfbfile.h"

HRESULT ClCfbFile::WriteFreshSectors()
{
    static const uint8_t zeros[kCfbSectorSize] = {};
    for (uint32_t sector : m_fresh) {
        const HRESULT hr = m_io->Write(CfbSectorOffset(sector), zeros, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
    }
    m_fresh.clear();
    return S_OK;
}

HRESULT ClCfbFile::WriteTable(const std::vector<uint8_t>& bytes, std::vector<uint32_t>* sectors)
{
    sectors->clear();
    const size_t count = bytes.size() / kCfbSectorSize;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t sector = m_fat.Allocate();
        if (!sectors->empty())
            m_fat.Set(sectors->back(), sector);
        sectors->push_back(sector);
    }
    for (size_t i = 0; i < count; ++i) {
        const HRESULT hr =
            m_io->Write(CfbSectorOffset((*sectors)[i]), bytes.data() + i * kCfbSectorSize, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ClCfbFile::WriteFatAndDifat(ClCfbHeader* header)
{
    // FAT and DIFAT sectors are entries of the FAT themselves: allocate
    // until the table covers every sector in use, its own included.
    std::vector<uint32_t> fatSectors;
    std::vector<uint32_t> difatSectors;
    for (;;) {
        const uint32_t used = m_fat.UsedEnd();
        const size_t needFat = (used + kCfbIdsPerSector - 1) / kCfbIdsPerSector;
        const size_t needDifat = needFat > kCfbHeaderDifatCount
                                     ? (needFat - kCfbHeaderDifatCount + kCfbIdsPerSector - 2) / (kCfbIdsPerSector - 1)
                                     : 0;
        if (fatSectors.size() >= needFat && difatSectors.size() >= needDifat)
            break;
        while (fatSectors.size() < needFat) {
            fatSectors.push_back(m_fat.Allocate());
            m_fat.Set(fatSectors.back(), kCfbFatSect);
        }
        while (difatSectors.size() < needDifat) {
            difatSectors.push_back(m_fat.Allocate());
            m_fat.Set(difatSectors.back(), kCfbDifSect);
        }
    }
    header->SetFatSectorCount(static_cast<uint32_t>(fatSectors.size()));
    header->SetDifatSectorCount(static_cast<uint32_t>(difatSectors.size()));
    header->SetFirstDifatSector(difatSectors.empty() ? kCfbEndOfChain : difatSectors[0]);
    for (uint32_t i = 0; i < kCfbHeaderDifatCount; ++i)
        header->SetDifatEntry(i, i < fatSectors.size() ? fatSectors[i] : kCfbFreeSect);

    uint8_t sector[kCfbSectorSize];
    size_t next = kCfbHeaderDifatCount;
    for (size_t d = 0; d < difatSectors.size(); ++d) {
        for (uint32_t i = 0; i < kCfbIdsPerSector - 1; ++i, ++next)
            LeStore32(sector + 4 * i, next < fatSectors.size() ? fatSectors[next] : kCfbFreeSect);
        LeStore32(sector + 4 * (kCfbIdsPerSector - 1),
                 d + 1 < difatSectors.size() ? difatSectors[d + 1] : kCfbEndOfChain);
        const HRESULT hr = m_io->Write(CfbSectorOffset(difatSectors[d]), sector, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
    }
    const std::vector<uint32_t>& fat = m_fat.Entries();
    for (size_t f = 0; f < fatSectors.size(); ++f) {
        for (uint32_t i = 0; i < kCfbIdsPerSector; ++i) {
            const size_t at = f * kCfbIdsPerSector + i;
            LeStore32(sector + 4 * i, at < fat.size() ? fat[at] : kCfbFreeSect);
        }
        const HRESULT hr = m_io->Write(CfbSectorOffset(fatSectors[f]), sector, kCfbSectorSize);
        if (FAILED(hr))
            return hr;
    }
    m_imageSectors.insert(m_imageSectors.end(), fatSectors.begin(), fatSectors.end());
    m_imageSectors.insert(m_imageSectors.end(), difatSectors.begin(), difatSectors.end());
    return S_OK;
}

HRESULT ClCfbFile::SwitchHeader(const ClCfbHeader& header)
{
    uint64_t fileSize = 0;
    HRESULT hr = m_io->GetSize(&fileSize);
    if (FAILED(hr))
        return hr;
    // Rule 4: a header without our check value gets one, alone.
    if (fileSize >= kCfbSectorSize && m_header.TransactionSignature() != CfbHeaderCheckValue(m_header)) {
        ClCfbHeader stamped = m_header;
        stamped.SetTransactionSignature(CfbHeaderCheckValue(stamped));
        hr = m_io->Write(0, stamped.m_bytes, kCfbSectorSize);
        if (SUCCEEDED(hr))
            hr = m_io->Sync();
        if (FAILED(hr))
            return hr;
        m_header = stamped;
    }
    // Rules 3 and 4: the image and the copy of its header, durable first.
    const uint64_t imageEnd = std::max<uint64_t>(CfbSectorOffset(m_fat.UsedEnd()), kCfbSectorSize);
    const uint64_t copyAt = (std::max(fileSize, imageEnd) + kCfbSectorSize - 1) / kCfbSectorSize * kCfbSectorSize;
    hr = m_io->Write(copyAt, header.m_bytes, kCfbSectorSize);
    if (SUCCEEDED(hr))
        hr = m_io->Sync();
    // Rule 5: the header, and durable.
    if (SUCCEEDED(hr))
        hr = m_io->Write(0, header.m_bytes, kCfbSectorSize);
    if (SUCCEEDED(hr))
        hr = m_io->Sync();
    if (FAILED(hr))
        return hr;
    m_header = header;
    // The copy is no longer needed; sectors of the old image past the new
    // one go with it. Losing this cut in a crash is harmless.
    return m_io->SetSize(imageEnd);
}

HRESULT ClCfbFile::Commit()
{
    if (!m_io)
        return STG_E_REVERTED;
    if (!CanWrite())
        return S_OK;
    HRESULT hr = m_io->Error();
    if (FAILED(hr))
        return hr;
    if (!m_changed)
        return S_OK;
    // Rule 1: the image's tables are rewritten elsewhere; their sectors stay pinned.
    for (uint32_t sector : m_imageSectors)
        m_fat.Free(sector);
    m_imageSectors.clear();
    m_dir.At(0).m_mtime = Now();

    // Rule 2.
    hr = WriteFreshSectors();
    ClCfbHeader header = m_header;
    std::vector<uint32_t> dirSectors;
    if (SUCCEEDED(hr))
        hr = WriteTable(m_dir.Serialize(), &dirSectors);
    std::vector<uint32_t> miniFatSectors;
    if (SUCCEEDED(hr)) {
        const uint32_t used = m_miniFat.UsedEnd();
        const size_t perSector = kCfbIdsPerSector;
        std::vector<uint8_t> bytes((used + perSector - 1) / perSector * kCfbSectorSize);
        for (size_t i = 0; i < bytes.size() / 4; ++i)
            LeStore32(bytes.data() + 4 * i, i < used ? m_miniFat.Entries()[i] : kCfbFreeSect);
        hr = WriteTable(bytes, &miniFatSectors);
    }
    if (SUCCEEDED(hr)) {
        m_imageSectors = dirSectors;
        m_imageSectors.insert(m_imageSectors.end(), miniFatSectors.begin(), miniFatSectors.end());
        header.SetFirstDirSector(dirSectors[0]);
        header.SetFirstMiniFatSector(miniFatSectors.empty() ? kCfbEndOfChain : miniFatSectors[0]);
        header.SetMiniFatSectorCount(static_cast<uint32_t>(miniFatSectors.size()));
        hr = WriteFatAndDifat(&header);
    }
    // Rules 3 to 5.
    if (SUCCEEDED(hr)) {
        header.SetTransactionSignature(CfbHeaderCheckValue(header));
        hr = SwitchHeader(header);
    }
    if (FAILED(hr)) {
        m_io->MarkFailed(hr);
        return m_io->Error();
    }
    m_fat.PinUsed();
    m_changed = false;
    return S_OK;
}

HRESULT ClCfbFile::Revert()
{
    if (!m_io)
        return STG_E_REVERTED;
    if (!IsTransacted())
        return S_OK;
    ++m_generation;
    // Rule 7: the committed image is intact on disk (rule 1).
    return LoadImage();
}
