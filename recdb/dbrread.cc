// Reading whole records and chosen fields.
#include <cstdlib>
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbr.h"

namespace {

// The public reads return 16 bits, so a larger total saturates: 70000 comes back as 65535, where a
// plain cast would give 4464.
uint16_t Clamp(uint32_t total) { return total > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(total); }

// The buffer got for one read; an allocated one is freed again (and the
// caller's slot cleared) when the read fails after it was made.
class ClReadBuffer {
public:
    // With kDbrRequestAllocate in flags, slot is the address of the caller's pointer, which is how
    // Finish() clears it; it must stay valid until then.
    ClReadBuffer(uint16_t flags, uint16_t size, void* slot) : m_flags(flags), m_size(size), m_slot(slot) {}
    bool Prepare(uint32_t total)
    {
        // A total of zero succeeds without a buffer: m_buffer stays null and m_allocated false, so
        // Finish() has nothing to free.
        m_total = total;
        if (total == 0)
            return true;
        if (!DbrPrepareBuffer(m_flags, m_size, m_slot, total, &m_buffer))
            return false;
        // Set only once the buffer exists, so a failed DbrPrepareBuffer never leads Finish() to
        // free anything.
        m_allocated = (m_flags & kDbrRequestAllocate) != 0;
        return true;
    }
    void Finish()
    {
        // The outcome is taken from _db_error, not from the read's return value, which the callers
        // drop. A buffer the caller supplied is left as it is, perhaps partly filled.
        if (_db_error != kDbOk && m_allocated) {
            std::free(m_buffer);
            *static_cast<uint8_t**>(m_slot) = nullptr;
        }
    }
    uint8_t* Buffer() const { return m_buffer; }
    // The bound the copy steps check against: the measured total for an allocated buffer, else the
    // size the caller gave. With a total of 300 and a caller's size of 200, the bound is 200.
    uint32_t Size() const { return m_allocated ? m_total : m_size; }

private:
    uint16_t m_flags;
    uint16_t m_size;
    void* m_slot;
    uint8_t* m_buffer = nullptr;
    uint32_t m_total = 0;
    bool m_allocated = false;
};

// Called before the buffer is made, so a request that is too long allocates nothing. A total equal
// to the maximum passes.
bool CheckTotal(uint32_t total)
{
    if (total <= kDbrMaxRequest)
        return true;
    _db_error = kDbErrRequestTooLong;
    return false;
}

// Steps 2-5 of a whole-record read: the walk, the buffer and the copy.
bool ReadAll(DBR_PARTS* parts, const DBW_RECORD& record, ClReadBuffer* buffer, uint32_t* total)
{
    // The lengths alone are enough to measure the record; the data part is fixed only after the
    // total is accepted and the buffer is there.
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    DBR_CURSOR cursor;
    cursor.Start(record, parts);
    // The first walk copies nothing. It adds up the size each field takes in the caller's form,
    // while the cursor's data position adds up the stored lengths.
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        if (!DbrSeekField(&cursor, n) || !DbrStepField(&cursor))
            return false;
        *total += DbrFieldSize(cursor);
    }
    // The fields must use up the length part exactly; bytes left over mean the stored record does
    // not match its definition.
    if (cursor.m_lengthPos != parts->Length().m_length)
        return DB_CORRUPT(kDbErrStoredRecord);
    if (!CheckTotal(*total) || !buffer->Prepare(*total))
        return false;
    // Kept now because the cursor is started again for the second walk.
    const uint32_t dataLength = cursor.m_dataPos;
    if (!DbrFixParts(parts, kDbrDataPart, kDbrFixRead))
        return false;
    // The stored lengths must account for every data byte: if they add up to 120, a data part of
    // 119 or 121 bytes is corrupt.
    if (parts->Data().m_length != dataLength)
        return DB_CORRUPT(kDbErrStoredRecord);
    // The second walk goes over the same fields from the beginning, now with the data part fixed
    // and a buffer to copy to.
    cursor.Start(record, parts);
    cursor.m_buffer = buffer->Buffer();
    cursor.m_bufferSize = buffer->Size();
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        if (!DbrSeekField(&cursor, n) || !DbrCopyFieldOut(&cursor))
            return false;
    }
    return true;
}

