/*
 * Unpacks a bookmark's name or position from a value record without reading past its end. Both
 * readers go through OneValue, which checks the header and the count and yields the value's
 * bounds; each then interprets the bytes between them. The position comes back as a pointer into
 * the caller's record, so that record must outlive its use, while the name is copied.
 */
#include "storage/objects/tavbmkvalue.h"

#include <cstring>

#include "engine/attrib/attrvaluelist.h"

namespace {

// The value's bytes [value, end) of a record of one value; false otherwise.
bool OneValue(const uint8_t* record, size_t size, const uint8_t** value, const uint8_t** end)
{
    if (!record || size < kAttrValueHeader || AttrListCount(record) != 1)
        return false;
    // The smaller of the declared and the real size wins: a length field of 10 in a 20-byte record
    // declares 14 bytes, so the value runs from offset 8 to 14.
    const size_t declared = static_cast<size_t>(AttrListLength(record)) + 4;
    *value = record + kAttrValueHeader;
    *end = record + (declared < size ? declared : size);
    // A declared size below the header would put the end before the value: length 2 gives 6, less
    // than 8, and is refused.
    return *end >= *value;
}

}  // namespace

size_t TavValueRecordSize(const void* record)
{
    return static_cast<size_t>(AttrListLength(static_cast<const uint8_t*>(record))) + 4;
}

bool TavBmkNameOfValue(const uint8_t* record, size_t size, CString* name)
{
    const uint8_t* value = nullptr;
    const uint8_t* end = nullptr;
    if (!name || !OneValue(record, size, &value, &end))
        return false;
    // The bare text "Hi" with its zero is 3 bytes; its first two read as 0x6948, not the 1 byte
    // that follows them, so nothing is skipped.
    if (end - value >= 2 && LeLoad16(value) == static_cast<size_t>(end - value - 2))
        value += 2;
    const void* zero = std::memchr(value, 0, static_cast<size_t>(end - value));
    const auto length = static_cast<int>((zero ? static_cast<const uint8_t*>(zero) : end) - value);
    *name = CString(reinterpret_cast<const char*>(value), length);
    return true;
}

bool TavBmkPositionOfValue(const uint8_t* record, size_t size, const uint8_t** bytes, uint32_t* length)
{
    const uint8_t* value = nullptr;
    const uint8_t* end = nullptr;
    if (!bytes || !length || !OneValue(record, size, &value, &end) || end - value < 4)
        return false;
    const uint32_t declared = LeLoad32(value);
    // The subtraction cannot wrap, since at least 4 value bytes were required above.
    if (declared > static_cast<size_t>(end - value - 4))
        return false;
    *bytes = value + 4;
    *length = declared;
    return true;
}
