// One side of a link changed: a partner added to or removed from the
// source's link value, growing it into a tree or collapsing it back.
#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

namespace {

uint16_t InsertIntoTree(CLBL* block, DBT_ENTRY target)
{
    bool found = false;
    if (!DblSearch(block, target, &found))
        return 0;
    if (found) {
        block->m_flags &= ~kDblPositioned;
        return 0;
    }
    dba newRoot = 0;
    if (!DbtInsert(block->m_nodeFile, block->Typed(), block->LinkValue(), &block->m_path, target, &newRoot))
        return 0;
    if (newRoot != 0 && !DblStoreLink(block, newRoot, 0))
        return 0;
    // Stand on the new entry so that the block can step from it.
    return DblSearch(block, target, &found) ? 1 : 0;
}

// Chooses the tree entry a delete mode names and leaves the path on it.
// *none is set when the mode names no partner (result 0).
bool ChooseInTree(CLBL* block, uint16_t mode, DBT_ENTRY* entry, bool* none)
{
    const bool typed = block->Typed();
    const uint16_t file = block->m_nodeFile;
    const dba root = block->LinkValue();
    DBT_PATH* path = &block->m_path;
    bool found = false, moved = true;
    *none = false;
    switch (mode) {
    case kDblFirst:
        return DbtFirst(file, typed, root, path, entry);
    case kDblLast:
        return DbtLast(file, typed, root, path, entry);
    case kDblTarget:
    case kDblNext:
    case kDblPrev:
    case kDblCurrent: {
        DBT_ENTRY sought;
        if (!DblTargetEntry(*block, &sought) || !DblSearch(block, sought, &found))
            return false;
        if (!found)
            return DbFail(mode == kDblTarget || mode == kDblCurrent ? kDblErrNotLinked : kDblErrNoCurrent);
        *entry = sought;
        if (mode == kDblNext && !DbtNext(file, typed, path, entry, &moved))
            return false;
        if (mode == kDblPrev && !DbtPrev(file, typed, path, entry, &moved))
            return false;
        *none = !moved;
        return true;
    }
    default:
        return DbFail(kDblErrArgument);
    }
}

// Whether stepping from the path (a copy is used) reaches another entry.
bool CanStep(const CLBL& block, bool forward, bool* can)
{
    DBT_PATH copy = block.m_path;
    DBT_ENTRY entry;
    return forward ? DbtNext(block.m_nodeFile, block.Typed(), &copy, &entry, can)
                   : DbtPrev(block.m_nodeFile, block.Typed(), &copy, &entry, can);
}

// After a tree delete: on the new first after deleting the first, on the
// new last (backwards) after deleting the last, else on the follower.
bool PositionAfterDelete(CLBL* block, DBT_ENTRY removed, bool wasFirst, bool wasLast)
{
    const uint32_t value = block->LinkValue();
    if (!DblIsTree(value))
        return DblPositionOn(block, DblSinglePartner(*block), wasLast);
    const bool typed = block->Typed();
    const uint16_t file = block->m_nodeFile;
    DBT_ENTRY entry;
    if (wasFirst)
        return DbtFirst(file, typed, value, &block->m_path, &entry) && DblPositionOn(block, entry, false);
    if (wasLast)
        return DbtLast(file, typed, value, &block->m_path, &entry) && DblPositionOn(block, entry, true);
    bool found = false, moved = false;
    if (!DblSearch(block, removed, &found) || !DbtNext(file, typed, &block->m_path, &entry, &moved))
        return false;
    if (!moved)
        return DbFail(kDblErrNoCurrent);
    return DblPositionOn(block, entry, false);
}

uint16_t DeleteFromTree(CLBL* block, uint16_t mode, DBT_ENTRY* removed)
{
    if (!block->Positioned() &&
        (mode == kDblNext || mode == kDblPrev || mode == kDblCurrent || mode < kDblNext || mode > kDblTarget))
        return DbFail(kDblErrNoCurrent);
    bool none = false;
    if (!ChooseInTree(block, mode, removed, &none) || none)
        return 0;
    bool notFirst = false, notLast = false;
    if (!CanStep(*block, false, &notFirst) || !CanStep(*block, true, &notLast))
        return 0;
    bool changed = false;
    DBT_ENTRY value;
    if (!DbtDelete(block->m_nodeFile, block->Typed(), &block->m_path, &changed, &value))
        return 0;
    if (changed && !DblStoreLink(block, value.m_dba, value.m_type))
        return 0;
    return PositionAfterDelete(block, *removed, !notFirst, !notLast) ? 1 : 0;
}

}  // namespace

uint16_t DblInsertOneSide(CLBL* block)
{
    _db_error = kDbOk;
    DBT_ENTRY target;
    block->m_targetDba &= ~kDbaNodeBit;
    if (DblTestFails(*block) || !DblTargetEntry(*block, &target))
        return 0;
    const uint32_t value = block->LinkValue();
    const bool typed = block->Typed();
    if (value == 0) {
        if (!DblStoreLink(block, target.m_dba, target.m_type))
            return 0;
    } else if (!DblIsTree(value)) {
        const DBT_ENTRY only = DblSinglePartner(*block);
        const int order = DblCompare(only, target, typed);
        if (order == 0)
            return 0;
        dba root = 0;
        if (!DbtMakePair(block->m_nodeFile, typed, order < 0 ? only : target, order < 0 ? target : only, &root))
            return 0;
        if (!DblStoreLink(block, root, 0)) {
            // The link still names the one partner: the new leaf goes again.
            const uint16_t error = _db_error;
            DbtFreeTree(block->m_nodeFile, typed, root);
            return DbFail(error);
        }
        bool found = false;
        if (!DblSearch(block, target, &found))
            return 0;
    } else if (InsertIntoTree(block, target) == 0) {
        return 0;
    }
    block->m_flags |= kDblPositioned;
    return 1;
}

uint16_t DblDeleteOneSide(CLBL* block, uint16_t mode, DBT_ENTRY* removed)
{
    _db_error = kDbOk;
    const uint32_t value = block->LinkValue();
    if (value == 0 || DblTestFails(*block))
        return 0;
    if (DblIsTree(value))
        return DeleteFromTree(block, mode, removed);
    const DBT_ENTRY only = DblSinglePartner(*block);
    if (mode == kDblNext || mode == kDblPrev)
        return 0;
    if (mode < kDblNext || mode > kDblTarget)
        return DbFail(kDblErrArgument);
    if (mode == kDblTarget) {
        DBT_ENTRY sought;
        if (!DblTargetEntry(*block, &sought))
            return 0;
        if (DblCompare(only, sought, block->Typed()) != 0)
            return DbFail(kDblErrNotLinked);
    }
    if (!DblStoreLink(block, 0, 0))
        return 0;
    block->m_flags &= ~kDblPositioned;
    *removed = only;
    return 1;
}
