// A record's links: one link field read or written on its own, how many
// relations the record has, and whether one link field is its only one.
#include <algorithm>
#include <cstring>

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbr.h"
#include "recdb/dbrhooks.h"

namespace {

// Locates the record and fixes its length part, which must hold the link area.
bool FixLinkArea(uint16_t type, dba address, DBW_RECORD* record, DBR_PARTS* parts)
{
    if (!DbrLocateRecord(type, address, record, parts) || !DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    // Field lengths may follow the link area, so a longer part is fine; only a shorter one is
    // refused.
    return parts->Length().m_length >= record->LinkAreaSize() || DB_CORRUPT(kDbErrStoredRecord);
}

// The record's length part, fixed under its held root's fix when it lies
// beside the root, and where link field `field` lies in it. The caller
// gives back both with Release().
struct LinkPlace {
    DBR_PARTS m_parts;
    uint32_t m_at = 0;
    uint32_t m_length = 0;

    // Finds the link with a read fix only. Callers run Release() whether this succeeds or not, so
    // a failure at any step needs no cleanup here.
    bool Locate(uint16_t type, dba address, uint16_t field)
    {
        DBW_RECORD record;
        if (!DbrHoldRecord(type, address, &record, &m_parts) || !DbrFixParts(&m_parts, kDbrLengthPart, kDbrFixRead))
            return false;
        // Accepts link fields only: with 5 data fields out of 8, the numbers 5 to 7 pass.
        if (field < record.DataFieldCount() || field >= record.FieldCount()) {
            _db_error = kDbErrNoSuchField;
            return false;
        }
        DBW_FIELD link;
        if (!DbwField(record.FirstField() + field, &link))
            return false;
        m_at = link.OffsetOrAnchor();
        m_length = link.MaxLength();
        const uint32_t end = m_at + m_length;
        return (end <= record.LinkAreaSize() && end <= m_parts.Length().m_length) || DB_CORRUPT(kDbErrStoredRecord);
    }
    // Raises the read fix to an update fix, and must succeed before anything is written through
    // Bytes().
    bool ForUpdate() { return DbrFixParts(&m_parts, kDbrLengthPart, kDbrFixUpdate); }
    // Worked out from the part at each call, so writers call it after ForUpdate() rather than keep
    // an older pointer.
    uint8_t* Bytes() { return m_parts.Length().m_bytes + m_at; }
    void Release() { DbrReleaseParts(&m_parts); }
};

}  // namespace

// Returns the number of bytes copied. Zero can mean a failure or a link of no length; _db_error
// tells them apart. A buffer that is too small receives nothing.
uint16_t DbrReadLink(uint16_t type, dba address, uint16_t field, uint16_t size, uint8_t* buffer)
{
    _db_error = kDbOk;
    LinkPlace place;
    if (place.Locate(type, address, field)) {
        if (place.m_length > size)
            _db_error = kDbErrBufferSmall;
        else if (place.m_length != 0)
            std::memcpy(buffer, place.Bytes(), place.m_length);
    }
    place.Release();
    return _db_error == kDbOk ? static_cast<uint16_t>(place.m_length) : 0;
}

// No size is passed, so the buffer must hold the link's full defined length. The outcome is left
// in _db_error.
void DbrWriteLink(uint16_t type, dba address, uint16_t field, const uint8_t* buffer)
{
    _db_error = kDbOk;
    LinkPlace place;
    if (place.Locate(type, address, field) && place.ForUpdate() && place.m_length != 0)
        std::memcpy(place.Bytes(), buffer, place.m_length);
    place.Release();
}

// Fills a link only while it is null. A link already in use is no error: the function returns true
// with *written false, so callers must look at both.
bool DbrWriteNullLink(uint16_t type, dba address, uint16_t field, uint16_t size, const uint8_t* buffer,
                      bool* written)
{
    _db_error = kDbOk;
    *written = false;
    LinkPlace place;
    if (place.Locate(type, address, field)) {
        const uint8_t* stored = place.Bytes();
        // The test runs under the read fix, and the update fix is asked for only when every stored
        // byte is zero.
        if (place.m_length > size)
            _db_error = kDbErrBufferSmall;
        else if (std::all_of(stored, stored + place.m_length, [](uint8_t byte) { return byte == 0; }) &&
                 place.ForUpdate()) {
            // Bytes() is called again because the pointer in stored was taken before the update
            // fix.
            std::memcpy(place.Bytes(), buffer, place.m_length);
            *written = true;
        }
    }
    place.Release();
    return _db_error == kDbOk;
}

uint16_t DbrCheckRelations(uint16_t type, dba address)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBR_PARTS parts;
    uint16_t count = 0;
    if (FixLinkArea(type, address, &record, &parts)) {
        // Uncounted links come right after the data fields and are passed over: with 6 data fields
        // and 2 uncounted links, counting starts at field 8.
        const uint32_t first = uint32_t{record.DataFieldCount()} + record.UncountedLinks();
        for (uint32_t field = first; field < record.FieldCount(); ++field) {
            uint32_t value = 0;
            if (!DbrLinkValue(parts, record, static_cast<uint16_t>(field), &value)) {
                // A count cut short would mislead, so a failure returns 0 with _db_error set.
                count = 0;
                break;
            }
            if (value != 0)
                ++count;
        }
    }
    DbrReleaseParts(&parts);
    return count;
}

// Returns 0 on failure, or when flag is 0 and the link is null; 1 when the rest of the link area
// is all zero; 2 when some other link byte is set. A nonzero flag lets a null link through to that
// test.
uint16_t DbrCheckUnicRelvm(uint16_t type, dba address, uint16_t field, uint16_t flag)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBR_PARTS parts;
    DBW_FIELD link;
    // The definition is fetched first so that the field number can be checked before the record is
    // located; nothing is fixed yet, so these early returns release nothing.
    if (!DbwRecord(type, &record))
        return 0;
    if (field >= record.FieldCount()) {
        _db_error = kDbErrNoSuchField;
        return 0;
    }
    if (!DbwField(record.FirstField() + field, &link))
        return 0;
    uint16_t result = 0;
    if (FixLinkArea(type, address, &record, &parts)) {
        const uint32_t at = link.OffsetOrAnchor();
        const uint32_t end = at + link.MaxLength();
        uint32_t value = 0;
        // The link must lie inside the link area and have at least the 4 bytes DbrLinkValue loads.
        if (end > record.LinkAreaSize() || at + 4 > end) {
            DB_CORRUPT(kDbErrStoredRecord);
        } else if (DbrLinkValue(parts, record, field, &value) && !(flag == 0 && value == 0)) {
            const uint8_t* area = parts.Length().m_bytes;
            result = 1;
            // Every byte outside the link counts, uncounted links included. For a link at 4 to 7
            // in a 12-byte area, bytes 0 to 3 and 8 to 11 are looked at.
            for (uint32_t i = 0; i < record.LinkAreaSize(); ++i) {
                if ((i < at || i >= end) && area[i] != 0)
                    result = 2;
            }
        }
    }
    DbrReleaseParts(&parts);
    return result;
}
