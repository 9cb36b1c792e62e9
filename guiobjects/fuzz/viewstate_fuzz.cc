// A view's state text read back: any bytes give a number or 0 without
// reading outside the text, and a number read is what writing it in the
// history's own forms and reading again gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "guiobjects/orvviewstate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DWORD folder = OrvReadViewState(text.c_str());
    if (folder == 0)
        return 0;
    char written[32];
    for (const char* form : {"0x%08X", "%u", "0%o", " 0x%x\t"}) {
        std::snprintf(written, sizeof written, form, static_cast<unsigned>(folder));
        if (OrvReadViewState(written) != folder)
            std::abort();
    }
    return 0;
}
