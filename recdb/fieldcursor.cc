// Field transfer between the stored form and the caller's form.
#include "recdb/fieldcursor.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"

namespace {

bool IsString(const DBW_FIELD& field) { return field.DataType() == kDbTypeString; }

// A maximum of 255 gives 1 byte, 256 gives 2. The width follows from the maximum, not from the
// actual length, so reader and writer agree on it.
uint32_t LengthWidth(const DBW_FIELD& field) { return field.MaxLength() < 256 ? 1 : 2; }

// Has a meaning for variable fields only, so callers rule out fixed ones first. Variable fields
// other than strings keep their prefix even with kDbrNoPrefix.
bool HasPrefix(const DBW_FIELD& field, uint16_t flags) { return !(IsString(field) && (flags & kDbrNoPrefix)); }

bool LoadField(const DBW_RECORD& record, uint16_t n, DBW_FIELD* field)
{
    return DbwField(record.FirstField() + n, field);
}

// Where one value lies in the caller's buffer: its bytes and its length,
// and the buffer offset after the whole field.
struct ClBufferValue {
    uint32_t m_valueAt = 0;
    uint16_t m_length = 0;
    uint32_t m_end = 0;
};

// Reads the caller's form of the current field at the buffer offset
// without moving the cursor. Nothing outside [0, m_bufferSize) is read.
bool ReadBufferValue(const DBR_CURSOR& cursor, ClBufferValue* value)
{
    const DBW_FIELD& field = cursor.m_field;
    const uint32_t size = cursor.m_bufferSize;
    uint32_t at = cursor.m_bufferOffset;
    const uint16_t max = field.MaxLength();
    if (!field.IsVariable()) {
        // at > size is tested first, because size - at would otherwise wrap to a huge number and
        // pass.
        if (at > size || size - at < max)
            return DbFail(kDbErrRequestTooLong);
        *value = ClBufferValue{at, max, at + max};
        return true;
    }
    uint32_t length = 0;
    if (!HasPrefix(field, cursor.m_flags)) {
        if (at >= size)
            return DbFail(kDbErrRequestTooLong);
        const uint32_t room = size - at;
        // One byte more than the maximum is looked at, so an overlong text shows as max + 1. With
        // max 10 and 50 bytes of room, a text without an early NUL gives 11: value too long. With
        // 5 bytes of room and no NUL, the length equals the room: request too long.
        const uint32_t scan = room < uint32_t{max} + 1 ? room : uint32_t{max} + 1;
        length = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(cursor.m_buffer + at), scan));
        if (length > max)
            return DbFail(kDbErrValueTooLong);
        if (length == room)
            return DbFail(kDbErrRequestTooLong);  // no NUL before the buffer's end
    } else {
        if (at > size || size - at < 2)
            return DbFail(kDbErrRequestTooLong);
        length = LeLoad16(cursor.m_buffer + at);
        at += 2;
        if (length > max)
            return DbFail(kDbErrValueTooLong);
    }
    const uint32_t nul = IsString(field) ? 1 : 0;
    // A string of maximum 10 and length 3 with its prefix at offset 0 has at = 2 and ends at 2 + 3
    // + 1 = 6, or at 2 + 10 + 1 = 13 with kDbrFullLength. As length is at most max, checking the
    // end covers the value's bytes too.
    const uint32_t end = at + ((cursor.m_flags & kDbrFullLength) ? max : length) + nul;
    if (end > size)
        return DbFail(kDbErrRequestTooLong);
    *value = ClBufferValue{at, static_cast<uint16_t>(length), end};
    return true;
}

}  // namespace

// Does not load m_field: a DbrSeekField to field 0 has to come before the first step or copy.
// Flags and buffer members keep their values.
void DBR_CURSOR::Start(const DBW_RECORD& record, DBR_PARTS* parts)
{
    m_record = record;
    m_parts = parts;
    m_number = 0;
    m_lengthPos = record.LinkAreaSize();
    m_dataPos = 0;
}

