// Opening a link and moving through its partners.
#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

namespace {

// A find by target (mode 8) counts as forwards, so of the modes DblFind accepts just 2 and 4
// position the block backwards.
bool Backwards(uint16_t mode) { return mode == kDblPrev || mode == kDblLast; }

// Moves within a tree by mode; *moved is false when the move cannot be made
// (the end reached, or already on the first or last partner).
bool StepTree(CLBL* block, uint16_t mode, DBT_ENTRY* entry, bool* moved)
{
    const uint16_t file = block->m_nodeFile;
    const bool typed = block->Typed();
    const dba root = block->LinkValue();
    DBT_PATH* path = &block->m_path;
    *moved = true;
    // A block without a position has nothing to step from, so a step enters the tree at an end:
    // next acts as first and previous as last. Both count as a move, since *moved is already true.
    if (!block->Positioned()) {
        if (mode == kDblNext || mode == kDblFirst)
            return DbtFirst(file, typed, root, path, entry);
        return DbtLast(file, typed, root, path, entry);
    }
    DBT_ENTRY current;
    if (!DblTargetEntry(*block, &current))
        return false;
    // First and last go to the end of the tree and then compare the entry there with the current
    // partner. When they are equal nothing has moved, so a caller repeating "first" gets 0 rather
    // than the same partner again.
    if (mode == kDblFirst || mode == kDblLast) {
        const bool ok = mode == kDblFirst ? DbtFirst(file, typed, root, path, entry)
                                          : DbtLast(file, typed, root, path, entry);
        *moved = ok && DblCompare(*entry, current, typed) != 0;
        return ok;
    }
    // The path may be stale after another block changed the tree: stand on
    // the current partner again before stepping from it.
    bool found = false;
    if (!DblSearch(block, current, &found))
        return false;
    if (!found) {
        _db_error = kDblErrNoCurrent;
        return false;
    }
    const bool ok = mode == kDblNext ? DbtNext(file, typed, path, entry, moved)
                                     : DbtPrev(file, typed, path, entry, moved);
    // A step past the end empties the path; the block stays on its partner.
    if (ok && !*moved)
        return DblSearch(block, current, &found);
    return ok;
}

}  // namespace

void DblOpen(CLBL* block)
{
    // A block must be closed before it is opened again; an open one is refused with its state
    // untouched. DblFindDba opens through here and so has the same condition.
    _db_error = kDbOk;
    if (block->m_sourceDba == 0) {
        _db_error = kDblErrArgument;
        return;
    }
    if (block->m_flags & kDblOpen) {
        _db_error = kDblErrAlreadyOpen;
        return;
    }
    block->m_flags |= kDblOpen;
    DBL_SIDE side;
    if (!DblLookupSet(block->m_sourceType, block->m_setNumber, block->m_flags, &side))
        return;
    block->m_nodeFile = side.m_nodeFile;
    // Just the kind bits are replaced by those of the side found. The caller's other flags, such
    // as kDblNeighbour and kDblBackwards, must survive because DblFindDba reads them after the
    // open.
    block->m_flags = static_cast<uint16_t>((block->m_flags & ~kDblKindMask) | side.m_kind);
    DblReload(block);
}

void DblClose(CLBL* block)
{
    _db_error = kDbOk;
    // Source, set number and target stay in the block, which lets DblFindDba open it again later
    // and return to the same partner.
    block->m_flags &= ~(kDblOpen | kDblPositioned);
}

uint16_t DblFind(CLBL* block, uint16_t mode)
{
    _db_error = kDbOk;
    if (!(block->m_flags & kDblOpen))
        return DbFail(kDblErrNoCurrent);
    DBT_ENTRY sought;
    if (mode == kDblFindTarget && !DblTargetEntry(*block, &sought))
        return 0;
    const uint32_t value = block->LinkValue();
    // An empty link is no error: the result is 0 with _db_error still kDbOk, which
    // DB_LINK_BL::GetRec turns into 1, "none".
    if (value == 0)
        return 0;
    // The range test relies on next, previous, first and last being the consecutive modes 1 to 4.
    // Position mode 7 belongs to numbered sets and fails here with kDblErrArgument.
    const bool stepMode = mode >= kDblNext && mode <= kDblLast;
    if (!stepMode && mode != kDblFindTarget)
        return DbFail(kDblErrArgument);
    DBT_ENTRY entry;
    if (!DblIsTree(value)) {
        entry = DblSinglePartner(*block);
        // With one partner a positioned block is already on both the first and the last, so each
        // of the four steps finds nothing, in line with StepTree at the end of a tree.
        if (stepMode && block->Positioned())
            return 0;
        if (!stepMode && DblCompare(entry, sought, block->Typed()) != 0)
            return 0;
    } else if (stepMode) {
        bool moved = false;
        if (!StepTree(block, mode, &entry, &moved) || !moved)
            return 0;
    } else {
        bool found = false;
        if (!DblSearch(block, sought, &found))
            return 0;
        if (!found) {
            // The search has moved the path off the former partner, so the position is dropped; a
            // following next then starts from the first partner.
            block->m_flags &= ~kDblPositioned;
            return 0;
        }
        entry = sought;
    }
    return DblPositionOn(block, entry, Backwards(mode)) ? 1 : 0;
}

// Opens the block and positions it on the target it still holds. A result of 0 with _db_error at
// kDbOk means that the link was read but offers no partner to stand on.
uint16_t DblFindDba(CLBL* block)
{
    DblOpen(block);
    if (_db_error != kDbOk)
        return 0;
    const uint32_t value = block->LinkValue();
    DBT_ENTRY sought;
    if (value == 0 || !DblTargetEntry(*block, &sought))
        return 0;
    const bool typed = block->Typed();
    if (!DblIsTree(value)) {
        const DBT_ENTRY only = DblSinglePartner(*block);
        if (DblCompare(only, sought, typed) != 0)
            return 0;
        return DblPositionOn(block, only, false) ? 1 : 0;
    }
    bool found = false;
    if (!DblSearch(block, sought, &found))
        return 0;
    DBT_ENTRY entry = sought;
    if (!found) {
        bool has = false;
        // An absent target is replaced by its neighbour just when the caller set kDblNeighbour, on
        // the side kDblBackwards chooses. This applies to trees; a single partner that differs
        // from the target was already answered with 0 above.
        if (!(block->m_flags & kDblNeighbour) ||
            !DblNeighbour(block, sought, (block->m_flags & kDblBackwards) != 0, &entry, &has) || !has)
            return 0;
    }
    // The backwards flag is the caller's choice here and stays as it was.
    const bool backwards = (block->m_flags & kDblBackwards) != 0;
    return DblPositionOn(block, entry, backwards) ? 1 : 0;
}
