// Member links of indexed records.
#include "recdb/dblindexlinks.h"

#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/dblset.h"

namespace {

// Outcomes of the index code that are results, not failures.
constexpr uint16_t kDbiEmptied = 458;
constexpr uint16_t kDbiNotOpen = 401;

// The record's member link for the key; opened.
bool OpenMemberLink(dba record, uint16_t type, uint16_t key, CLBL* block)
{
    *block = CLBL{};
    block->m_sourceDba = record;
    block->m_sourceType = type;
    block->m_setNumber = key;
    block->m_flags = kDblKeyNumber | kDblOwnerSide;
    DblOpen(block);
    return _db_error == kDbOk;
}

// A record in no index of the key yet (a new one, nearly always) takes the
// owner as its whole member link in one access of the record; *linked says
// whether it did. False on failure.
bool LinkFirstOwner(const DBI_ICB& index, dba record, uint16_t type, bool* linked)
{
    *linked = false;
    CLBL block;
    block.m_sourceDba = record;
    block.m_sourceType = type;
    block.m_setNumber = index.m_keyNumber;
    block.m_targetDba = index.m_owner;
    block.m_targetType = index.m_ownerType;
    DBL_SIDE side;
    if (!DblLookupSet(type, index.m_keyNumber, kDblKeyNumber | kDblOwnerSide, &side))
        return false;
    block.m_flags = static_cast<uint16_t>(kDblKeyNumber | kDblOwnerSide | side.m_kind);
    DBT_ENTRY target;
    if (DblTestFails(block) || !DblTargetEntry(block, &target))
        return false;
    uint8_t bytes[kDblLinkFieldSize];
    DblLinkFieldBytes(target.m_dba, target.m_type, bytes);
    return DbrWriteNullLink(type, record, side.m_field, sizeof bytes, bytes, linked);
}

}  // namespace

uint16_t DblConnectIndexedInPlace(const DBI_ICB& index, dba record, uint16_t type, bool* linked)
{
    return LinkFirstOwner(index, record, type, linked) ? uint16_t{kDbOk} : _db_error;
}

uint16_t DblConnectIndexed(const DBI_ICB& index, dba record, uint16_t type)
{
    bool linked = false;
    if (!LinkFirstOwner(index, record, type, &linked))
        return _db_error;
    if (linked)
        return kDbOk;
    CLBL block;
    if (!OpenMemberLink(record, type, index.m_keyNumber, &block))
        return _db_error;
    block.m_targetDba = index.m_owner;
    block.m_targetType = index.m_ownerType;
    if (DblInsertOneSide(&block) == 1)
        return kDbOk;
    return _db_error != kDbOk ? _db_error : (_db_error = kDblErrAlreadyLinked);
}

uint16_t DblDisconnectIndexed(const DBI_ICB& index, dba record, uint16_t type)
{
    CLBL block;
    if (!OpenMemberLink(record, type, index.m_keyNumber, &block))
        return _db_error;
    block.m_targetDba = index.m_owner;
    block.m_targetType = index.m_ownerType;
    DBT_ENTRY removed;
    if (DblDeleteOneSide(&block, kDblTarget, &removed) == 0)
        return _db_error != kDbOk ? _db_error : (_db_error = kDblErrNotLinked);
    const uint16_t outcome = DblRelationOutcome(record, type);
    return outcome == 1 ? uint16_t{kDbOk} : outcome;
}

uint16_t DblDropOwnedIndex(uint16_t type, dba address, uint16_t key)
{
    // The index writes its emptied root back to the record, so the field
    // is null afterwards whether or not the delete goes on.
    if (key >= _db_current->m_dictionary.m_keyCount)
        return _db_error = kDbErrKey;
    DBI_ICB index;
    index.m_keyNumber = key;
    index.m_owner = address;
    index.m_ownerType = type;
    // A leaf entry that holds one record does not say its type: it is the
    // key's first indexed type, as when the record was inserted.
    const DBW_SET lists = _db_current->m_dictionary.Key(key).AsSet();
    if (lists.CountB() != 0)
        index.m_memberType = _db_current->m_dictionary.Member(lists.FirstB()).RecordType();
    if (const uint16_t code = DbiOpenIcb(&index))
        return code;
    uint16_t code = DbiDelAll(&index);
    if (code == kDbOk)
        code = _db_error;  // the warning 10 when a member lost its last link
    DbiCloseIcb(&index);
    _db_error = code == 408 ? uint16_t{kDbOk} : code;
    return _db_error;
}

uint16_t DblLeaveIndexes(uint16_t type, dba address, uint16_t key)
{
    bool warned = false;
    for (;;) {
        CLBL link;
        if (!OpenMemberLink(address, type, key, &link))
            return _db_error;
        if (DblFind(&link, kDblLast) == 0) {
            if (_db_error != kDbOk)
                return _db_error;
            break;
        }
        // The index code takes the owner out of the record's link as it
        // removes the record, so every turn shortens the link.
        DBI_ICB index;
        index.m_keyNumber = key;
        index.m_owner = link.m_targetDba;
        index.m_ownerType = link.m_targetType;
        index.m_current = address;
        index.m_memberType = type;
        if (const uint16_t code = DbiOpenIcb(&index))
            return code;
        const uint16_t code = DbiDelRec(&index);
        const uint16_t closed = DbiCloseIcb(&index);
        if (code != kDbOk && code != kDbWarnNoRelation && code != kDbiEmptied)
            return _db_error = code;
        if (closed != kDbOk && closed != kDbiNotOpen)
            return _db_error = closed;
        if (code == kDbiEmptied && DblRelationOutcome(index.m_owner, index.m_ownerType) == kDbWarnNoRelation)
            warned = true;
        else if (_db_error != kDbOk && _db_error != kDbWarnNoRelation)
            return _db_error;
    }
    _db_error = warned ? kDbWarnNoRelation : kDbOk;
    return _db_error;
}
