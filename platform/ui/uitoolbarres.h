// TOOLBAR resources: the file toolbar/ID.bin of a resource module
// ("platform/ui/uiresource.h"), little-endian 16-bit words:
//
//   OFFSET  SIZE       MEANING
//   0       2          version, 1
//   2       2          image width in pixels (1 or more)
//   4       2          image height in pixels (1 or more)
//   6       2          item count n
//   8       2 * n      the items' command ids; 0 is a separator
//
// Bytes after the items are ignored. A file shorter than its items, of
// another version or with an empty image size is refused. Needs no window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/types.h"

struct UiToolBarResource {
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    std::vector<UINT> m_items;  // 0: a separator
};

constexpr size_t kToolBarHeaderSize = 8;

inline uint16_t UiToolBarWord(const uint8_t* data, size_t offset)
{
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

// False, and *resource untouched, for a file that is refused.
bool UiReadToolBarResource(const uint8_t* data, size_t size, UiToolBarResource* resource);
