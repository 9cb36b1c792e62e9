// One side of a link changed: a partner added to or removed from the
// source's link value, growing it into a tree or collapsing it back.
#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

namespace {

uint16_t Fail(uint16_t code)
{
    _db_error = code;
    return 0;
}

bool StoreLink(CLBL* block, uint32_t value, uint8_t typeIndex)
{
    if (!DblWriteLinkField(*block, value, typeIndex))
        return false;
    block->SetLink(value, typeIndex);
    return true;
}

uint16_t InsertIntoTree(CLBL* block, DBL_ENTRY target, const DBL_TREE_OPS& trees)
{
    const bool typed = block->Typed();
    const uint16_t file = block->m_nodeFile;
    bool found = false, hasAt = false;
    DBL_ENTRY at;
    if (!trees.m_search(file, typed, block->LinkValue(), target, &block->m_path, &found, &at, &hasAt))
        return 0;
    if (found) {
        block->m_flags &= ~kDblPositioned;
        return 0;
    }
    dba newRoot = 0;
    if (!trees.m_insert(file, typed, block->LinkValue(), &block->m_path, target, &newRoot))
        return 0;
    if (newRoot != 0 && !StoreLink(block, newRoot, 0))
        return 0;
    // Stand on the new entry so that the block can step from it.
    return trees.m_search(file, typed, block->LinkValue(), target, &block->m_path, &found, &at, &hasAt) ? 1 : 0;
}

// Chooses the tree entry a delete mode names and leaves the path on it.
// *none is set when the mode names no partner (result 0).
bool ChooseInTree(CLBL* block, uint16_t mode, const DBL_TREE_OPS& trees, DBL_ENTRY* entry, bool* none)
{
    const bool typed = block->Typed();
    const uint16_t file = block->m_nodeFile;
    const dba root = block->LinkValue();
    DBL_PATH* path = &block->m_path;
    bool found = false, hasAt = false, moved = true;
    DBL_ENTRY at;
    *none = false;
    switch (mode) {
    case kDblFirst:
        return trees.m_first(file, typed, root, path, entry);
    case kDblLast:
        return trees.m_last(file, typed, root, path, entry);
    case kDblTarget:
    case kDblNext:
    case kDblPrev:
    case kDblCurrent: {
        DBL_ENTRY sought;
        if (!DblTargetEntry(*block, &sought) || !trees.m_search(file, typed, root, sought, path, &found, &at, &hasAt))
            return false;
        if (!found)
            return Fail(mode == kDblTarget || mode == kDblCurrent ? kDblErrNotLinked : kDblErrNoCurrent);
        *entry = sought;
        if (mode == kDblNext && !trees.m_next(file, typed, path, entry, &moved))
            return false;
        if (mode == kDblPrev && !trees.m_prev(file, typed, path, entry, &moved))
            return false;
        *none = !moved;
        return true;
    }
    default:
        return Fail(kDblErrArgument);
    }
}

// Whether stepping from the path (a copy is used) reaches another entry.
bool CanStep(const CLBL& block, const DBL_TREE_OPS& trees, bool forward, bool* can)
{
    DBL_PATH copy = block.m_path;
    DBL_ENTRY entry;
    return forward ? trees.m_next(block.m_nodeFile, block.Typed(), &copy, &entry, can)
                   : trees.m_prev(block.m_nodeFile, block.Typed(), &copy, &entry, can);
}

// After a tree delete: on the new first after deleting the first, on the
// new last (backwards) after deleting the last, else on the follower.
bool PositionAfterDelete(CLBL* block, DBL_ENTRY removed, bool wasFirst, bool wasLast, const DBL_TREE_OPS& trees)
{
    const uint32_t value = block->LinkValue();
    if (!DblIsTree(value))
        return DblPositionOn(block, DBL_ENTRY{value, block->Typed() ? block->LinkType() : uint8_t{0}}, wasLast);
    const bool typed = block->Typed();
    const uint16_t file = block->m_nodeFile;
    DBL_ENTRY entry;
    if (wasFirst)
        return trees.m_first(file, typed, value, &block->m_path, &entry) && DblPositionOn(block, entry, false);
    if (wasLast)
        return trees.m_last(file, typed, value, &block->m_path, &entry) && DblPositionOn(block, entry, true);
    bool found = false, hasAt = false, moved = false;
    DBL_ENTRY at;
    if (!trees.m_search(file, typed, value, removed, &block->m_path, &found, &at, &hasAt) ||
        !trees.m_next(file, typed, &block->m_path, &entry, &moved))
        return false;
    if (!moved)
        return Fail(kDblErrNoCurrent);
    return DblPositionOn(block, entry, false);
}

uint16_t DeleteFromTree(CLBL* block, uint16_t mode, DBL_ENTRY* removed)
{
    if (!block->Positioned() &&
        (mode == kDblNext || mode == kDblPrev || mode == kDblCurrent || mode < kDblNext || mode > kDblTarget))
        return Fail(kDblErrNoCurrent);
    const DBL_TREE_OPS* trees = DblTrees();
    bool none = false;
    if (trees == nullptr || !ChooseInTree(block, mode, *trees, removed, &none) || none)
        return 0;
    bool notFirst = false, notLast = false;
    if (!CanStep(*block, *trees, false, &notFirst) || !CanStep(*block, *trees, true, &notLast))
        return 0;
    // The chosen entry may be found again by the search above; keep the path on it.
    bool changed = false;
    DBL_ENTRY value;
    if (!trees->m_delete(block->m_nodeFile, block->Typed(), &block->m_path, &changed, &value))
        return 0;
    if (changed && !StoreLink(block, value.m_dba, value.m_type))
        return 0;
    return PositionAfterDelete(block, *removed, !notFirst, !notLast, *trees) ? 1 : 0;
}

}  // namespace

