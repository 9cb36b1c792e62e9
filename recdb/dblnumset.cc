// Numbered sets browsed and changed by position.
#include "recdb/dblnumset.h"

#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblnumtree.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

namespace {

// The partner's back link to the source.
bool OpenBack(const CLBC& block, DBT_ENTRY partner, CLBL* back)
{
    uint16_t partnerType = 0;
    return DblTargetType(block, partner.m_type, &partnerType) &&
           DblOpenReverse(block, partner.m_dba, partnerType, back);
}

// The caller must pass an entry and an n that name the same partner. The number is stored after
// the block has been positioned, so a failure leaves the old m_position.
bool PositionAt(CLBC* block, DBT_ENTRY entry, uint32_t n, bool backwards)
{
    if (!DblPositionOn(block, entry, backwards))
        return false;
    block->m_position = n;
    return true;
}

// The position the new partner takes, or 0 with the error set.
uint32_t InsertPosition(CLBC* block, uint16_t mode, uint32_t count)
{
    // With 5 partners and the block on 3, next gives 4 and previous gives 3, which pushes the
    // current partner to 4. Without a position, next gives 1 and previous gives 6, the end.
    const bool positioned = block->Positioned();
    switch (mode) {
    case kDblNext:
        return positioned ? block->m_position + 1 : 1;
    case kDblPrev:
        return positioned ? block->m_position : count + 1;
    case kDblFirst:
        return 1;
    case kDblLast:
        return count + 1;
    case kDblAt:
        // One past the end is allowed and appends: with 3 partners, 4 is valid, while 0 and 5 fail
        // with kDblErrPosition.
        if (block->m_position == 0 || block->m_position > count + 1) {
            _db_error = kDblErrPosition;
            return 0;
        }
        return block->m_position;
    default:
        _db_error = kDblErrArgument;
        return 0;
    }
}

// Positions after a removal at n from a set of `count` partners.
bool PositionAfterRemove(CLBC* block, uint32_t n, uint32_t count)
{
    // The count is the one from before the removal and must be at least 1, otherwise the
    // subtraction would wrap.
    const uint32_t left = count - 1;
    if (left == 0) {
        block->m_flags &= ~kDblPositioned;
        block->m_position = 0;
        return true;
    }
    const bool wasLast = n == count && left > 1;
    // The follower has moved down into n, so the block stays at that number: removing 2 of 5
    // leaves it on 2, formerly the third. Removing 5 of 5 leaves it on 4, facing backwards. A sole
    // remaining partner is taken at 1, facing forwards.
    const uint32_t at = left == 1 ? 1 : (n > left ? left : n);
    DBT_ENTRY entry;
    bool found = false;
    if (!DblNumAt(block, at, &entry, &found))
        return false;
    if (!found) {
        _db_error = kDblErrNoCurrent;
        return false;
    }
    return PositionAt(block, entry, at, wasLast);
}

}  // namespace

void DblOpenSet(CLBC* block)
{
    _db_error = kDbOk;
    // Positions exist on the source's side alone, so the partner's side is refused. The key-number
    // flag is cleared so that the number is looked up as a set number.
    if (block->m_flags & kDblOwnerSide) {
        _db_error = kDblErrOwnerSide;
        return;
    }
    block->m_flags &= ~kDblKeyNumber;
    DblOpen(block);
}

void DblCloseSet(CLBC* block) { DblClose(block); }

