/*
 * Checks a toolbar file's header and length first, and only then copies the image size and the
 * item ids into the caller's record.
 */
#include "platform/ui/uitoolbarres.h"

bool UiReadToolBarResource(const uint8_t* data, size_t size, UiToolBarResource* resource)
{
    if (data == nullptr || size < kToolBarHeaderSize)
        return false;
    const size_t count = UiToolBarWord(data, 6);
    // Three items, for example, need 8 + 6 = 14 bytes.
    if (UiToolBarWord(data, 0) != 1 || UiToolBarWord(data, 2) == 0 || UiToolBarWord(data, 4) == 0 ||
        size - kToolBarHeaderSize < 2 * count)
        return false;
    resource->m_imageWidth = UiToolBarWord(data, 2);
    resource->m_imageHeight = UiToolBarWord(data, 4);
    resource->m_items.clear();
    for (size_t i = 0; i < count; ++i)
        resource->m_items.push_back(UiToolBarWord(data, kToolBarHeaderSize + 2 * i));
    return true;
}
