// Fuzz target: any bytes as a Windows executable whose version is asked
// for. Nothing may read outside the input, loop or crash.
#include <cstdint>
#include <vector>

#include "platform/win/peversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<uint8_t> image(data, data + size);
    uint32_t ms = 0, ls = 0;
    WinPeFileVersion(image.data(), image.size(), &ms, &ls);
    return 0;
}