// Copies link field `field` from the link area at the start of the length
// part to the cursor's buffer and advances the buffer offset past it.
bool CopyLinkOut(const DBW_FIELD& field, const DBR_PART& lengths, DBR_CURSOR* cursor)
{
    const uint32_t at = field.OffsetOrAnchor();
    const uint32_t length = field.MaxLength();
    // The link must end inside both the defined link area and the part really fixed: 4 bytes at
    // offset 8 need at least 12 in each.
    if (at + length > cursor->m_record.LinkAreaSize() || at + length > lengths.m_length)
        return DB_CORRUPT(kDbErrStoredRecord);
    // A link that exactly fills the buffer still passes.
    if (cursor->m_bufferOffset + length > cursor->m_bufferSize) {
        _db_error = kDbErrBufferSmall;
        return false;
    }
    // When the whole total is zero no buffer was made, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (length != 0)
        std::memcpy(cursor->m_buffer + cursor->m_bufferOffset, lengths.m_bytes + at, length);
    cursor->m_bufferOffset += length;
    return true;
}

// Steps 3-6 of a field read.
bool ReadChosen(DBR_LRB* request, uint16_t first, DBR_PARTS* parts, const DBW_RECORD& record, ClReadBuffer* buffer,
                uint32_t* total)
{
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    DBR_CURSOR cursor;
    cursor.Start(record, parts);
    bool dataAsked = false;
    // This pass only measures. It also leaves each data field's stored positions in its entry, for
    // the copying pass below.
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint16_t n = entry.Field();
        // Checked before the number is added to FirstField(), where it would reach past this
        // record's fields.
        if (n >= record.FieldCount()) {
            _db_error = kDbErrNoSuchField;
            return false;
        }
        DBW_FIELD field;
        if (n >= record.DataFieldCount()) {
            if (!DbwField(record.FirstField() + n, &field))
                return false;
            *total += field.MaxLength();
            continue;
        }
        dataAsked = true;
        // Only the two flags that shape a field's form go to the cursor; other bits of the entry
        // are masked out.
        cursor.m_flags = entry.Flags() & (kDbrFullLength | kDbrNoPrefix);
        if (!DbrSeekField(&cursor, n))
            return false;
        // The positions must be saved before DbrStepField, which moves the cursor past the field.
        entry.SetLengthPos(cursor.m_lengthPos);
        entry.SetDataPos(cursor.m_dataPos);
        if (!DbrStepField(&cursor))
            return false;
        *total += DbrFieldSize(cursor);
    }
    if (!CheckTotal(*total) || !buffer->Prepare(*total))
        return false;
    // A request for links alone never fixes the data part, as links lie in the length part.
    if (dataAsked && !DbrFixParts(parts, kDbrDataPart, kDbrFixRead))
        return false;
    cursor.m_buffer = buffer->Buffer();
    cursor.m_bufferSize = buffer->Size();
    cursor.m_bufferOffset = 0;
    const DBR_PART& lengths = parts->Length();
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint16_t n = entry.Field();
        // The buffer is filled in chain order, which need not be the order of the request's
        // entries, so each entry records where its bytes begin.
        entry.SetBufferOffset(cursor.m_bufferOffset);
        DBW_FIELD field;
        if (!DbwField(record.FirstField() + n, &field))
            return false;
        if (n >= record.DataFieldCount()) {
            if (!CopyLinkOut(field, lengths, &cursor))
                return false;
            continue;
        }
        // Field, number and both positions are set by hand from the first pass, in place of
        // another DbrSeekField walk over the lengths.
        cursor.m_field = field;
        cursor.m_number = n;
        cursor.m_lengthPos = entry.LengthPos();
        cursor.m_dataPos = entry.DataPos();
        cursor.m_flags = entry.Flags() & (kDbrFullLength | kDbrNoPrefix);
        if (!DbrCopyFieldOut(&cursor))
            return false;
    }
    return true;
}

}  // namespace

