/*
 * Reads attribute values straight from their stored bytes, or takes them apart, changes them and
 * builds the bytes again. For a change the order is Load, Set, Store: Load records the fixed
 * length the other two rely on, so it is needed even for an empty field. Reads are bounded by both
 * the stored count and the bytes present.
 */
#include "engine/attrib/attrfield.h"

#include <algorithm>
#include <cstring>

#include "platform/win/lebytes.h"

int AttrFieldCount(const uint8_t* bytes, size_t length, size_t fixed)
{
    if (!bytes || length < kAttrFieldHeader)
        return 0;
    const auto stored = static_cast<int16_t>(LeLoad16(bytes));
    if (stored <= 0)
        return 0;
    size_t held = 0;
    // With fixed length 4, a stored count of 3 and 8 bytes in all, (8 - 2) / 4 gives one whole
    // value, so the answer is 1. For texts each zero byte completes one value.
    if (fixed)
        held = (length - kAttrFieldHeader) / fixed;
    else
        for (size_t k = kAttrFieldHeader; k < length; ++k)
            held += bytes[k] == 0;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(stored), held));
}

const uint8_t* AttrFieldValue(const uint8_t* bytes, size_t length, size_t fixed, int i)
{
    if (i < 0 || !bytes || length < kAttrFieldHeader || i >= static_cast<int16_t>(LeLoad16(bytes)))
        return nullptr;
    const uint8_t* end = bytes + length;
    const uint8_t* pos = bytes + kAttrFieldHeader;
    if (fixed) {
        const size_t offset = static_cast<size_t>(i) * fixed;
        // Value 1 of length 4 starts at offset 4 and needs 8 bytes behind the header, 10 in all.
        return offset + fixed <= length - kAttrFieldHeader ? pos + offset : nullptr;
    }
    for (int n = 0; pos < end; ++n) {
        const auto* zero = static_cast<const uint8_t*>(std::memchr(pos, 0, static_cast<size_t>(end - pos)));
        if (!zero)
            return nullptr;
        if (n == i)
            return pos;
        pos = zero + 1;
    }
    return nullptr;
}

void ClAttrFieldValues::Load(const uint8_t* bytes, size_t length, size_t fixed)
{
    m_fixed = fixed;
    m_values.clear();
    // Values one after another, so texts are walked once.
    const int count = AttrFieldCount(bytes, length, fixed);
    const uint8_t* pos = count > 0 ? bytes + kAttrFieldHeader : nullptr;
    for (int i = 0; i < count; ++i) {
        const char* value = reinterpret_cast<const char*>(pos);
        // AttrFieldCount has counted the zeros, so each text read here ends inside the bytes.
        m_values.emplace_back(fixed ? std::string(value, fixed) : std::string(value));
        pos += fixed ? fixed : m_values.back().size() + 1;
    }
}

void ClAttrFieldValues::Set(int i, const void* value)
{
    if (i < 0)
        return;
    // Setting value 3 in a field of one value first adds fillers at 1 and 2; for texts the filler
    // is empty.
    if (m_values.size() <= static_cast<size_t>(i))
        m_values.resize(static_cast<size_t>(i) + 1, std::string(m_fixed, '\0'));
    const char* bytes = static_cast<const char*>(value);
    m_values[static_cast<size_t>(i)] = m_fixed ? std::string(bytes, m_fixed) : std::string(bytes);
}

bool ClAttrFieldValues::Store(size_t max, std::vector<uint8_t>* out) const
{
    // The count is read back as signed 16-bit, so 0x7FFF is the most it can hold. On failure out
    // is left untouched.
    if (m_values.size() > 0x7FFF)
        return false;
    size_t length = kAttrFieldHeader;
    for (const std::string& value : m_values)
        length += value.size() + (m_fixed ? 0 : 1);
    if (length > max)
        return false;
    // The zero fill supplies the ends of the texts, which the loop steps over: "ab" and "" take 2
    // + 3 + 1 = 6 bytes.
    out->assign(length, 0);
    LeStore16(out->data(), static_cast<uint16_t>(m_values.size()));
    size_t pos = kAttrFieldHeader;
    for (const std::string& value : m_values) {
        std::memcpy(out->data() + pos, value.data(), value.size());
        pos += value.size() + (m_fixed ? 0 : 1);
    }
    return true;
}

bool AttrFieldIsSound(const uint8_t* bytes, size_t length)
{
    if (!bytes || length < kAttrFieldHeader)
        return false;
    const auto stored = static_cast<int16_t>(LeLoad16(bytes));
    if (stored < 0)
        return false;
    const auto count = static_cast<size_t>(stored);
    if (length == kAttrFieldHeader + 2 * count || length == kAttrFieldHeader + 4 * count)
        return true;
    size_t zeros = 0;
    for (size_t i = kAttrFieldHeader; i < length; ++i)
        zeros += bytes[i] == 0;
    // The last byte must be zero, or unfinished text would follow the final value.
    return zeros == count && bytes[length - 1] == 0;
}
