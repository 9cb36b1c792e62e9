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
    return parts->Length().m_length >= record->LinkAreaSize() || DB_CORRUPT(kDbErrStoredRecord);
}

// Locates the record, fixes its length part in mode and finds link field
// `field` there: where it starts and how long it is.
bool LocateLink(uint16_t type, dba address, uint16_t field, uint16_t mode, DBR_PARTS* parts, uint32_t* at,
                uint32_t* length)
{
    DBW_RECORD record;
    if (!DbrLocateRecord(type, address, &record, parts) || !DbrFixParts(parts, kDbrLengthPart, mode))
        return false;
    if (field < record.DataFieldCount() || field >= record.FieldCount()) {
        _db_error = kDbErrNoSuchField;
        return false;
    }
    DBW_FIELD link;
    if (!DbwField(record.FirstField() + field, &link))
        return false;
    *at = link.OffsetOrAnchor();
    *length = link.MaxLength();
    const uint32_t end = *at + *length;
    return (end <= record.LinkAreaSize() && end <= parts->Length().m_length) || DB_CORRUPT(kDbErrStoredRecord);
}

}  // namespace

uint16_t DbrReadLink(uint16_t type, dba address, uint16_t field, uint16_t size, uint8_t* buffer)
{
    _db_error = kDbOk;
    DBR_PARTS parts;
    uint32_t at = 0, length = 0;
    if (LocateLink(type, address, field, kDbrFixRead, &parts, &at, &length)) {
        if (length > size)
            _db_error = kDbErrBufferSmall;
        else if (length != 0)
            std::memcpy(buffer, parts.Length().m_bytes + at, length);
    }
    DbrReleaseParts(&parts);
    return _db_error == kDbOk ? static_cast<uint16_t>(length) : 0;
}

void DbrWriteLink(uint16_t type, dba address, uint16_t field, const uint8_t* buffer)
{
    _db_error = kDbOk;
    DBR_PARTS parts;
    uint32_t at = 0, length = 0;
    if (LocateLink(type, address, field, kDbrFixUpdate, &parts, &at, &length) && length != 0)
        std::memcpy(parts.Length().m_bytes + at, buffer, length);
    DbrReleaseParts(&parts);
}

bool DbrWriteNullLink(uint16_t type, dba address, uint16_t field, uint16_t size, const uint8_t* buffer,
                      bool* written)
{
    _db_error = kDbOk;
    *written = false;
    DBR_PARTS parts;
    uint32_t at = 0, length = 0;
    if (LocateLink(type, address, field, kDbrFixRead, &parts, &at, &length)) {
        const uint8_t* stored = parts.Length().m_bytes + at;
        if (length > size)
            _db_error = kDbErrBufferSmall;
        else if (std::all_of(stored, stored + length, [](uint8_t byte) { return byte == 0; }) &&
                 DbrFixParts(&parts, kDbrLengthPart, kDbrFixUpdate)) {
            std::memcpy(parts.Length().m_bytes + at, buffer, length);
            *written = true;
        }
    }
    DbrReleaseParts(&parts);
    return _db_error == kDbOk;
}

uint16_t DbrCheckRelations(uint16_t type, dba address)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBR_PARTS parts;
    uint16_t count = 0;
    if (FixLinkArea(type, address, &record, &parts)) {
        const uint32_t first = uint32_t{record.DataFieldCount()} + record.UncountedLinks();
        for (uint32_t field = first; field < record.FieldCount(); ++field) {
            uint32_t value = 0;
            if (!DbrLinkValue(parts, record, static_cast<uint16_t>(field), &value)) {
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

uint16_t DbrCheckUnicRelvm(uint16_t type, dba address, uint16_t field, uint16_t flag)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBR_PARTS parts;
    DBW_FIELD link;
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
        if (end > record.LinkAreaSize() || at + 4 > end) {
            DB_CORRUPT(kDbErrStoredRecord);
        } else if (DbrLinkValue(parts, record, field, &value) && !(flag == 0 && value == 0)) {
            const uint8_t* area = parts.Length().m_bytes;
            result = 1;
            for (uint32_t i = 0; i < record.LinkAreaSize(); ++i) {
                if ((i < at || i >= end) && area[i] != 0)
                    result = 2;
            }
        }
    }
    DbrReleaseParts(&parts);
    return result;
}
