// Finding and stepping through set trees of both kinds.
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/settree.h"

namespace {

// The kind goes with every node read: its first member says whether entries carry a type index,
// its second whether the tree is numbered, which also decides where an inner node's children begin
// (FirstIndex).
ClSetTreeKind Ordered(bool typed) { return ClSetTreeKind{typed, false}; }
ClSetTreeKind Numbered(bool typed) { return ClSetTreeKind{typed, true}; }

// An ordered inner node has one child more than it has entries: child -1 holds what is not greater
// than entry 0. With 3 entries its children run from -1 to 2, while leaves and numbered nodes
// start at 0.
int16_t FirstIndex(const ClSetTreeKind& kind, const ClSetNode& node)
{
    return node.m_inner && !kind.m_numbered ? -1 : 0;
}

// The size is made signed before the subtraction, so that index -1, which a search can give,
// compares correctly. In a node of 5 entries index 4 gives kDbtLast and index 3 gives 0.
uint8_t LastFlag(int32_t index, const ClSetNode& node)
{
    return index == static_cast<int32_t>(node.Size()) - 1 ? kDbtLast : 0;
}

// Descends from pointer to the first (or last) leaf entry, pushing levels;
// *node ends as that leaf.
bool Descend(uint16_t file, const ClSetTreeKind& kind, dba pointer, bool first, DBT_PATH* path, DBT_ENTRY* entry,
             ClSetNode* node)
{
    for (;;) {
        if (!DbtReadNode(file, kind, pointer, node))
            return false;
        const int16_t index = first ? FirstIndex(kind, *node) : static_cast<int16_t>(node->Size() - 1);
        // Levels are added below whatever the path already holds. Edge therefore empties the path
        // first, while CrossLeaf relies on the upper levels staying in place.
        if (!DbtPathPush(path, pointer, index, first ? 0 : kDbtLast))
            return false;
        if (!node->m_inner) {
            *entry = node->m_entries[index];
            return true;
        }
        pointer = node->Child(index);
    }
}

bool Edge(uint16_t file, const ClSetTreeKind& kind, dba root, bool first, DBT_PATH* path, DBT_ENTRY* entry,
          ClSetNode* leaf)
{
    _db_error = kDbOk;
    path->m_depth = 0;
    return Descend(file, kind, root, first, path, entry, leaf);
}

bool Edge(uint16_t file, const ClSetTreeKind& kind, dba root, bool first, DBT_PATH* path, DBT_ENTRY* entry)
{
    ClSetNode leaf;
    return Edge(file, kind, root, first, path, entry, &leaf);
}

// Past the edge of the path's leaf: up to the nearest level that can move,
// then down along the other edge into the neighbouring leaf (*leaf). At
// either end of the tree *moved stays false and the path is left empty.
bool CrossLeaf(uint16_t file, const ClSetTreeKind& kind, DBT_PATH* path, bool forward, DBT_ENTRY* entry, bool* moved,
               ClSetNode* leaf)
{
    // The first decrement drops the leaf's own level, and each further pass drops a level that
    // cannot move. A path of depth 3 thus starts with its second level. When the depth reaches 0
    // the tree has ended that way.
    while (--path->m_depth > 0) {
        DBT_LEVEL& level = path->Deepest();
        ClSetNode node;
        if (!DbtReadNode(file, kind, level.m_node, &node))
            return false;
        // Only the deepest level of a path may be a leaf, so a leaf found above it means the path
        // does not fit the tree.
        if (!node.m_inner)
            return DB_CORRUPT(kDbtErrPath);
        const int32_t last = static_cast<int32_t>(node.Size()) - 1;
        const bool canMove = forward ? level.m_index < last : level.m_index > FirstIndex(kind, node);
        if (!canMove)
            continue;
        // The level is moved in place before the descent, so the levels pushed below it belong to
        // the neighbouring child. Going forward the descent takes that child's first entry, going
        // backward its last.
        level.m_index = static_cast<int16_t>(level.m_index + (forward ? 1 : -1));
        level.m_last = LastFlag(level.m_index, node);
        if (!Descend(file, kind, node.Child(level.m_index), forward, path, entry, leaf))
            return false;
        *moved = true;
        return true;
    }
    return true;
}

bool Step(uint16_t file, const ClSetTreeKind& kind, DBT_PATH* path, bool forward, DBT_ENTRY* entry, bool* moved)
{
    _db_error = kDbOk;
    *moved = false;
    if (path->m_depth == 0)
        return DB_CORRUPT(kDbtErrPath);
    DBT_LEVEL& deepest = path->Deepest();
    // After a search that found nothing the index may be -1; a forward step then reads entry 0. A
    // step out of the leaf gives -1 or the leaf's size, which the range check below sorts out
    // before the level is changed.
    const int32_t next = deepest.m_index + (forward ? 1 : -1);
    uint32_t size = 0;
    if (!DbtReadLeafEntry(file, kind, deepest.m_node, next, &size, entry))
        return false;
    if (next >= 0 && next < static_cast<int32_t>(size)) {
        deepest.m_index = static_cast<int16_t>(next);
        deepest.m_last = next == static_cast<int32_t>(size) - 1 ? kDbtLast : 0;
        *moved = true;
        return true;
    }
    ClSetNode leaf;
    return CrossLeaf(file, kind, path, forward, entry, moved, &leaf);
}

// Binary search: the last index whose entry is smaller than sought (-1 none), and whether the next one equals it.
int32_t LastSmaller(const std::vector<DBT_ENTRY>& entries, const DBT_ENTRY& sought, bool typed, bool* equalNext)
{
    // Entries before low are smaller than sought, entries from high on are not. For A, B, C and
    // sought B, low and high go from 0 and 3 to 0 and 1, then 1 and 1: the result is 0 and
    // equalNext is true. An empty node gives -1 and false.
    int32_t low = 0, high = static_cast<int32_t>(entries.size());
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        const DBT_ENTRY& e = entries[middle];
        if (DbtCompareEntry(sought.m_dba, sought.m_type, e.m_dba, e.m_type, typed) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    *equalNext = low < static_cast<int32_t>(entries.size()) &&
                 DbtCompareEntry(sought.m_dba, sought.m_type, entries[low].m_dba, entries[low].m_type, typed) == 0;
    return low - 1;
}

}  // namespace

int DbtCompareEntry(dba d, uint8_t type, dba entryDba, uint8_t entryType, bool typed)
{
    const int byAddress = DbpCompareDba(d, entryDba);
    // Without types the type bytes are ignored, so entries with the same address count as equal
    // whatever they carry.
    if (byAddress != 0 || !typed)
        return byAddress;
    return type == entryType ? 0 : (type > entryType ? 1 : -1);
}

bool DbtSearch(uint16_t file, bool typed, dba root, DBT_ENTRY sought, DBT_PATH* path, bool* found,
               uint8_t* foundType)
{
    _db_error = kDbOk;
    *found = false;
    path->m_depth = 0;
    const ClSetTreeKind kind = Ordered(typed);
    dba pointer = root;
    for (;;) {
        ClSetNode node;
        if (!DbtReadNode(file, kind, pointer, &node))
            return false;
        bool equal = false;
        const int32_t m = LastSmaller(node.m_entries, sought, typed, &equal);
        // An equal entry in an inner node does not end the search. As m is the last strictly
        // smaller entry, the descent goes to the child just before the equal one, and only a leaf
        // decides whether the entry exists.
        if (node.m_inner) {
            if (!DbtPathPush(path, pointer, static_cast<int16_t>(m), LastFlag(m, node)))
                return false;
            pointer = node.Child(m);
            continue;
        }
        // A match stands one past the last smaller entry. Without a match the path stays on the
        // smaller one, or at -1, which is the place DbtInsert inserts after.
        const int32_t index = equal ? m + 1 : m;
        if (!DbtPathPush(path, pointer, static_cast<int16_t>(index), LastFlag(index, node)))
            return false;
        *found = equal;
        if (equal)
            *foundType = node.m_entries[index].m_type;
        return true;
    }
}

bool DbtFirst(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry)
{
    return Edge(file, Ordered(typed), root, true, path, entry);
}

bool DbtLast(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry)
{
    return Edge(file, Ordered(typed), root, false, path, entry);
}

// After a DbtSearch that found nothing, this gives the first entry larger than the one sought.
bool DbtNext(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved)
{
    return Step(file, Ordered(typed), path, true, entry, moved);
}

// After a DbtSearch that found nothing, the path already stands on the last smaller entry, so this
// gives the one before it.
bool DbtPrev(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved)
{
    return Step(file, Ordered(typed), path, false, entry, moved);
}

bool DbtNumFirst(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry)
{
    return Edge(file, Numbered(typed), root, true, path, entry);
}

bool DbtNumLast(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry)
{
    return Edge(file, Numbered(typed), root, false, path, entry);
}

bool DbtNumNext(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved)
{
    return Step(file, Numbered(typed), path, true, entry, moved);
}

bool DbtNumPrev(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved)
{
    return Step(file, Numbered(typed), path, false, entry, moved);
}

bool DbtNumSeek(uint16_t file, bool typed, dba root, uint32_t n, DBT_PATH* path, DBT_ENTRY* entry, bool* found)
{
    _db_error = kDbOk;
    *found = false;
    path->m_depth = 0;
    const ClSetTreeKind kind = Numbered(typed);
    // Positions count from 1, so 0 names no entry and is answered with an empty path and no node
    // read.
    if (n == 0)
        return true;
    // Counts the entries in the subtrees passed on the left. It stays below n, so the leaf index n
    // - before - 1 cannot wrap.
    uint32_t before = 0;
    dba pointer = root;
    for (;;) {
        ClSetNode node;
        if (!DbtReadNode(file, kind, pointer, &node))
            return false;
        if (!node.m_inner) {
            const uint32_t index = n - before - 1;
            if (index >= node.Size())
                return true;
            if (!DbtPathPush(path, pointer, static_cast<int16_t>(index), LastFlag(index, node)))
                return false;
            *entry = node.m_entries[index];
            *found = true;
            return true;
        }
        // With child counts 4, 3, 5 and n = 6, the first child is skipped (before = 4) and the
        // second taken, as 4 + 3 reaches 6. In a leaf below it the index is 6 - 4 - 1 = 1.
        uint32_t i = 0;
        while (i < node.Size() && before + node.m_counts[i] < n)
            before += node.m_counts[i++];
        if (i == node.Size())
            return true;  // beyond the count
        if (!DbtPathPush(path, pointer, static_cast<int16_t>(i), LastFlag(i, node)))
            return false;
        pointer = node.m_children[i];
    }
}

bool DbtNumFind(uint16_t file, bool typed, dba root, dba d, DBT_PATH* path, uint32_t* position, uint8_t* type,
                bool* found)
{
    *found = false;
    const ClSetTreeKind kind = Numbered(typed);
    // Each leaf is decoded once and searched whole; the path crosses to the
    // next leaf only past the last entry, as stepping entry by entry would.
    DBT_ENTRY entry;
    ClSetNode leaf;
    if (!Edge(file, kind, root, true, path, &entry, &leaf))
        return false;
    // Entries in the leaves already searched. After a leaf of 4, a match at index 1 of the next
    // has position 4 + 1 + 1 = 6.
    uint32_t before = 0;
    for (bool moved = true; moved;) {
        const uint32_t size = leaf.Size();
        for (uint32_t i = 0; i < size; ++i) {
            if (DbpCompareDba(leaf.m_entries[i].m_dba, d) != 0)
                continue;
            // A leaf's first entry keeps the level its descent pushed.
            if (i > 0) {
                DBT_LEVEL& deepest = path->Deepest();
                deepest.m_index = static_cast<int16_t>(i);
                deepest.m_last = LastFlag(static_cast<int32_t>(i), leaf);
            }
            *found = true;
            *position = before + i + 1;
            *type = leaf.m_entries[i].m_type;
            return true;
        }
        before += size;
        _db_error = kDbOk;
        // CrossLeaf sets moved only when it reaches another leaf, so it must be cleared before
        // each call or the loop would not end. The path's leaf index may still be 0 here, because
        // CrossLeaf drops that level without looking at it.
        moved = false;
        if (!CrossLeaf(file, kind, path, true, &entry, &moved, &leaf))
            return false;
    }
    // Nothing matched: the path is empty, and position and type were not written.
    return true;
}

bool DbtNumCount(uint16_t file, bool typed, dba root, uint32_t* count)
{
    _db_error = kDbOk;
    ClSetNode node;
    // The root alone is read, however deep the tree is.
    if (!DbtReadNode(file, Numbered(typed), root, &node))
        return false;
    *count = node.Total();
    return true;
}
