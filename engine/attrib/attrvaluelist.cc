/*
 * Builds value lists and texts in one shared static buffer and reads lists back with bounds
 * checks. A list writer starts behind the header, appends whole values and has Finish fill in the
 * header last. Because the buffer is shared, constructing another writer already overwrites the
 * previous result.
 */
#include "engine/attrib/attrvaluelist.h"

#include <cstring>

#include "engine/store/attrerror.h"
#include "platform/win/lebytes.h"

namespace {

constexpr uint16_t kAttrBadFieldSize = 8563;

alignas(8) uint8_t g_valueBuffer[kAttrValueBufSize];

}  // namespace

ClAttrValueListWriter::ClAttrValueListWriter()
{
    Finish(0);
}

bool ClAttrValueListWriter::Room(size_t n)
{
    if (m_used + n <= kAttrValueBufSize)
        return true;
    // Once a value has been refused the writer stays full, so a shorter one cannot slip in after a
    // gap and 8563 is recorded once.
    if (!m_full)
        AttrSetErrorCode(kAttrBadFieldSize, nullptr);
    m_full = true;
    return false;
}

bool ClAttrValueListWriter::AddU32(uint32_t value)
{
    uint8_t bytes[4];
    LeStore32(bytes, value);
    return AddBytes(bytes, 4);
}

bool ClAttrValueListWriter::AddBytes(const void* bytes, size_t n)
{
    if (m_full || !Room(n))
        return false;
    std::memcpy(g_valueBuffer + m_used, bytes, n);
    m_used += n;
    ++m_values;
    return true;
}

bool ClAttrValueListWriter::AddText(const char* text, size_t length)
{
    // The length with its zero must fit the 16-bit prefix. "abc" takes six bytes: the prefix 4,
    // three letters and the zero.
    if (m_full || length + 1 > 0xFFFF || !Room(2 + length + 1))
        return false;
    LeStore16(g_valueBuffer + m_used, static_cast<uint16_t>(length + 1));
    std::memcpy(g_valueBuffer + m_used + 2, text, length);
    g_valueBuffer[m_used + 2 + length] = 0;
    m_used += 2 + length + 1;
    ++m_values;
    return true;
}

const uint8_t* ClAttrValueListWriter::Finish(uint32_t count)
{
    // The length does not count its own four bytes: two 4-byte values after the 8-byte header make
    // m_used 16 and the length 12.
    LeStore32(g_valueBuffer, static_cast<uint32_t>(m_used - 4));
    LeStore32(g_valueBuffer + 4, count);
    return g_valueBuffer;
}

const uint8_t* ClAttrValueListWriter::Clear()
{
    LeStore32(g_valueBuffer, 0);
    LeStore32(g_valueBuffer + 4, 0);
    return g_valueBuffer;
}

ClAttrTextWriter::ClAttrTextWriter()
{
    g_valueBuffer[0] = 0;
}

bool ClAttrTextWriter::Append(const char* text, size_t length)
{
    if (m_full)
        return false;
    // One byte is kept for the zero, so the longest text has 4095 characters.
    if (m_used + length + 1 > kAttrValueBufSize) {
        AttrSetErrorCode(kAttrBadFieldSize, nullptr);
        m_full = true;
        return false;
    }
    std::memcpy(g_valueBuffer + m_used, text, length);
    m_used += length;
    g_valueBuffer[m_used] = 0;
    return true;
}

void ClAttrTextWriter::DropLast()
{
    if (m_used > 0)
        g_valueBuffer[--m_used] = 0;
}

const char* ClAttrTextWriter::Text() const
{
    return reinterpret_cast<const char*>(g_valueBuffer);
}

ClAttrValueListReader::ClAttrValueListReader(const void* list, size_t fixed) : m_fixed(fixed)
{
    if (!list)
        return;
    const auto* bytes = static_cast<const uint8_t*>(list);
    const uint32_t length = AttrListLength(bytes);
    // A list made by Clear has length 0 and leaves the reader without values.
    if (length < 4)
        return;
    m_left = AttrListCount(bytes);
    m_pos = bytes + kAttrValueHeader;
    m_end = bytes + 4 + length;
}

bool ClAttrValueListReader::Next(const uint8_t** value, size_t* length)
{
    if (m_left == 0 || !m_pos)
        return false;
    size_t n = m_fixed;
    const uint8_t* start = m_pos;
    if (n == 0) {
        if (m_end - m_pos < 2)
            return false;
        n = LeLoad16(m_pos);
        start = m_pos + 2;
    }
    // A count larger than the data ends here, because a value must lie wholly before m_end. The
    // position does not move on failure.
    if (n > static_cast<size_t>(m_end - start))
        return false;
    *value = start;
    *length = n;
    m_pos = start + n;
    --m_left;
    return true;
}
