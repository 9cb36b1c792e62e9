/*
 * Converts highlight data between its stored bytes and TAV_TEXT_HILIGHT: the reader finds the
 * text's NUL within the data before it sets any field, and the writer lays out a buffer that it
 * passes to ClHilightData::SetData.
 */
#include "common/model/texthilight.h"

#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"

namespace {

constexpr size_t kFlag = 4;
constexpr size_t kDistance = 4;

}  // namespace

bool ReadTextHilight(const uint8_t* data, size_t size, TAV_TEXT_HILIGHT* out)
{
    if (!data || !out || size <= kFlag)
        return false;
    const uint8_t* text = data + kFlag;
    const auto* end = static_cast<const uint8_t*>(std::memchr(text, 0, size - kFlag));
    if (!end)
        return false;
    out->m_nRefine = LeLoad32(data) != 0 ? 1 : 0;
    out->m_strText = reinterpret_cast<const char*>(text);
    // Counts the bytes after the NUL: in 11 bytes holding "ab" the NUL is at offset 6, so 11 - 7 =
    // 4 and the distance is read; 10 bytes leave 3 and give the default.
    const size_t rest = size - static_cast<size_t>(end + 1 - data);
    out->m_nDistance = rest >= kDistance ? LeLoad32(end + 1) : TAV_TEXT_HILIGHT::kDefaultDistance;
    return true;
}

bool WriteTextHilight(LONG id, const TAV_TEXT_HILIGHT& in, ClHilightData* out)
{
    if (!out)
        return false;
    const size_t length = static_cast<size_t>(in.m_strText.GetLength());
    std::vector<BYTE> bytes(kFlag + length + 1 + kDistance, 0);
    LeStore32(bytes.data(), in.m_nRefine != 0 ? 1 : 0);
    std::memcpy(bytes.data() + kFlag, in.m_strText.GetString(), length);
    LeStore32(bytes.data() + kFlag + length + 1, in.m_nDistance);
    return out->SetData(id, bytes.data(), bytes.size());
}
