// DB_FIELD: binding, the value in the slot, and the transfer buffer.
#include "recdb/dbfield.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classlib/services/errchain.h"
#include "platform/win/lebytes.h"
#include "recdb/dbrecordclass.h"

// Moves a field's value between the caller, its slot in the record's field area and the record's
// transfer buffer. InitField has to run first: it looks the name up in the record, copies type and
// length and takes the next free slot, on which the other methods rely. AssignField and
// CleareField write the slot and mark field and record modified, while GetField reads the record
// on demand and serves CopyField and GetLength. The two buffer methods take a position and return
// the next one, so a record can chain its fields. Names longer than kDbvNameBytes - 1 are cut when
// set.
void DB_FIELD::InitMembers(const char* name)
{
    const size_t length = name ? strnlen(name, kDbvNameBytes - 1) : 0;
    std::memcpy(m_name, name ? name : "", length);
    m_name[length] = 0;
    m_bound = 0;
    m_modified = 0;
    m_maxLength = 0;
}

DB_DATA_BASE* DB_FIELD::GetDb() const { return m_record ? m_record->GetDb() : nullptr; }

// With a prefix the field's name is added to the text; without one no text is passed. A field that
// has no record yet cannot report through it and uses SetError directly.
void DB_FIELD::Report(uint16_t code, const char* prefix) const
{
    const std::string text = prefix ? std::string(prefix) + m_name : std::string();
    if (m_record)
        m_record->Report(code, prefix ? text.c_str() : nullptr);
    else
        SetError(code, 2000, ERROR_LEVEL_ERROR, prefix ? text.c_str() : nullptr);
}

// A variable string with maximum 20 takes 2 + 20 + 1 = 23 bytes, a fixed 4-byte number takes 4.
uint32_t DB_FIELD::SlotSize() const { return m_maxLength + (m_variable ? 2 : 0) + (IsString() ? 1 : 0); }

// The record length serves as the running end of the area, so the order in which fields are bound
// fixes their layout. The sum must stay within 65535: a 6-byte slot starting at 65530 would end at
// 65536 and is refused.
bool DB_FIELD::SetOffset()
{
    const uint32_t start = m_record->GetRecordLength();
    if (start + SlotSize() > 0xFFFF)
        return false;
    m_offset = start;
    m_record->SetRecordLength(static_cast<uint16_t>(start + SlotSize()));
    return true;
}

int DB_FIELD::InitField(DB_RECORD* record)
{
    // Set before the lookup so that a bad name is reported through the record.
    m_record = record;
    DB_FIELD_HNDL* handle = record ? record->GetFieldHndl(m_name) : nullptr;
    if (!handle) {
        Report(kDbfBadName, "DB_BAD_FIELD_NAME - ");
        return -1;
    }
    m_handle = handle;
    m_number = handle->m_number;
    m_variable = handle->m_flags & 4;
    m_dataType = handle->m_type;
    m_maxLength = handle->m_maxLength;
    // A fixed field counts as full length from the start; a variable one is empty until a value is
    // assigned or taken from the buffer.
    m_length = m_variable ? 0 : m_maxLength;
    m_transferFlags = 0;
    if (!SetOffset())
        return -1;
    // Set after the slot has its place, because AssignField and GetField take it as proof that
    // m_offset is valid.
    m_bound = 1;
    return 0;
}

int DB_FIELD::CheckKind(bool needFixed, bool needVariable, std::initializer_list<uint8_t> types)
{
    if ((needFixed && m_variable) || (needVariable && !m_variable)) {
        Report(kDbfFixedError, "DB_FIELD_FIXED_ERROR - ");
        return 1;
    }
    if (std::find(types.begin(), types.end(), m_dataType) == types.end()) {
        Report(kDbfFormatError, "DB_FIELD_FORMAT_ERROR - ");
        return 1;
    }
    return 0;
}

uint8_t* DB_FIELD::pGetFieldArea(int value) const
{
    // The slots live in GetRealRecordArea; GetRecordArea, used by the two buffer methods, is the
    // transfer buffer.
    uint8_t* area = m_record ? m_record->GetRealRecordArea() : nullptr;
    if (!area)
        return nullptr;
    return area + m_offset + (value && m_variable ? 2 : 0);
}

void DB_FIELD::SetModifyed()
{
    m_modified = 1;
    if (m_record)
        m_record->SetModFlag();
}

