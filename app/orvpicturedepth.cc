/*
 * Recognises a bitmap or PNG by its first bytes, reads the depth from fixed header offsets and
 * maps a depth to image-list flags. Each reader checks the size before it touches a field, and 0
 * stands for an unknown depth throughout.
 */
#include "app/orvpicturedepth.h"

#include <cstring>

namespace {

uint32_t Le16(const uint8_t* data, size_t offset)
{
    // Little-endian: the bytes 18 00 give 0x18, or 24. Callers have already checked that both
    // bytes exist.
    return static_cast<uint32_t>(data[offset] | data[offset + 1] << 8);
}

uint32_t Le32(const uint8_t* data, size_t offset)
{
    return Le16(data, offset) | Le16(data, offset + 2) << 16;
}

int BmpBitsPerPixel(const uint8_t* data, size_t size)
{
    constexpr size_t kInfoSizeAt = 14;
    if (size < kInfoSizeAt + 4)
        return 0;
    const uint32_t infoSize = Le32(data, kInfoSizeAt);
    // The two header kinds keep the depth at different offsets. Sizes below 12 or from 13 to 39
    // give 0, which marks an unknown header.
    const size_t at = infoSize == 12 ? 24 : infoSize >= 40 ? 28 : 0;
    if (at == 0 || size < at + 2)
        return 0;
    return static_cast<int>(Le16(data, at));
}

int PngBitsPerPixel(const uint8_t* data, size_t size)
{
    constexpr size_t kDepthAt = 24;
    // At least 26 bytes are needed for depth and colour type, which also covers the "IHDR"
    // compared at 12 to 15.
    if (size < kDepthAt + 2 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return 0;
    int channels = 0;
    switch (data[kDepthAt + 1]) {
    case 0:
    case 3:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        return 0;
    }
    // Depth 8 with colour type 6 gives 8 * 4 = 32; depth 16 with type 2 gives 48.
    return data[kDepthAt] * channels;
}

}  // namespace

int OrvPictureBitsPerPixel(const uint8_t* data, size_t size)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr)
        return 0;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return BmpBitsPerPixel(data, size);
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return PngBitsPerPixel(data, size);
    return 0;
}

UINT OrvImageListFlags(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4:
        return ILC_COLOR4 | ILC_MASK;
    case 8:
        return ILC_COLOR8 | ILC_MASK;
    case 16:
        return ILC_COLOR16 | ILC_MASK;
    case 24:
        return ILC_COLOR24 | ILC_MASK;
    case 32:
        return ILC_COLOR32 | ILC_MASK;
    // Depths without a flag of their own, such as 1, 48 or the unknown 0, land here.
    default:
        return ILC_COLOR | ILC_MASK;
    }
}
