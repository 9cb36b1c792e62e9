/*
 * Lays out the fixed-size records of a cabinet in caller-supplied buffers and computes the block
 * checksum. The writers store what they are given without relating values to each other, so the
 * caller must settle offsets and counts first.
 */
#include "base/cabformat.h"

void CabWriteHeader(const CabHeaderFields& fields, std::span<uint8_t, CabHeaderView::kSize> out)
{
    uint8_t* p = out.data();
    // Clears the reserved fields at 4, 12 and 20, which no store below touches. Byte 4 matters
    // most: the reader rejects a header where it is not 0.
    for (uint8_t& b : out)
        b = 0;
    LeStore32(p + 0, fields.signature);
    LeStore32(p + 8, fields.cbCabinet);
    LeStore32(p + 16, fields.coffFiles);
    p[24] = fields.versionMinor;
    p[25] = fields.versionMajor;
    LeStore16(p + 26, fields.cFolders);
    LeStore16(p + 28, fields.cFiles);
    LeStore16(p + 30, fields.flags);
    LeStore16(p + 32, fields.setID);
    LeStore16(p + 34, fields.iCabinet);
}

void CabWriteFolder(uint32_t coffCabStart, uint16_t cCFData, uint16_t typeCompress,
                    std::span<uint8_t, CabFolderView::kSize> out)
{
    LeStore32(out.data() + 0, coffCabStart);
    LeStore16(out.data() + 4, cCFData);
    LeStore16(out.data() + 6, typeCompress);
}

void CabWriteFile(uint32_t cbFile, uint32_t uoffFolderStart, uint16_t iFolder, uint16_t date, uint16_t time,
                  uint16_t attribs, std::span<uint8_t, CabFileView::kSize> out)
{
    LeStore32(out.data() + 0, cbFile);
    LeStore32(out.data() + 4, uoffFolderStart);
    LeStore16(out.data() + 8, iFolder);
    LeStore16(out.data() + 10, date);
    LeStore16(out.data() + 12, time);
    LeStore16(out.data() + 14, attribs);
}

void CabWriteData(uint32_t csum, uint16_t cbData, uint16_t cbUncomp, std::span<uint8_t, CabDataView::kSize> out)
{
    LeStore32(out.data() + 0, csum);
    LeStore16(out.data() + 4, cbData);
    LeStore16(out.data() + 6, cbUncomp);
}

uint32_t CabChecksum(std::span<const uint8_t> bytes, uint32_t seed)
{
    uint32_t csum = seed;
    size_t words = bytes.size() / 4;
    const uint8_t* p = bytes.data();
    for (size_t i = 0; i < words; ++i, p += 4)
        csum ^= LeLoad32(p);
    // Tail bytes 01 02 03 give 0x010203, while a full word is loaded low byte first. A sum
    // continued through seed therefore equals the sum of the joined bytes for certain only when
    // the first part's length is a multiple of 4.
    uint32_t tail = 0;
    switch (bytes.size() % 4) {
    case 3:
        tail |= static_cast<uint32_t>(*p++) << 16;
        [[fallthrough]];
    case 2:
        tail |= static_cast<uint32_t>(*p++) << 8;
        [[fallthrough]];
    case 1:
        tail |= *p;
        break;
    default:
        break;
    }
    return csum ^ tail;
}
