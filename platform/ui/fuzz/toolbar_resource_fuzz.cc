// Feeds arbitrary bytes to the TOOLBAR resource reader. Nothing may crash or
// read outside the data; a file it takes holds every item it counts, and a
// refused one leaves the resource as it was.
#include <cstdint>
#include <cstdlib>

#include "platform/ui/uitoolbarres.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UiToolBarResource resource;
    resource.m_items.push_back(7);
    if (!UiReadToolBarResource(data, size, &resource)) {
        if (resource.m_items.size() != 1 || resource.m_imageWidth != 0)
            std::abort();
        return 0;
    }
    if (resource.m_imageWidth <= 0 || resource.m_imageHeight <= 0 ||
        kToolBarHeaderSize + 2 * resource.m_items.size() > size)
        std::abort();
    return 0;
}