DBR_CURSOR DbrWriteCursor(const DBW_RECORD& record, DBR_PARTS* parts, const uint8_t* buffer)
{
    DBR_CURSOR cursor;
    cursor.Start(record, parts);
    cursor.m_buffer = const_cast<uint8_t*>(buffer);  // only read in this direction
    cursor.m_bufferSize = kDbrMaxRequest;
    return cursor;
}

uint32_t DbrFieldSize(const DBR_CURSOR& cursor)
{
    const DBW_FIELD& field = cursor.m_field;
    if (!field.IsVariable())
        return field.MaxLength();
    uint32_t size = (cursor.m_flags & kDbrFullLength) ? field.MaxLength() : cursor.m_storedLength;
    if (HasPrefix(field, cursor.m_flags))
        size += 2;
    if (IsString(field))
        size += 1;
    return size;
}

// Works from m_field, which must describe field m_number, and leaves it unchanged so that
// DbrFieldSize can measure the field just passed. A failed check leaves the cursor where it was.
bool DbrStepField(DBR_CURSOR* cursor)
{
    const DBW_FIELD& field = cursor->m_field;
    uint32_t length = field.MaxLength();
    if (field.IsVariable()) {
        const DBR_PART& part = cursor->m_parts->Length();
        const uint32_t width = LengthWidth(field);
        if (part.m_bytes == nullptr || cursor->m_lengthPos + width > part.m_length)
            return DB_CORRUPT(kDbErrStoredRecord);
        const uint8_t* at = part.m_bytes + cursor->m_lengthPos;
        length = width == 1 ? at[0] : LeLoad16(at);
        if (length > field.MaxLength())
            return DB_CORRUPT(kDbErrStoredRecord);
        cursor->m_lengthPos += width;
    }
    cursor->m_dataPos += length;
    cursor->m_storedLength = static_cast<uint16_t>(length);
    ++cursor->m_number;
    return true;
}

// A step or copy leaves m_number at the next field, so seeking there only loads its description. A
// fixed field is reached through its data offset in the dictionary; a variable one names an anchor
// field instead, from which the lengths are added up.
bool DbrSeekField(DBR_CURSOR* cursor, uint16_t n)
{
    DBW_FIELD target;
    if (!LoadField(cursor->m_record, n, &target))
        return false;
    if (n != cursor->m_number) {
        if (target.IsFixed()) {
            cursor->m_dataPos = target.OffsetOrAnchor();
            cursor->m_lengthPos = cursor->m_record.LinkAreaSize();
            cursor->m_number = n;
        } else {
            const uint16_t anchor = target.OffsetOrAnchor();
            if (anchor >= n)
                return DB_CORRUPT(kDbErrStoredRecord);
            // With anchor 2 and n 5, a cursor at 4 steps over field 4 only; a cursor at 1 or 7
            // restarts at 2 and steps over 2, 3 and 4.
            if (cursor->m_number == kDbrNoField || n < cursor->m_number || cursor->m_number < anchor) {
                DBW_FIELD anchorField;
                if (!LoadField(cursor->m_record, anchor, &anchorField))
                    return false;
                cursor->m_dataPos = anchorField.OffsetOrAnchor();
                cursor->m_lengthPos = cursor->m_record.LinkAreaSize();
                cursor->m_number = anchor;
            }
            while (cursor->m_number < n) {
                // Each step needs the passed field in m_field, so target waits in a local until
                // the loop is done. A failure midway leaves the cursor on the field it had
                // reached.
                if (!LoadField(cursor->m_record, cursor->m_number, &cursor->m_field) || !DbrStepField(cursor))
                    return false;
            }
        }
    }
    cursor->m_field = target;
    return true;
}

