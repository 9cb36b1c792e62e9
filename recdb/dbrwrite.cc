// Writing whole records and chosen fields.
#include <cstring>

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbr.h"
#include "recdb/dbrhooks.h"
#include "recdb/dbrwritefresh.h"

namespace {

// Measures the old and new data first, then maintains the keys, resizes the data part and copies.
// A bad buffer or a refused key thus stops the write before the record's own fields are
// overwritten.
bool WriteAll(uint16_t type, dba address, DBR_PARTS* parts, const DBW_RECORD& record, const uint8_t* buffer)
{
    // The stored record's data size, and its length part walked exactly.
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    // This walk ends with the old data size in m_dataPos, a plain number that stays good after the
    // parts are released.
    DBR_CURSOR stored;
    stored.Start(record, parts);
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        if (!DbrSeekField(&stored, n) || !DbrStepField(&stored))
            return false;
    }
    // The lengths must fill the part exactly before the record is taken as a base for rewriting.
    if (stored.m_lengthPos != parts->Length().m_length)
        return DB_CORRUPT(kDbErrStoredRecord);
    // The new data size, measured over the caller's buffer before anything is written.
    DBR_CURSOR in = DbrWriteCursor(record, parts, buffer);
    uint32_t newSize = 0;
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        uint16_t length = 0;
        // Measuring also moves the cursor on through the caller's buffer, so each field begins
        // where the last one ended. Two fields of 10 and 6 stored bytes make newSize 16.
        if (!DbwField(record.FirstField() + n, &in.m_field) || !DbrMeasureFieldIn(&in, &length))
            return false;
        newSize += length;
    }
    // A null request tells the key hook that buffer holds a whole record. The call may release
    // both parts and the held root, so no pointer into them may be kept across it.
    if (record.KeyCount() != 0 && !DbrUpdateKeys(type, address, record, parts, buffer, nullptr))
        return false;
    // A rewrite of the same size skips the resize and overwrites the data in place.
    if (newSize != stored.m_dataPos && !DbrResizeDataPart(address, parts, newSize))
        return false;
    // Fixed anew because the key step and the resize may have let the parts go; both are needed,
    // since lengths change along with data.
    if (!DbrFixParts(parts, kDbrBothParts, kDbrFixUpdate))
        return false;
    if (parts->Data().m_length != newSize)
        return DB_CORRUPT(kDbErrStoredRecord);
    // A new cursor is needed because the measuring one has already run to the end of the buffer.
    DBR_CURSOR out = DbrWriteCursor(record, parts, buffer);
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        if (!DbrSeekField(&out, n) || !DbrCopyFieldIn(&out))
            return false;
    }
    // Only the data part was resized, so the written lengths must again end exactly at the length
    // part's end.
    return out.m_lengthPos == parts->Length().m_length || DB_CORRUPT(kDbErrStoredRecord);
}

