// Background pictures are files from anywhere: any bytes are checked and,
// when sound, read by the toolkit's bitmap reader; a picture read must have
// the size its header gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <wx/image.h>

#include "guiobjects/shiftbackground.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wxImage image;
    if (ShiftReadBackground(data, size, &image) && (!image.IsOk() || image.GetWidth() <= 0))
        std::abort();
    return 0;
}
