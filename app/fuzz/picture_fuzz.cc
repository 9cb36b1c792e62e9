// Fuzz target: the picture header reader and the cutting of a picture into
// toolbar images. The input is read as a picture file's first bytes (its
// depth must be 0 or a product of a PNG depth and channels, or a BMP's
// 16-bit count) and, from its first four bytes, as the size of a picture
// (up to 255×255) of the input's bytes cut into 36×36 images: only the
// whole images it holds, nothing read past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/orvimagestrip.h"
#include "app/orvpicturedepth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int depth = OrvPictureBitsPerPixel(data, size);
    if (depth < 0 || depth > 0xFFFF)
        std::abort();
    const UINT flags = OrvImageListFlags(depth);
    if ((flags & ILC_MASK) == 0)
        std::abort();

    if (size < 4)
        return 0;
    const int width = data[0] + 1;
    const int height = data[1] + 1;
    wxImage picture(width, height, false);
    unsigned char* pixels = picture.GetData();
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    for (size_t i = 0; i < bytes; ++i)
        pixels[i] = data[i % size];
    if (data[2] & 1) {
        picture.InitAlpha();
        std::memset(picture.GetAlpha(), data[3], static_cast<size_t>(width) * height);
    }
    ClOrvImageStrip list(SIZE{36, 36}, flags, width / 37);
    const int added = list.AddMasked(picture);
    if (added != width / 36 || list.GetImageCount() != added || list.GetImage(added).IsOk())
        std::abort();
    for (int i = 0; i < added; ++i) {
        const wxImage& image = list.GetImage(i);
        if (image.GetWidth() != 36 || image.GetHeight() != 36 || !image.HasAlpha())
            std::abort();
    }
    return 0;
}
