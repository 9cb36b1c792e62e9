/*
 * Decodes a highlight record: a 4-byte flag, a NUL-terminated text and an optional 4-byte
 * distance; false leaves out untouched.
 */
#include "storage/texthilight.h"

#include <cstring>

#include "platform/win/lebytes.h"

bool ReadTextHilight(const uint8_t* data, size_t size, TAV_TEXT_HILIGHT* out)
{
    constexpr size_t kFlag = 4;
    if (!data || !out || size <= kFlag)
        return false;
    const uint8_t* text = data + kFlag;
    const auto* end = static_cast<const uint8_t*>(std::memchr(text, 0, size - kFlag));
    if (!end)
        return false;
    out->m_nRefine = LeLoad32(data) != 0 ? 1 : 0;
    out->m_strText = reinterpret_cast<const char*>(text);
    const size_t rest = size - static_cast<size_t>(end + 1 - data);
    // With size 10 and a three-letter text, rest is 10 - 8 = 2, so the default applies.
    out->m_nDistance = rest >= 4 ? LeLoad32(end + 1) : TAV_TEXT_HILIGHT::kDefaultDistance;
    return true;
}
