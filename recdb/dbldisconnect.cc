// Disconnecting a record's link fields before its delete.
#include "recdb/dbldisconnect.h"

#include "recdb/dbl.h"
#include "recdb/dblindexlinks.h"
#include "recdb/dblnumset.h"
#include "recdb/dbopen.h"

uint16_t DblDisconnectField(uint16_t type, dba address, uint16_t field)
{
    _db_error = kDbOk;
    DBW_RECORD record;
    DBW_FIELD link;
    // The field argument counts from the record's first field: with a first field of 40, field 2
    // is dictionary field 42.
    if (!DbwRecord(type, &record) || !DbwField(record.FirstField() + field, &link))
        return _db_error;
    const uint8_t kind = link.DataType();
    if (kind == kDblKindNumberedBack)
        return DblLeaveNumberedSets(type, address, link.SetOrKey());
    if (kind == kDblKindNumbered) {
        // The flags stay 0, the member side, because a numbered set cannot be opened from the
        // owner side.
        CLBC set;
        set.m_sourceDba = address;
        set.m_sourceType = type;
        set.m_setNumber = link.SetOrKey();
        DblOpenSet(&set);
        if (_db_error == kDbOk)
            DblDeleteAllSet(&set);
        return _db_error;
    }
    if (kind == kDblKindIndexRoot)
        return DblDropOwnedIndex(type, address, link.SetOrKey());
    if (kind == kDblKindKeyMember)
        return DblLeaveIndexes(type, address, link.SetOrKey());
    // A field of any other kind holds no link, so there is nothing to disconnect and that counts
    // as success.
    if (kind != kDblKindMember && kind != kDblKindOwner)
        return kDbOk;
    CLBL block;
    block.m_sourceDba = address;
    block.m_sourceType = type;
    block.m_setNumber = link.SetOrKey();
    // The side flag must match the list that holds this record's type, since it also decides which
    // side the reverse blocks open.
    block.m_flags = static_cast<uint16_t>(kDblKeepField | (kind == kDblKindOwner ? kDblOwnerSide : 0));
    DblOpen(&block);
    if (_db_error != kDbOk)
        return _db_error;
    DblDeleteAll(&block);
    return _db_error;  // its result 1 would read as error 1
}
