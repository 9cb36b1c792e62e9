/*
 * Checks a bitmap file from the front: headers, then picture size, colour table, pixel offset and
 * pixel data, with each step relying on the bounds proved by the one before. Both header forms are
 * first read into one Header, so the later checks hardly need to tell them apart. The costly walk
 * over every pixel comes last and runs only when an index could fall outside the colour table.
 */
#include "classlib/ui/sfcbmpsound.h"

#include <cstdlib>

#include "classlib/ui/sfcsplashbmp.h"
#include "platform/win/lebytes.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kInfoSizeAt = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;

struct Header {
    uint32_t m_infoSize = 0;
    int64_t m_width = 0;
    int64_t m_height = 0;
    uint32_t m_bits = 0;
    uint32_t m_compression = 0;
    uint32_t m_coloursUsed = 0;
};

bool ReadHeader(const unsigned char* data, size_t size, Header* header)
{
    // 18 bytes cover the file header and the size field that follows it, which is read next.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    header->m_infoSize = LeLoad32(data + kInfoSizeAt);
    if (header->m_infoSize != kCoreHeaderSize && header->m_infoSize < kInfoHeaderSize)
        return false;
    // Subtracting from size cannot wrap after the check above, whereas adding to a huge header
    // size might. Once this holds, the fixed offsets below lie inside the file: the furthest read
    // ends at byte 36 of a header of at least 40.
    if (header->m_infoSize > size - kFileHeaderSize)
        return false;
    const unsigned char* info = data + kFileHeaderSize;
    if (header->m_infoSize == kCoreHeaderSize) {
        header->m_width = LeLoad16(info + 4);
        header->m_height = LeLoad16(info + 6);
        header->m_bits = LeLoad16(info + 10);
        return true;
    }
    header->m_width = static_cast<int32_t>(LeLoad32(info + 4));
    // The value is widened to 64 bits before its sign is dropped, so a height of -2147483648
    // becomes 2147483648 instead of overflowing.
    header->m_height = std::llabs(static_cast<int32_t>(LeLoad32(info + 8)));
    header->m_bits = LeLoad16(info + 14);
    header->m_compression = LeLoad32(info + 16);
    header->m_coloursUsed = LeLoad32(info + 32);
    return true;
}

// Whether every pixel of a picture of 1, 4 or 8 bits indexes the colour
// table: the toolkit's reader looks colours up without checking.
bool IndexesInTable(const unsigned char* pixels, uint64_t stride, int64_t width, int64_t height, uint32_t bits,
                    uint64_t colours)
{
    for (int64_t y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<uint64_t>(y) * stride;
        for (int64_t x = 0; x < width; ++x) {
            const uint64_t bit = static_cast<uint64_t>(x) * bits;
            // The leftmost pixel sits in the highest bits of a byte: at 4 bits, x = 0 shifts by 4
            // and x = 1 by 0.
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
            const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
            if (index >= colours)
                return false;
        }
    }
    return true;
}

}  // namespace

bool SfcBitmapIsSound(const unsigned char* data, size_t size)
{
    Header header;
    if (data == nullptr || !ReadHeader(data, size, &header))
        return false;
    const uint32_t bits = header.m_bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (header.m_width <= 0 || header.m_height <= 0 || header.m_width > kSfcSplashMaxSide ||
        header.m_height > kSfcSplashMaxSide || header.m_width * header.m_height > kSfcSplashMaxPixels)
        return false;

    // The colour table: the colours used, or all the bits can index.
    uint64_t colours = header.m_coloursUsed;
    if (colours == 0 && bits <= 8)
        colours = uint64_t{1} << bits;
    if (bits <= 8 && colours > (uint64_t{1} << bits))
        return false;
    const bool core = header.m_infoSize == kCoreHeaderSize;
    uint64_t tableEnd = kFileHeaderSize + header.m_infoSize;
    // Only the 40-byte header has its masks behind it; longer headers count them in their own
    // size.
    if (header.m_infoSize == kInfoHeaderSize && header.m_compression == kBitFields)
        tableEnd += 12;
    // Colours may be given above 8 bits too and then still take up room before the pixels. The sum
    // is 64-bit, so even the largest 32-bit count does not wrap.
    tableEnd += colours * (core ? 3 : 4);

    const uint64_t pixels = LeLoad32(data + kPixelOffsetAt);
    // The last test also keeps size - pixels below from wrapping.
    if (tableEnd > size || pixels < tableEnd || pixels >= size)
        return false;
    switch (header.m_compression) {
    case 0:
    case kBitFields: {
        // Rows are padded to whole 4-byte units: 5 pixels of 24 bits take 15 bytes, and (120 + 31)
        // / 32 * 4 gives 16.
        const uint64_t stride = (static_cast<uint64_t>(header.m_width) * bits + 31) / 32 * 4;
        if (stride * static_cast<uint64_t>(header.m_height) > size - pixels)
            return false;
        // A full table has an entry for each value the bits can hold, so the pixels need checking
        // only when it is shorter.
        return bits > 8 || colours == (uint64_t{1} << bits) ||
               IndexesInTable(data + pixels, stride, header.m_width, header.m_height, bits, colours);
    }
    default:
        // Run lengths are refused: the toolkit's reader frees its colour
        // table wrongly when a run breaks off.
        return false;
    }
}