uint16_t DblInsertOneSide(CLBL* block)
{
    _db_error = kDbOk;
    DBL_ENTRY target;
    block->m_targetDba &= ~kDbaNodeBit;
    if (!DblTargetEntry(*block, &target))
        return 0;
    const uint32_t value = block->LinkValue();
    const bool typed = block->Typed();
    if (value == 0) {
        if (!StoreLink(block, target.m_dba, target.m_type))
            return 0;
    } else if (!DblIsTree(value)) {
        const DBL_ENTRY only{value, typed ? block->LinkType() : uint8_t{0}};
        const int order = DblCompareEntry(only, target, typed);
        if (order == 0)
            return 0;
        const DBL_TREE_OPS* trees = DblTrees();
        dba root = 0;
        if (trees == nullptr || !trees->m_makePair(block->m_nodeFile, typed, order < 0 ? only : target,
                                                   order < 0 ? target : only, &root))
            return 0;
        bool found = false, hasAt = false;
        DBL_ENTRY at;
        if (!StoreLink(block, root, 0) ||
            !trees->m_search(block->m_nodeFile, typed, root, target, &block->m_path, &found, &at, &hasAt))
            return 0;
    } else {
        const DBL_TREE_OPS* trees = DblTrees();
        if (trees == nullptr || InsertIntoTree(block, target, *trees) == 0)
            return 0;
    }
    block->m_flags |= kDblPositioned;
    return 1;
}

uint16_t DblDeleteOneSide(CLBL* block, uint16_t mode, DBL_ENTRY* removed)
{
    _db_error = kDbOk;
    const uint32_t value = block->LinkValue();
    if (value == 0)
        return 0;
    if (DblIsTree(value))
        return DeleteFromTree(block, mode, removed);
    const DBL_ENTRY only{value, block->Typed() ? block->LinkType() : uint8_t{0}};
    if (mode == kDblNext || mode == kDblPrev)
        return 0;
    if (mode < kDblNext || mode > kDblTarget)
        return Fail(kDblErrArgument);
    if (mode == kDblTarget) {
        DBL_ENTRY sought;
        if (!DblTargetEntry(*block, &sought))
            return 0;
        if (DblCompareEntry(only, sought, block->Typed()) != 0)
            return Fail(kDblErrNotLinked);
    }
    if (!StoreLink(block, 0, 0))
        return 0;
    block->m_flags &= ~kDblPositioned;
    *removed = only;
    return 1;
}
