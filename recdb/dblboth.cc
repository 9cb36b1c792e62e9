// Links changed on both sides. When the second side fails, the first side
// is put back before the error is returned (see dbl.h).
#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

namespace {

// Takes the target back out of the source's link after its reverse side
// failed, then reloads the block. The first error stays in `_db_error`.
void UndoInsert(CLBL* block, dba target, uint16_t targetType, uint16_t error)
{
    CLBL same;
    DBT_ENTRY removed;
    if (DblOpenSame(*block, target, targetType, &same))
        DblDeleteOneSide(&same, kDblTarget, &removed);
    DblReload(block);
    _db_error = error;
}

// Puts a removed partner back into the source's link.
void UndoDelete(CLBL* block, dba partner, uint16_t partnerType, uint16_t error)
{
    CLBL same;
    if (DblOpenSame(*block, partner, partnerType, &same))
        DblInsertOneSide(&same);
    DblReload(block);
    _db_error = error;
}

}  // namespace

uint16_t DblInsert(CLBL* block)
{
    if (DblInsertOneSide(block) == 0) {
        if (_db_error == kDbOk)
            _db_error = kDblErrAlreadyLinked;
        return 0;
    }
    const dba target = block->m_targetDba;
    const uint16_t targetType = block->m_targetType;
    CLBL reverse;
    uint16_t inserted = 0;
    if (DblOpenReverse(*block, target, targetType, &reverse))
        inserted = DblInsertOneSide(&reverse);
    if (inserted == 1)
        return 1;
    UndoInsert(block, target, targetType, _db_error != kDbOk ? _db_error : uint16_t{kDblErrAlreadyLinked});
    return 0;
}

uint16_t DblDelete(CLBL* block, uint16_t mode)
{
    DBT_ENTRY removed;
    if (DblDeleteOneSide(block, mode, &removed) == 0)
        return _db_error;
    // A null entry names nobody: there is no other side to clean.
    if (removed.m_dba == 0)
        return 1;
    uint16_t partnerType = 0;
    CLBL reverse;
    DBT_ENTRY back;
    if (DblTargetType(*block, removed.m_type, &partnerType) &&
        DblOpenReverse(*block, removed.m_dba, partnerType, &reverse) &&
        DblDeleteOneSide(&reverse, kDblTarget, &back) == 0 && _db_error == kDbOk)
        _db_error = kDblErrNotLinked;  // the partner's link is empty
    const uint16_t error = _db_error;
    if (error == kDbOk)
        return DblRelationOutcome(removed.m_dba, partnerType);
    // The partner never held the source: both sides now agree without it.
    // Any other failure leaves the partner linked, so the source is too.
    if (error != kDblErrNotLinked)
        UndoDelete(block, removed.m_dba, partnerType, error);
    return error;
}

uint16_t DblDeleteAll(CLBL* block)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen)) {
        _db_error = kDblErrNoCurrent;
        return _db_error;
    }
    block->m_flags &= ~kDblPositioned;
    // One partner at a time from both sides, so that a failure part-way
    // leaves every remaining partner linked both ways.
    bool warned = false;
    // Error 1 and the result 1 look alike: `_db_error` tells them apart.
    while (block->LinkValue() != 0) {
        const uint16_t result = DblDelete(block, kDblFirst);
        if (_db_error == kDbWarnNoRelation)
            warned = true;
        else if (_db_error != kDbOk)
            return _db_error;
        else if (result == 0)
            return _db_error = kDblErrNoCurrent;  // a link value that names nobody
    }
    block->m_flags &= ~kDblPositioned;
    _db_error = warned ? kDbWarnNoRelation : kDbOk;
    return warned ? kDbWarnNoRelation : 1;
}