// Steps 3-4 of a field write: offsets, positions, old lengths and changes.
bool MeasureChosen(DBR_LRB* request, DBR_PARTS* parts, const DBW_RECORD& record, const uint8_t* buffer,
                   bool* touchesKeys, bool* dataWritten)
{
    // Two cursors run side by side: stored follows the record as it is, in follows the caller's
    // buffer. Results go into the entries only; the record is not changed.
    DBR_CURSOR stored;
    stored.Start(record, parts);
    DBR_CURSOR in = DbrWriteCursor(record, parts, buffer);
    uint32_t offset = 0;
    // Goes in request order, not chain order, because that is how the caller laid out the buffer.
    for (uint16_t i = 0; i < request->Count(); ++i) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint16_t n = entry.Field();
        entry.SetBufferOffset(offset);
        if (n >= record.FieldCount())
            return DbFail(kDbErrNoSuchField);
        if (n >= record.DataFieldCount()) {
            DBW_FIELD link;
            if (!DbwField(record.FirstField() + n, &link))
                return false;
            offset += link.MaxLength();
            if (offset > kDbrMaxRequest)
                return DbFail(kDbErrRequestTooLong);
            continue;
        }
        *dataWritten = true;
        if (!DbrSeekField(&stored, n))
            return false;
        // Saved before DbrStepField moves on; the copy in WriteChosenData starts from the entry's
        // positions.
        entry.SetLengthPos(stored.m_lengthPos);
        entry.SetDataPos(stored.m_dataPos);
        if (!DbrStepField(&stored))
            return false;
        // The buffer cursor borrows the field definition that the seek just loaded, and starts at
        // this entry's offset.
        in.m_field = stored.m_field;
        in.m_flags = entry.Flags() & (kDbrFullLength | kDbrNoPrefix);
        in.m_bufferOffset = offset;
        uint16_t length = 0;
        if (!DbrMeasureFieldIn(&in, &length))
            return false;
        offset = in.m_bufferOffset;
        entry.SetOldLength(stored.m_storedLength);
        // Signed, as a field may shrink: 12 stored bytes replaced by 8 give -4.
        entry.SetChange(int32_t{length} - int32_t{stored.m_storedLength});
        // One key field among those written is enough to bring in key maintenance; otherwise the
        // indexes are left alone.
        if (stored.m_field.Flags() & kDbFieldKey)
            *touchesKeys = true;
    }
    return true;
}

// Needs the length part fixed for update and the chain built. Links have a fixed place and size,
// so they are overwritten where they stand and no other byte moves.
bool CopyLinks(DBR_LRB* request, uint16_t first, DBR_PARTS* parts, const DBW_RECORD& record, const uint8_t* buffer)
{
    const DBR_PART& lengths = parts->Length();
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        const DBR_LRB_ENTRY& entry = request->m_entries[i];
        if (entry.Field() < record.DataFieldCount())
            break;  // data fields follow all links
        DBW_FIELD link;
        if (!DbwField(record.FirstField() + entry.Field(), &link))
            return false;
        const uint32_t at = link.OffsetOrAnchor();
        // Tested before each copy, so a bad definition or a short part cannot cause a write beyond
        // the link area.
        if (at + link.MaxLength() > record.LinkAreaSize() || at + link.MaxLength() > lengths.m_length)
            return DB_CORRUPT(kDbErrStoredRecord);
        std::memcpy(lengths.m_bytes + at, buffer + entry.BufferOffset(), link.MaxLength());
    }
    return true;
}

bool WriteChosenData(uint16_t type, dba address, DBR_LRB* request, uint16_t first, DBR_PARTS* parts,
                     const DBW_RECORD& record, const uint8_t* buffer, bool touchesKeys)
{
    // The hook receives the request, so it knows that buffer holds only the chosen fields.
    if (touchesKeys && record.KeyCount() != 0 &&
        !DbrUpdateKeys(type, address, record, parts, buffer, request))
        return false;
    // Key maintenance may have released the parts, so the data part is fixed here and its size
    // read afresh.
    if (!DbrFixParts(parts, kDbrDataPart, kDbrFixRead))
        return false;
    const uint32_t oldSize = parts->Data().m_length;
    // Signed and 64 bits wide, so negative changes cannot wrap. From 100 bytes, changes of +6 and
    // -10 give 96.
    int64_t newSize = oldSize;
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        if (request->m_entries[i].Field() < record.DataFieldCount())
            newSize += request->m_entries[i].Change();
    }
    // Grow before reshaping and shrink after it, so no byte is lost.
    if (newSize > oldSize && !DbrResizeDataPart(address, parts, newSize))
        return false;
    if (!DbrFixParts(parts, kDbrBothParts, kDbrFixUpdate))
        return false;
    // While the data is reshaped, the part must hold the larger of the two sizes: the new one
    // after growing, the old one before shrinking.
    const uint32_t room = parts->Data().m_length;
    if (room < oldSize || room < newSize)
        return DB_CORRUPT(kDbErrStoredRecord);
    // Must come before the copy below, which writes each field at its entry's position and moves
    // no neighbours.
    if (!DbrReshapeData(request, first, record, parts->Data().m_bytes, room, oldSize))
        return false;
    DBR_CURSOR out = DbrWriteCursor(record, parts, buffer);
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        const DBR_LRB_ENTRY& entry = request->m_entries[i];
        if (entry.Field() >= record.DataFieldCount())
            continue;
        if (!DbwField(record.FirstField() + entry.Field(), &out.m_field))
            return false;
        // The cursor is placed from the entry instead of by seeking, so fields that are not
        // written are never walked.
        out.m_number = entry.Field();
        out.m_lengthPos = entry.LengthPos();
        out.m_dataPos = entry.DataPos();
        out.m_bufferOffset = entry.BufferOffset();
        out.m_flags = entry.Flags() & (kDbrFullLength | kDbrNoPrefix);
        if (!DbrCopyFieldIn(&out))
            return false;
    }
    // Shrinking comes last, when all the fields are in place; its result is then the result of the
    // write.
    return newSize >= oldSize || DbrResizeDataPart(address, parts, newSize);
}

