// Fuzz target: pages as the base compiler meets them, turned into
// Windows-1251. A refused page says why; a converted one has lost its
// byte-order mark (a second one becomes a reference). Reads outside the
// page are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/htmlbase/pagecharset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string page(reinterpret_cast<const char*>(data), size);
    std::string out;
    std::string why;
    if (!ClPageTo1251(page, &out, &why)) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (page.rfind("\xEF\xBB\xBF", 0) == 0 && out.rfind("\xEF\xBB\xBF", 0) == 0)
        std::abort();
    return 0;
}