uint16_t DblFindSet(CLBC* block, uint16_t mode)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen))
        return DbFail(kDblErrNoCurrent);
    if (block->LinkValue() == 0)
        return 0;
    uint32_t count = 0;
    // The count is read again for each move, because the set may have changed since the block was
    // positioned.
    if (!DblNumCount(block, &count))
        return 0;
    const bool positioned = block->Positioned();
    uint32_t n = 0;
    DBT_ENTRY entry;
    switch (mode) {
    case kDblNext:
        n = positioned ? block->m_position + 1 : 1;
        break;
    case kDblPrev:
        // On the first partner there is nothing before it. Returning here also keeps a position of
        // 0 from wrapping round in the subtraction below.
        if (positioned && block->m_position <= 1) {
            block->m_position = 1;
            return 0;
        }
        n = positioned ? block->m_position - 1 : count;
        break;
    case kDblFirst:
        if (positioned && block->m_position == 1)
            return 0;
        n = 1;
        break;
    case kDblLast:
        if (positioned && block->m_position == count)
            return 0;
        n = count;
        break;
    case kDblAt:
        n = block->m_position;
        // A requested number outside 1 to count also drops the position, since m_position no
        // longer names a partner.
        if (n == 0 || n > count) {
            block->m_flags &= ~kDblPositioned;
            return 0;
        }
        break;
    case kDblFindTarget: {
        uint32_t position = 0;
        // The search goes by address and yields the number as well, so the block can go on
        // stepping by position from the partner found.
        if (!DblNumFind(block, block->m_targetDba, &position, &entry) || position == 0)
            return 0;
        return PositionAt(block, entry, position, false) ? 1 : 0;
    }
    default:
        return DbFail(kDblErrArgument);
    }
    // A next from the last partner ends here with n at count + 1; the block keeps its position on
    // the last one.
    if (n > count)
        return 0;
    bool found = false;
    if (!DblNumAt(block, n, &entry, &found) || !found)
        return 0;
    return PositionAt(block, entry, n, mode == kDblPrev || mode == kDblLast) ? 1 : 0;
}

uint16_t DblFindNumberSet(CLBC* block, uint16_t mode)
{
    DblOpenSet(block);
    if (_db_error != kDbOk)
        return 0;
    if (mode != kDblAt && mode != kDblFindTarget)
        return DbFail(kDblErrArgument);
    return DblFindSet(block, mode);
}

// Changes the source's side first and the partner's back link second. If the second step does not
// succeed the first is undone, so that both sides agree.
uint16_t DblInsertSet(CLBC* block, uint16_t mode)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen))
        return DbFail(kDblErrNoCurrent);
    DBT_ENTRY target;
    // The bit is cleared before the target entry is built from the address.
    block->m_targetDba &= ~kDbaNodeBit;
    uint32_t count = 0;
    if (!DblTargetEntry(*block, &target) || !DblNumCount(block, &count))
        return 0;
    const uint32_t n = InsertPosition(block, mode, count);
    if (n == 0 || !DblNumInsertAt(block, n, target))
        return 0;
    if (!PositionAt(block, target, n, false))
        return 0;
    CLBL back;
    // A partner that is already linked shows up here: DblInsertOneSide returns 0 without an error
    // when the back link already names the source. The fallback code kDblErrAlreadyLinked reports
    // that case.
    if (OpenBack(*block, target, &back) && DblInsertOneSide(&back) == 1)
        return 1;
    // The back link refused or failed: take the partner out again.
    const uint16_t error = _db_error != kDbOk ? _db_error : uint16_t{kDblErrAlreadyLinked};
    DBT_ENTRY removed;
    // The error was saved beforehand because this removal goes through the same _db_error.
    DblNumRemoveAt(block, n, &removed);
    block->m_flags &= ~kDblPositioned;
    return DbFail(error);
}

