/*
 * Keeps an id with its own deep copy of a byte block, and converts both to and from a serialised
 * form: a fixed part with id and length, then the bytes. Copying, assignment and Read all go
 * through SetData, which completes the new copy before it touches the old state, so a refusal
 * changes nothing there. Assignment alone turns a refusal into the empty state.
 */
#include "common/model/hilightdata.h"

#include <cstring>
#include <new>

#include "common/model/inqdumplayout.h"

ClHilightData::ClHilightData(const ClHilightData& other)
{
    SetData(other.m_id, other.m_pData, other.m_length);
}

ClHilightData& ClHilightData::operator=(const ClHilightData& other)
{
    if (this != &other && !SetData(other.m_id, other.m_pData, other.m_length))
        Reset();
    return *this;
}

void ClHilightData::Reset()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_length = 0;
    m_id = -1;
}

bool ClHilightData::SetData(LONG id, const BYTE* data, size_t length)
{
    if (length > kMaxLength || (length != 0 && !data))
        return false;
    BYTE* copy = nullptr;
    if (length != 0) {
        copy = new (std::nothrow) BYTE[length];
        if (!copy)
            return false;
        std::memcpy(copy, data, length);
    }
    // The old block is freed after the copy is made, so data may point into the object's own
    // bytes.
    delete[] m_pData;
    m_pData = copy;
    m_length = static_cast<WORD>(length);
    m_id = id;
    return true;
}

void ClHilightData::Write(BYTE* out) const
{
    InqSetHilightId(out, m_id);
    InqSetHilightLength(out, m_length);
    if (m_length != 0)
        std::memcpy(InqHilightBytes(out), m_pData, m_length);
}

size_t ClHilightData::Read(const BYTE* begin, const BYTE* limit)
{
    if (!begin || limit < begin || static_cast<size_t>(limit - begin) < kHilightFixedSize)
        return 0;
    const size_t length = InqHilightLength(begin);
    // The check above proved that the fixed part fits, so the subtraction cannot wrap. The stored
    // length must fit in what remains.
    if (static_cast<size_t>(limit - begin) - kHilightFixedSize < length)
        return 0;
    if (!SetData(InqHilightId(begin), InqHilightBytes(begin), length))
        return 0;
    return kHilightFixedSize + length;
}
