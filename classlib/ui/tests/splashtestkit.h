// Bitmap files for the splash's tests, made in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/lebytes.h"

namespace splashtest {

// A 24-bit bitmap file of width x height pixels of one colour.
inline std::vector<uint8_t> MakeBmp(int width, int height, uint8_t red = 0x80, uint8_t green = 0x80,
                                    uint8_t blue = 0x80)
{
    const uint32_t row = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    std::vector<uint8_t> bmp(54 + row * static_cast<uint32_t>(height), 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    LeStore32(&bmp[2], static_cast<uint32_t>(bmp.size()));
    LeStore32(&bmp[10], 54);
    LeStore32(&bmp[14], 40);
    LeStore32(&bmp[18], static_cast<uint32_t>(width));
    LeStore32(&bmp[22], static_cast<uint32_t>(height));
    LeStore16(&bmp[26], 1);
    LeStore16(&bmp[28], 24);
    LeStore32(&bmp[34], row * static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &bmp[54 + row * static_cast<uint32_t>(y) + static_cast<uint32_t>(x) * 3];
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
    return bmp;
}

// An 8-bit run-length bitmap that ends at once: a few bytes for any size.
inline std::vector<uint8_t> MakeRleBmp(int width, int height)
{
    std::vector<uint8_t> bmp(54 + 1024 + 2, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    LeStore32(&bmp[2], static_cast<uint32_t>(bmp.size()));
    LeStore32(&bmp[10], 54 + 1024);
    LeStore32(&bmp[14], 40);
    LeStore32(&bmp[18], static_cast<uint32_t>(width));
    LeStore32(&bmp[22], static_cast<uint32_t>(height));
    LeStore16(&bmp[26], 1);
    LeStore16(&bmp[28], 8);
    LeStore32(&bmp[30], 1);  // BI_RLE8
    LeStore32(&bmp[46], 256);
    bmp[54 + 1024 + 1] = 1;  // end of bitmap
    return bmp;
}

}  // namespace splashtest
