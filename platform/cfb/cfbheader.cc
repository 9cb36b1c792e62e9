#include "platform/cfb/cfbheader.h"

#include "platform/cfb/cfbcorrupt.h"

const uint8_t kCfbSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void ClCfbHeader::InitEmpty()
{
    std::memset(m_bytes, 0, sizeof m_bytes);
    std::memcpy(m_bytes, kCfbSignature, 8);
    LeStore16(m_bytes + 0x18, 0x003E);
    LeStore16(m_bytes + 0x1A, 3);
    LeStore16(m_bytes + 0x1C, 0xFFFE);
    LeStore16(m_bytes + 0x1E, 9);
    LeStore16(m_bytes + 0x20, 6);
    LeStore32(m_bytes + 0x38, kCfbMiniCutoff);
    SetFirstDirSector(kCfbEndOfChain);
    SetFirstMiniFatSector(kCfbEndOfChain);
    SetFirstDifatSector(kCfbEndOfChain);
    for (uint32_t i = 0; i < kCfbHeaderDifatCount; ++i)
        SetDifatEntry(i, kCfbFreeSect);
}

HRESULT ClCfbHeader::Check() const
{
    if (!HasSignature())
        return CFB_INVALID_HEADER();
    // Version 4 (4096-byte sectors) is not written by anything this system
    // reads; refusing it keeps every sector 512 bytes long.
    if (MajorVersion() != 3 || ByteOrder() != 0xFFFE || SectorShift() != 9 || MiniSectorShift() != 6)
        return CFB_INVALID_HEADER();
    if (MiniCutoff() != kCfbMiniCutoff)
        return CFB_INVALID_HEADER();
    return S_OK;
}

uint32_t CfbHeaderCheckValue(const ClCfbHeader& header)
{
    // FNV-1a over the header with the signature field taken as zero.
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < kCfbSectorSize; ++i) {
        const uint8_t byte = (i >= 0x34 && i < 0x38) ? 0 : header.m_bytes[i];
        hash = (hash ^ byte) * 16777619u;
    }
    return hash | 1u;
}