bool WriteChosen(DBR_LRB* request, DBR_PARTS* parts, const DBW_RECORD& record, const uint8_t* buffer)
{
    const DBR_LRB_ENTRY& head = request->m_entries[0];
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    // A fresh write settles the whole request by itself, whether it succeeds or fails; only
    // kNotFresh goes on to the general path.
    const DbrFreshWrite fresh = DbrWriteFreshFields(head.Dba(), request, parts, record, buffer);
    if (fresh != DbrFreshWrite::kNotFresh)
        return fresh == DbrFreshWrite::kWritten;
    bool touchesKeys = false, dataWritten = false;
    // Every field is checked and measured before the first link is copied, so an unknown field
    // number stops the request with the record unchanged.
    if (!MeasureChosen(request, parts, record, buffer, &touchesKeys, &dataWritten))
        return false;
    const uint16_t first = DbrChainEntries(request, record);
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixUpdate) || !CopyLinks(request, first, parts, record, buffer))
        return false;
    // A request of links alone ends here, without touching the data part or the keys.
    return !dataWritten ||
           WriteChosenData(head.Type(), head.Dba(), request, first, parts, record, buffer, touchesKeys);
}

}  // namespace

// Returns nothing: callers read _db_error. The buffer's size is not passed, so it must hold every
// data field in full.
void DbrWriteRecord(uint16_t type, dba address, uint16_t flags, const uint8_t* buffer)
{
    _db_error = kDbOk;
    if (flags & kDbrRequestMeasure) {
        _db_error = kDbErrRequestFlags;
        return;
    }
    DBW_RECORD record;
    DBR_PARTS parts;
    if (!DbrHoldRecord(type, address, &record, &parts))
        return;
    WriteAll(type, address, &parts, record, buffer);
    DbrReleaseParts(&parts);
}

// The entries are working storage as well as input: offsets, positions and changes are written
// into them, so the request cannot be shared or constant.
void DbrWriteFields(DBR_LRB* request, uint16_t flags, const uint8_t* buffer)
{
    _db_error = kDbOk;
    if (flags & kDbrRequestMeasure) {
        _db_error = kDbErrRequestFlags;
        return;
    }
    // No entries means nothing to write, and no entry 0 to name the record.
    if (request->Count() == 0)
        return;
    if (request->Count() > kDbrMaxEntries) {
        _db_error = kDbErrTooManyFields;
        return;
    }
    DBW_RECORD record;
    DBR_PARTS parts;
    const DBR_LRB_ENTRY& head = request->m_entries[0];
    if (!DbrHoldRecord(head.Type(), head.Dba(), &record, &parts))
        return;
    // The result is dropped because _db_error already holds it; the parts are released either way.
    WriteChosen(request, &parts, record, buffer);
    DbrReleaseParts(&parts);
}
