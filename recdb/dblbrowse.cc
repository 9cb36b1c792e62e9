// Shared steps of the link operations.
#include "recdb/dblbrowse.h"

#include "recdb/dbl.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"

namespace {

// Zero means disarmed, which is why DblTestFails tests for it before it compares sources.
dba g_failSource = 0;

}  // namespace

void TestDblFailSource(dba source) { g_failSource = source; }

bool DblTestFails(const CLBL& block)
{
    if (g_failSource == 0 || block.m_sourceDba != g_failSource)
        return false;
    // One shot: the hook disarms itself as it fires, so a later one-sided operation on the same
    // record runs normally.
    g_failSource = 0;
    _db_error = kDbErrPageAccess;
    return true;
}

// The search rewrites the block's own path, so any place the path held before is lost.
bool DblSearch(CLBL* block, DBT_ENTRY sought, bool* found)
{
    uint8_t foundType = 0;
    return DbtSearch(block->m_nodeFile, block->Typed(), block->LinkValue(), sought, &block->m_path, found,
                     &foundType);
}

// With partners 10, 20 and 30 in the tree and 25 sought, the path stops at 20 and the step forward
// gives 30. That is the answer for after; for before, one step back gives 20. With 5 sought, the
// step back from 10 finds nobody and *has is false.
bool DblNeighbour(CLBL* block, DBT_ENTRY sought, bool before, DBT_ENTRY* entry, bool* has)
{
    const uint16_t file = block->m_nodeFile;
    const bool typed = block->Typed();
    bool found = false;
    if (!DblSearch(block, sought, &found))
        return false;
    // The path stands before the sought entry: the next step is the
    // partner after it, and one step back from there the partner before.
    DBT_ENTRY after;
    bool moved = false;
    if (!DbtNext(file, typed, &block->m_path, &after, &moved))
        return false;
    if (!before) {
        *has = moved;
        *entry = after;
        return true;
    }
    // Nothing follows the sought entry (35 in the same tree), so the last partner, 30, is the one
    // before it.
    if (!moved) {
        *has = true;
        return DbtLast(file, typed, block->LinkValue(), &block->m_path, entry);
    }
    return DbtPrev(file, typed, &block->m_path, entry, has);
}

bool DblTargetEntry(const CLBL& block, DBT_ENTRY* entry)
{
    // A single partner's address is stored as the link value itself, where the node bit would make
    // it read as a tree root.
    entry->m_dba = block.m_targetDba & ~kDbaNodeBit;
    entry->m_type = 0;
    return !block.Typed() || DblTypeIndex(block, block.m_targetType, &entry->m_type);
}

bool DblPositionOn(CLBL* block, DBT_ENTRY entry, bool backwards)
{
    // The entry carries a type index, the target fields a record type. Translating first means a
    // failure leaves the current partner untouched.
    uint16_t type = 0;
    if (!DblTargetType(*block, entry.m_type, &type))
        return false;
    block->m_targetDba = entry.m_dba;
    block->m_targetType = type;
    block->m_flags |= kDblPositioned;
    if (backwards)
        block->m_flags |= kDblBackwards;
    else
        block->m_flags &= ~kDblBackwards;
    return true;
}

bool DblReload(CLBL* block)
{
    // Cleared before the read, so nothing is current even when the read fails; the old link value
    // then stays in the block.
    block->m_flags &= ~kDblPositioned;
    uint32_t value = 0;
    uint8_t typeIndex = 0;
    if (!DblReadLinkField(*block, &value, &typeIndex))
        return false;
    block->SetLink(value, typeIndex);
    return true;
}

namespace {

bool OpenFresh(CLBL* fresh)
{
    // DblOpen returns nothing; it resets `_db_error` first, so the code there belongs to this
    // open.
    DblOpen(fresh);
    return _db_error == 0;
}

}  // namespace

bool DblOpenReverse(const CLBL& block, dba partner, uint16_t partnerType, CLBL* reverse)
{
    *reverse = CLBL{};
    reverse->m_sourceDba = partner;
    reverse->m_sourceType = partnerType;
    reverse->m_setNumber = block.m_setNumber;
    // Only the key flag is copied and the side flag flipped: 0x0148 gives 0x0104, and 0x014C gives
    // 0x0100. The open, positioned and kind bits describe the other block and must not carry over.
    reverse->m_flags = static_cast<uint16_t>((block.m_flags & kDblKeyNumber) | (~block.m_flags & kDblOwnerSide));
    reverse->m_targetDba = block.m_sourceDba;
    reverse->m_targetType = block.m_sourceType;
    reverse->m_reserved = block.m_reserved;
    return OpenFresh(reverse);
}

bool DblOpenSame(const CLBL& block, dba target, uint16_t targetType, CLBL* same)
{
    *same = CLBL{};
    same->m_sourceDba = block.m_sourceDba;
    same->m_sourceType = block.m_sourceType;
    same->m_setNumber = block.m_setNumber;
    same->m_flags = static_cast<uint16_t>(block.m_flags & (kDblKeyNumber | kDblOwnerSide));
    same->m_targetDba = target;
    same->m_targetType = targetType;
    same->m_reserved = block.m_reserved;
    return OpenFresh(same);
}

uint16_t DblRelationOutcome(dba partner, uint16_t partnerType)
{
    if (partnerType < kDbrFirstUserType)
        return 1;
    const uint16_t links = DbrCheckRelations(partnerType, partner);
    // A count of 0 can also come from a failed check, so the error is tested before the count.
    if (_db_error != kDbOk)
        return _db_error;
    if (links != 0)
        return 1;
    _db_error = kDbWarnNoRelation;
    return kDbWarnNoRelation;
}

