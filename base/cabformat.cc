#include "base/cabformat.h"

void CabWriteHeader(const CabHeaderFields& fields, std::span<uint8_t, CabHeaderView::kSize> out)
{
    uint8_t* p = out.data();
    for (uint8_t& b : out)
        b = 0;
    CabStore32(p + 0, fields.signature);
    CabStore32(p + 8, fields.cbCabinet);
    CabStore32(p + 16, fields.coffFiles);
    p[24] = fields.versionMinor;
    p[25] = fields.versionMajor;
    CabStore16(p + 26, fields.cFolders);
    CabStore16(p + 28, fields.cFiles);
    CabStore16(p + 30, fields.flags);
    CabStore16(p + 32, fields.setID);
    CabStore16(p + 34, fields.iCabinet);
}

void CabWriteFolder(uint32_t coffCabStart, uint16_t cCFData, uint16_t typeCompress,
                    std::span<uint8_t, CabFolderView::kSize> out)
{
    CabStore32(out.data() + 0, coffCabStart);
    CabStore16(out.data() + 4, cCFData);
    CabStore16(out.data() + 6, typeCompress);
}

void CabWriteFile(uint32_t cbFile, uint32_t uoffFolderStart, uint16_t iFolder, uint16_t date, uint16_t time,
                  uint16_t attribs, std::span<uint8_t, CabFileView::kSize> out)
{
    CabStore32(out.data() + 0, cbFile);
    CabStore32(out.data() + 4, uoffFolderStart);
    CabStore16(out.data() + 8, iFolder);
    CabStore16(out.data() + 10, date);
    CabStore16(out.data() + 12, time);
    CabStore16(out.data() + 14, attribs);
}

void CabWriteData(uint32_t csum, uint16_t cbData, uint16_t cbUncomp, std::span<uint8_t, CabDataView::kSize> out)
{
    CabStore32(out.data() + 0, csum);
    CabStore16(out.data() + 4, cbData);
    CabStore16(out.data() + 6, cbUncomp);
}

uint32_t CabChecksum(std::span<const uint8_t> bytes, uint32_t seed)
{
    uint32_t csum = seed;
    size_t words = bytes.size() / 4;
    const uint8_t* p = bytes.data();
    for (size_t i = 0; i < words; ++i, p += 4)
        csum ^= CabLoad32(p);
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