// Returns the measured total, clamped to 16 bits. The total is returned even when the copy fails,
// so a nonzero result is no proof of success: callers must look at _db_error.
uint16_t DbrReadRecord(uint16_t type, dba address, uint16_t flags, uint16_t size, void* buffer)
{
    _db_error = kDbOk;
    if (flags & kDbrRequestMeasure) {
        _db_error = kDbErrRequestFlags;
        return 0;
    }
    DBW_RECORD record;
    DBR_PARTS parts;
    // The root stays fixed through the read, so the parts beside it on its
    // page need no fixes of their own.
    if (!DbrHoldRecord(type, address, &record, &parts))
        return 0;
    ClReadBuffer out(flags, size, buffer);
    uint32_t total = 0;
    // The result is not needed here, since Finish() and the caller both go by _db_error.
    ReadAll(&parts, record, &out, &total);
    out.Finish();
    DbrReleaseParts(&parts);
    return Clamp(total);
}

// Reads the fields named by the request into one buffer and writes each one's buffer offset back
// into its entry. As with a whole record, success is told by _db_error and not by the returned
// total.
uint16_t DbrReadFields(DBR_LRB* request, uint16_t flags, uint16_t size, void* buffer)
{
    _db_error = kDbOk;
    if (flags & kDbrRequestMeasure) {
        _db_error = kDbErrRequestFlags;
        return 0;
    }
    // An empty request succeeds with 0, and must leave here because entry 0 is read below to find
    // the record.
    if (request->Count() == 0)
        return 0;
    if (request->Count() > kDbrMaxEntries) {
        _db_error = kDbErrTooManyFields;
        return 0;
    }
    DBW_RECORD record;
    DBR_PARTS parts;
    // The first entry names the record for the whole request; type and address are taken from no
    // other entry here.
    const DBR_LRB_ENTRY& head = request->m_entries[0];
    // As a whole-record read, under the root's fix.
    if (!DbrHoldRecord(head.Type(), head.Dba(), &record, &parts))
        return 0;
    // ReadChosen follows the Next() links from this index, so the chain has to be built first.
    const uint16_t first = DbrChainEntries(request, record);
    ClReadBuffer out(flags, size, buffer);
    uint32_t total = 0;
    ReadChosen(request, first, &parts, record, &out, &total);
    out.Finish();
    DbrReleaseParts(&parts);
    return Clamp(total);
}

namespace {

// Copies in the order of the fields array, without a measuring pass, so the size is checked only
// as each field is copied. Earlier fields may already be in the buffer when a later one fails.
bool CopyFields(const uint16_t* fields, uint32_t count, DBR_CURSOR* cursor, uint32_t* offsets)
{
    const DBW_RECORD& record = cursor->m_record;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t n = fields[i];
        if (n >= record.FieldCount()) {
            _db_error = kDbErrNoSuchField;
            return false;
        }
        // Taken before the copy moves the offset on: a 4-byte link followed by a data field gives
        // offsets 0 and 4.
        offsets[i] = cursor->m_bufferOffset;
        if (n >= record.DataFieldCount()) {
            DBW_FIELD field;
            if (!DbwField(record.FirstField() + n, &field) || !CopyLinkOut(field, cursor->m_parts->Length(), cursor))
                return false;
            continue;
        }
        // No form flags are passed, so data fields come out in the cursor's default form.
        cursor->m_flags = 0;
        if (!DbrSeekField(cursor, n) || !DbrCopyFieldOut(cursor))
            return false;
    }
    return true;
}

}  // namespace

// The caller supplies room for count offsets and a buffer of size bytes; nothing is allocated. A
// count of zero still locates the record and fixes its length part.
bool DbrReadStoredFields(uint16_t type, dba address, const uint16_t* fields, uint32_t count, uint8_t* buffer,
                         uint32_t size, uint32_t* offsets)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBR_PARTS parts;
    if (!DbrHoldRecord(type, address, &record, &parts))
        return false;
    // As a field read: the data part only when a data field is asked.
    uint16_t which = kDbrLengthPart;
    // A number past the last field does not ask for the data part here; CopyFields refuses it
    // later.
    for (uint32_t i = 0; i < count; ++i) {
        if (fields[i] < record.DataFieldCount())
            which = kDbrBothParts;
    }
    if (DbrFixParts(&parts, which, kDbrFixRead)) {
        DBR_CURSOR cursor;
        cursor.Start(record, &parts);
        cursor.m_buffer = buffer;
        cursor.m_bufferSize = size;
        // A failure here reaches the caller through _db_error, tested after the parts are
        // released.
        CopyFields(fields, count, &cursor, offsets);
    }
    DbrReleaseParts(&parts);
    return _db_error == kDbOk;
}