bool DbrCopyFieldOut(DBR_CURSOR* cursor)
{
    // Kept because the step moves m_dataPos past the value copied below.
    const uint32_t dataPos = cursor->m_dataPos;
    if (!DbrStepField(cursor))
        return false;
    const DBW_FIELD& field = cursor->m_field;
    const uint16_t length = cursor->m_storedLength;
    const uint32_t size = DbrFieldSize(*cursor);
    const uint32_t at = cursor->m_bufferOffset;
    // Advanced before the checks: a measuring pass adds up the total size here, and a failure
    // below leaves the cursor already past the field.
    cursor->m_bufferOffset += size;
    if (cursor->m_flags & kDbrMeasureOnly)
        return true;
    const DBR_PART& data = cursor->m_parts->Data();
    if (length != 0 && (data.m_bytes == nullptr || dataPos + length > data.m_length))
        return DB_CORRUPT(kDbErrStoredRecord);
    if (at > cursor->m_bufferSize || cursor->m_bufferSize - at < size)
        return DbFail(kDbErrBufferSmall);
    uint8_t* out = cursor->m_buffer + at;
    if (field.IsVariable() && HasPrefix(field, cursor->m_flags)) {
        LeStore16(out, length);
        out += 2;
    }
    if (length != 0)
        std::memcpy(out, data.m_bytes + dataPos, length);
    if (field.IsVariable() && IsString(field))
        out[length] = 0;
    return true;
}

bool DbrMeasureFieldIn(DBR_CURSOR* cursor, uint16_t* length)
{
    uint32_t valueAt = 0;
    return DbrLocateFieldIn(cursor, &valueAt, length);
}

// Moves the buffer offset only; the field number and the positions in both parts stay. On failure
// neither output is written.
bool DbrLocateFieldIn(DBR_CURSOR* cursor, uint32_t* valueAt, uint16_t* length)
{
    ClBufferValue value;
    if (!ReadBufferValue(*cursor, &value))
        return false;
    *valueAt = value.m_valueAt;
    *length = value.m_length;
    cursor->m_bufferOffset = value.m_end;
    return true;
}

// Both parts must already be large enough, as nothing grows here. When the data part is too short,
// the length has already been stored and m_lengthPos moved.
bool DbrCopyFieldIn(DBR_CURSOR* cursor)
{
    ClBufferValue value;
    if (!ReadBufferValue(*cursor, &value))
        return false;
    const DBW_FIELD& field = cursor->m_field;
    DBR_PART& lengths = cursor->m_parts->Length();
    DBR_PART& data = cursor->m_parts->Data();
    if (field.IsVariable()) {
        const uint32_t width = LengthWidth(field);
        if (lengths.m_bytes == nullptr || cursor->m_lengthPos + width > lengths.m_length)
            return DB_CORRUPT(kDbErrStoredRecord);
        uint8_t* at = lengths.m_bytes + cursor->m_lengthPos;
        // The cast loses nothing: a width of 1 means a maximum below 256, and ReadBufferValue has
        // refused longer values.
        if (width == 1)
            at[0] = static_cast<uint8_t>(value.m_length);
        else
            LeStore16(at, value.m_length);
        cursor->m_lengthPos += width;
    }
    if (value.m_length != 0) {
        if (data.m_bytes == nullptr || cursor->m_dataPos + value.m_length > data.m_length)
            return DB_CORRUPT(kDbErrStoredRecord);
        std::memcpy(data.m_bytes + cursor->m_dataPos, cursor->m_buffer + value.m_valueAt, value.m_length);
    }
    cursor->m_dataPos += value.m_length;
    cursor->m_storedLength = value.m_length;
    cursor->m_bufferOffset = value.m_end;
    ++cursor->m_number;
    return true;
}

bool DbrPrepareBuffer(uint16_t requestFlags, uint32_t size, void* slot, uint32_t total, uint8_t** buffer)
{
    if (requestFlags & kDbrRequestAllocate) {
        // Refused before malloc, so no buffer is left behind and slot is not written.
        if (requestFlags & kDbrRequestMeasure)
            return DbFail(kDbErrAllocMeasure);
        auto* made = static_cast<uint8_t*>(std::malloc(total));
        if (made == nullptr)
            return DbFail(kDbErrNoBufferMemory);
        *static_cast<uint8_t**>(slot) = made;
        *buffer = made;
        return true;
    }
    if (size < total)
        return DbFail(kDbErrBufferSmall);
    *buffer = static_cast<uint8_t*>(slot);
    return true;
}
