// Numbered-set link values by position.
#include "recdb/dblnumtree.h"

#include "recdb/dbl.h"
#include "recdb/dblbrowse.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"

// Needs the block open, since the link value and node file come from it. A value that is not a
// tree stands for no partner or one; just a tree is counted through its nodes.
bool DblNumCount(CLBL* block, uint32_t* count)
{
    const uint32_t value = block->LinkValue();
    if (!DblIsTree(value)) {
        *count = value == 0 ? 0 : 1;
        return true;
    }
    return DbtNumCount(block->m_nodeFile, block->Typed(), value, count);
}

bool DblNumAt(CLBL* block, uint32_t n, DBT_ENTRY* entry, bool* found)
{
    const uint32_t value = block->LinkValue();
    // The entry is filled even when n is not 1 or the link is empty, so callers must test *found
    // before using it.
    if (!DblIsTree(value)) {
        *found = value != 0 && n == 1;
        *entry = DblSinglePartner(*block);
        return true;
    }
    *found = false;
    if (n == 0)
        return true;
    // The seek leaves the block's path on the entry, which DblNumRemoveAt relies on for its
    // delete.
    return DbtNumSeek(block->m_nodeFile, block->Typed(), value, n, &block->m_path, entry, found);
}

bool DblNumFind(CLBL* block, dba partner, uint32_t* position, DBT_ENTRY* entry)
{
    const uint32_t value = block->LinkValue();
    *position = 0;
    if (!DblIsTree(value)) {
        if (value != 0 && DbpCompareDba(value, partner) == 0) {
            *position = 1;
            *entry = DblSinglePartner(*block);
        }
        return true;
    }
    bool found = false;
    uint8_t type = 0;
    if (!DbtNumFind(block->m_nodeFile, block->Typed(), value, partner, &block->m_path, position, &type, &found))
        return false;
    // Whatever the search left in *position is replaced by 0 when the partner is absent. The entry
    // is filled either way, so callers go by the position.
    if (!found)
        *position = 0;
    *entry = DBT_ENTRY{partner & ~kDbaKindMask, type};
    return true;
}

// Grows the link value through its forms: the first partner is stored in the link itself, the
// second turns it into a tree of two, and later ones go into that tree.
bool DblNumInsertAt(CLBL* block, uint32_t n, DBT_ENTRY entry)
{
    const uint32_t value = block->LinkValue();
    const uint16_t file = block->m_nodeFile;
    const bool typed = block->Typed();
    uint32_t count = 0;
    if (!DblNumCount(block, &count))
        return false;
    // With 3 partners, n may be 1 to 4, where 4 appends.
    if (n == 0 || n > count + 1)
        return DbFail(kDblErrPosition);
    if (value == 0)
        return DblStoreLink(block, entry.m_dba, entry.m_type);
    if (!DblIsTree(value)) {
        const DBT_ENTRY only = DblSinglePartner(*block);
        dba root = 0;
        // The order of the pair is the order of positions: n = 1 puts the new partner before the
        // existing one, n = 2 after it.
        if (!DbtMakePair(file, typed, n == 1 ? entry : only, n == 1 ? only : entry, &root))
            return false;
        if (!DblStoreLink(block, root, 0)) {
            const uint16_t error = _db_error;
            // The link still names the single partner, so nothing refers to the new tree and it is
            // freed here. The error is saved first and reported afterwards.
            DbtNumFreeTree(file, typed, root);
            return DbFail(error);
        }
        return true;
    }
    // Insertion goes after the path's entry; before the first, the path
    // stands at the first leaf with index -1.
    DBT_ENTRY before;
    bool found = false;
    if (n == 1) {
        if (!DbtNumFirst(file, typed, value, &block->m_path, &before))
            return false;
        block->m_path.Deepest().m_index = -1;
        block->m_path.Deepest().m_last = 0;
    } else if (!DbtNumSeek(file, typed, value, n - 1, &block->m_path, &before, &found)) {
        return false;
    } else if (!found) {
        return DbFail(kDblErrPosition);
    }
    dba newRoot = 0;
    if (!DbtNumInsert(file, typed, value, &block->m_path, entry, &newRoot))
        return false;
    // A newRoot of 0 means the tree kept its root, so the source's link field need not be written.
    return newRoot == 0 || DblStoreLink(block, newRoot, 0);
}

bool DblNumRemoveAt(CLBL* block, uint32_t n, DBT_ENTRY* removed)
{
    const uint32_t value = block->LinkValue();
    bool found = false;
    if (!DblNumAt(block, n, removed, &found))
        return false;
    if (!found)
        return DbFail(kDblErrNotLinked);
    // The one partner was the whole link value, so removing it empties the link.
    if (!DblIsTree(value))
        return DblStoreLink(block, 0, 0);
    bool changed = false;
    DBT_ENTRY remaining;
    if (!DbtNumDelete(block->m_nodeFile, block->Typed(), &block->m_path, &changed, &remaining))
        return false;
    // When the delete changes what the link must hold, remaining carries the new value and its
    // type; otherwise the link field stays as it is.
    return !changed || DblStoreLink(block, remaining.m_dba, remaining.m_type);
}
