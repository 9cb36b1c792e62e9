// Feeds arbitrary bytes to the splash's bitmap reader, as a cabinet entry
// or a file hands them over. Nothing may crash, hang, read outside the
// data or make a picture larger than a splash may be; a refused bitmap
// leaves the picture untouched.
#include <cstdint>
#include <cstdlib>

#include <wx/image.h>

#include "classlib/ui/sfcsplashbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wxImage image(1, 1);
    if (!SfcSplashReadBitmap(data, size, &image)) {
        if (!image.IsOk() || image.GetWidth() != 1 || image.GetHeight() != 1)
            std::abort();
        return 0;
    }
    const int64_t width = image.GetWidth();
    const int64_t height = image.GetHeight();
    if (width <= 0 || height <= 0 || width > kSfcSplashMaxSide || height > kSfcSplashMaxSide ||
        width * height > kSfcSplashMaxPixels)
        std::abort();
    return 0;
}