uint16_t DblDeleteSet(CLBC* block, uint16_t mode)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen))
        return _db_error = kDblErrNoCurrent;
    const bool known = (mode >= kDblNext && mode <= kDblCurrent) || mode == kDblAt;
    if (!known)
        return _db_error = kDblErrArgument;
    // All modes but 7 need a current partner, even first and last, which do not use its number.
    if (mode != kDblAt && !block->Positioned())
        return _db_error = kDblErrNoCurrent;
    uint32_t count = 0;
    if (!DblNumCount(block, &count))
        return _db_error;
    const uint32_t pos = block->m_position;
    uint32_t n = 0;
    switch (mode) {
    case kDblNext: n = pos + 1; break;
    case kDblPrev: n = pos - 1; break;
    case kDblFirst: n = 1; break;
    case kDblLast: n = count; break;
    default: n = pos; break;
    }
    // Previous from position 1 gives 0 and next from the last gives count + 1: there is no such
    // partner and the result is 0. A position the caller named itself is an error instead.
    if (n == 0 || n > count) {
        if (mode == kDblAt)
            return _db_error = kDblErrNotLinked;
        return 0;
    }
    DBT_ENTRY removed;
    if (!DblNumRemoveAt(block, n, &removed))
        return _db_error;
    // The position follows the removed number, not the former current partner. On 2 of 5, deleting
    // the next one removes 3 and leaves the block on the new 3, formerly the fourth.
    if (!PositionAfterRemove(block, n, count))
        return _db_error;
    CLBL back;
    uint16_t partnerType = 0;
    DBT_ENTRY gone;
    // DblDeleteOneSide returns 0 without an error when the back link is empty. That is turned into
    // kDblErrNotLinked so that a one-sided link is reported.
    if (DblTargetType(*block, removed.m_type, &partnerType) &&
        DblOpenReverse(*block, removed.m_dba, partnerType, &back) &&
        DblDeleteOneSide(&back, kDblTarget, &gone) == 0 && _db_error == kDbOk)
        _db_error = kDblErrNotLinked;
    const uint16_t error = _db_error;
    if (error == kDbOk)
        return DblRelationOutcome(removed.m_dba, partnerType);
    // With kDblErrNotLinked the partner does not name the source, so the removal stands and both
    // sides agree again. After other errors it is reversed.
    if (error != kDblErrNotLinked) {
        // The back link still holds the source: the partner goes back to its place.
        DblNumInsertAt(block, n, removed);
        PositionAt(block, removed, n, false);
        _db_error = error;
    }
    return error;
}

uint16_t DblDeleteAllSet(CLBC* block)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen))
        return _db_error = kDblErrNoCurrent;
    bool warned = false;
    // One partner at a time from both sides; see DblDeleteAll.
    while (block->LinkValue() != 0) {
        // Set again in each round because DblDeleteSet changes m_position. The followers move down
        // after a removal, so 1 names a partner until the set is empty.
        block->m_position = 1;
        const uint16_t result = DblDeleteSet(block, kDblAt);
        // The warning means that the partner was removed, so the loop goes on and reports it at
        // the end. A result of 0 without an error would mean no progress, and stopping there
        // prevents an endless loop.
        if (_db_error == kDbWarnNoRelation)
            warned = true;
        else if (_db_error != kDbOk)
            return _db_error;
        else if (result == 0)
            return _db_error = kDblErrNoCurrent;
    }
    block->m_flags &= ~kDblPositioned;
    block->m_position = 0;
    _db_error = warned ? kDbWarnNoRelation : kDbOk;
    return warned ? kDbWarnNoRelation : 1;
}

uint16_t DblLeaveNumberedSets(uint16_t type, dba address, uint16_t set)
{
    bool warned = false;
    for (;;) {
        // A new block in each round: the delete below changes this back link through a block of
        // its own, so one kept from the previous round could still hold the old link value. The
        // first holder is removed each time, until none is left.
        CLBL back;
        back.m_sourceDba = address;
        back.m_sourceType = type;
        back.m_setNumber = set;
        back.m_flags = kDblOwnerSide;
        DblOpen(&back);
        if (_db_error != kDbOk)
            return _db_error;
        if (DblFind(&back, kDblFirst) == 0)
            break;
        CLBC holder;
        holder.m_sourceDba = back.m_targetDba;
        holder.m_sourceType = back.m_targetType;
        holder.m_setNumber = set;
        holder.m_targetDba = address;
        holder.m_targetType = type;
        // The back link gives the holder but no position, so the record is looked up by address in
        // the holder's set. That opens the holder's block and makes the record its current
        // partner, as the delete by kDblCurrent needs.
        if (DblFindNumberSet(&holder, kDblFindTarget) == 0)
            return _db_error != kDbOk ? _db_error : (_db_error = kDblErrNotLinked);
        // The record itself is on its way out: the warning that counts is
        // for the holder left without relations.
        DblDeleteSet(&holder, kDblCurrent);
        if (_db_error != kDbOk && _db_error != kDbWarnNoRelation)
            return _db_error;
        if (DblRelationOutcome(holder.m_sourceDba, holder.m_sourceType) == kDbWarnNoRelation)
            warned = true;
        else if (_db_error != kDbOk)
            return _db_error;
    }
    // DblFind also returns 0 on failure, so the error has to be tested before the final result
    // overwrites it.
    if (_db_error != kDbOk)
        return _db_error;
    _db_error = warned ? kDbWarnNoRelation : kDbOk;
    return _db_error;
}