void* DB_FIELD::AssignField(const void* value, unsigned int length)
{
    uint8_t* slot = m_bound ? pGetFieldArea(0) : nullptr;
    if (!slot) {
        SetError(kDbfUnbound, 0, ERROR_LEVEL_WARNING, nullptr);
        return nullptr;
    }
    uint8_t* target = pGetFieldArea(1);
    if (!value)
        length = 0;
    if (m_variable) {
        // The caller's length is ignored for a variable string. Looking one byte past the maximum
        // is enough to tell a text that is too long from one that just fits.
        if (IsString())
            length = value ? static_cast<unsigned int>(strnlen(static_cast<const char*>(value), m_maxLength + 1)) : 0;
        // With maximum 20, a text of 20 bytes is kept whole, while one of 25 is measured as 21 and
        // stored as 19.
        if (length > m_maxLength)
            length = IsString() && m_maxLength > 0 ? m_maxLength - 1 : m_maxLength;
        m_length = length;
        // The length word and m_length have to agree: CopyField2Buffer copies the word from the
        // slot but sizes the copy by m_length.
        LeStore16(slot, static_cast<uint16_t>(length));
    } else {
        // Length 0 with a value means the full maximum, so the caller's memory must hold that many
        // bytes. A null value leaves the field all zero.
        length = value && (length == 0 || length > m_maxLength) ? m_maxLength : length;
        std::memset(target, 0, m_maxLength);
    }
    if (length)
        std::memcpy(target, value, length);
    // At the latest this falls on the extra byte that SlotSize reserves after the maximum.
    if (IsString())
        target[m_variable ? m_length : m_maxLength] = 0;
    SetModifyed();
    return target;
}

void* DB_FIELD::GetField()
{
    if (!m_bound || !m_record) {
        SetError(kDbfUnbound, 0, ERROR_LEVEL_WARNING, nullptr);
        return nullptr;
    }
    // A record that already holds a read copy is not read again, so values assigned to the slots
    // since then are kept.
    if (!m_record->GetReadFlag() && m_record->ReadRecord(0) != 0) {
        Report(kDbfReadFailed, nullptr);
        return nullptr;
    }
    return pGetFieldArea(1);
}

// May read the record, since the length is known only once the value is in the slot.
unsigned int DB_FIELD::GetLength() { return GetField() ? m_length : 0; }

unsigned int DB_FIELD::CopyField(void* destination, unsigned int size)
{
    const uint8_t* value = static_cast<const uint8_t*>(GetField());
    if (!value || IsError()) {
        Report(kDbfCopyFailed, nullptr);
        return 0;
    }
    if (!destination)
        return 0;
    unsigned int count = m_length;
    if (IsString()) {
        // The NUL takes one byte of the destination's capacity.
        if (size != 0)
            count = std::min(count, size - 1);
    } else if (size != 0) {
        count = std::min(count, size);
    }
    std::memcpy(destination, value, count);
    if (IsString())
        static_cast<uint8_t*>(destination)[count] = 0;
    return count;
}

unsigned int DB_FIELD::CopyField2Buffer(unsigned int position)
{
    uint8_t* buffer = m_record ? m_record->GetRecordArea() : nullptr;
    const uint8_t* slot = pGetFieldArea(0);
    // Only the used part of a variable field is sent: a 5-byte string takes 2 + 5 + 1 = 8 bytes,
    // whatever its maximum. If that does not fit, the position comes back unchanged.
    const uint32_t size = m_variable ? 2 + m_length + (IsString() ? 1 : 0) : m_maxLength;
    if (!buffer || !slot || position + size > m_record->GetRecordLength())
        return position;
    std::memcpy(buffer + position, slot, size);
    return position + size;
}

unsigned int DB_FIELD::CopyBuffer2Field(unsigned int position)
{
    const uint8_t* buffer = m_record ? m_record->GetRecordArea() : nullptr;
    uint8_t* slot = pGetFieldArea(0);
    const uint32_t limit = m_record ? m_record->GetRecordLength() : 0;
    if (!buffer || !slot || position >= limit) {
        Report(kDbrcFieldValue, nullptr);
        return position;
    }
    const uint32_t available = limit - position;
    if (!m_variable) {
        // A buffer that ends early fills just the front of the slot and is reported.
        const uint32_t count = std::min(m_maxLength, available);
        std::memcpy(slot, buffer + position, count);
        if (count < m_maxLength)
            Report(kDbrcFieldValue, nullptr);
        return position + count;
    }
    if (available < 2) {
        Report(kDbrcFieldValue, nullptr);
        return position;
    }
    const uint32_t nul = IsString() ? 1 : 0;
    uint32_t length = LeLoad16(buffer + position);
    // Counts the stored length, not the cut one, so that the next field is found. With 30 bytes
    // stored and a maximum of 20, a string keeps 20 but the position moves on by 33.
    const uint32_t consumed = 2 + length + nul;
    // The length word and the NUL are taken off first: with 10 bytes left, a string can have at
    // most 7. The test keeps the unsigned subtraction from wrapping.
    const uint32_t fits = std::min(m_maxLength, available >= 2 + nul ? available - 2 - nul : 0);
    if (length > fits) {
        length = fits;
        Report(kDbrcFieldValue, nullptr);
    }
    m_length = length;
    LeStore16(slot, static_cast<uint16_t>(length));
    std::memcpy(slot + 2, buffer + position + 2, length);
    if (nul)
        slot[2 + length] = 0;
    // A stored length that runs past the end moves the position to the end of the buffer, not
    // beyond it.
    return position + std::min(consumed, available);
}

void DB_FIELD::CleareField()
{
    DB_DATA_BASE* database = GetDb();
    uint8_t* slot = pGetFieldArea(0);
    if (!m_bound || !slot || !database || !database->LetWrite())
        return;
    // Clears the whole slot, with the length word and the closing NUL, so m_length is set to 0 to
    // match.
    std::memset(slot, 0, SlotSize());
    if (m_variable)
        m_length = 0;
    SetModifyed();
}
