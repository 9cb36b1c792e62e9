// The path bookkeeping shared by set tree inserts and deletes.
#include "recdb/settreeedit.h"

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/settree.h"

// Position 0 of an ordered node is m_first with path index -1, and position 3 is the child of
// entry 2. Numbered nodes have no such extra child, so both numbers agree.
int32_t DbtPathIndexOf(const ClSetTreeKind& kind, int32_t position) { return kind.m_numbered ? position : position - 1; }

int32_t DbtPositionOf(const ClSetTreeKind& kind, int32_t pathIndex) { return kind.m_numbered ? pathIndex : pathIndex + 1; }

int32_t DbtChildPositions(const ClSetTreeKind& kind, const ClSetNode& node)
{
    return static_cast<int32_t>(node.Size()) + (kind.m_numbered ? 0 : 1);
}

bool ClSetTreeEdit::Read(int32_t level, ClSetNode* node)
{
    if (!DbtReadNode(m_file, m_kind, m_path->m_levels[level].m_node, node))
        return false;
    // Levels above the deepest are inner nodes whose index names a child;
    // the deepest is a leaf.
    const bool deepest = level == m_path->m_depth - 1;
    const int32_t index = m_path->m_levels[level].m_index;
    const int32_t lowest = m_kind.m_numbered ? 0 : -1;
    // An ordered index of -1 stands for the first child. The leaf's index is left to Insert and
    // Delete, whose ranges differ: Insert also takes -1, to put an entry in front.
    if (deepest ? node->m_inner : !node->m_inner || index < lowest || index >= static_cast<int32_t>(node->Size()))
        return DB_CORRUPT(kDbtErrPath);
    return true;
}

void ClSetTreeEdit::SetRoot(dba pointer)
{
    m_path->m_levels[0].m_node = pointer;
    m_changed = true;
    m_value = DBT_ENTRY{pointer, 0};
}

// A node that moved must be linked again from above, or its parent would still point to the
// deleted record.
bool ClSetTreeEdit::Store(int32_t level, const ClSetNode& node)
{
    dba pointer = m_path->m_levels[level].m_node;
    bool moved = false;
    if (!DbtStoreNode(m_file, m_kind, &pointer, node, &moved))
        return false;
    return !moved || ReplaceChild(level, pointer);
}

bool ClSetTreeEdit::ReplaceChild(int32_t level, dba pointer)
{
    m_path->m_levels[level].m_node = pointer;
    if (level == 0) {
        SetRoot(pointer);
        return true;
    }
    ClSetNode parent;
    if (!Read(level - 1, &parent))
        return false;
    parent.SetChild(m_path->m_levels[level - 1].m_index, pointer);
    // A changed pointer leaves the record length as it was, so the parent is overwritten in place
    // and the climb ends here.
    return Store(level - 1, parent);
}

// Works from the given level up to the root; a negative level, as above a root leaf, succeeds
// without doing anything.
bool ClSetTreeEdit::AddCounts(int32_t level, int32_t delta)
{
    for (int32_t k = level; k >= 0; --k) {
        ClSetNode node;
        if (!Read(k, &node))
            return false;
        // Adding -1 as an unsigned number wraps to the right result: 5 + 4294967295 is 4 modulo
        // 2^32.
        node.m_counts[m_path->m_levels[k].m_index] += static_cast<uint32_t>(delta);
        if (!Store(k, node))
            return false;
    }
    return true;
}

namespace {

// A null entry means delete. A caller that passes changed must pass value too, as both are written
// together.
bool Edit(uint16_t file, const ClSetTreeKind& kind, DBT_PATH* path, const DBT_ENTRY* entry, dba* newRoot,
          bool* changed, DBT_ENTRY* value)
{
    ClSetTreeEdit edit(file, kind, path);
    const bool done = entry != nullptr ? edit.Insert(*entry) : edit.Delete();
    if (newRoot != nullptr)
        *newRoot = edit.LinkChanged() ? edit.LinkValue().m_dba : 0;
    if (changed != nullptr) {
        *changed = edit.LinkChanged();
        *value = edit.LinkValue();
    }
    // The path is used up even after a failure, since its nodes may have moved or been freed;
    // Insert and Delete reject depth 0, so it has to be built again.
    path->m_depth = 0;
    return done;
}

}  // namespace

bool DbtInsert(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY entry, dba* newRoot)
{
    // A path of depth 0 passes this test and is turned away by Insert.
    if (path->m_depth != 0 && path->m_levels[0].m_node != root)
        return DB_CORRUPT(kDbtErrPath);
    return Edit(file, ClSetTreeKind{typed, false}, path, &entry, newRoot, nullptr, nullptr);
}

bool DbtDelete(uint16_t file, bool typed, DBT_PATH* path, bool* changed, DBT_ENTRY* value)
{
    return Edit(file, ClSetTreeKind{typed, false}, path, nullptr, nullptr, changed, value);
}

bool DbtNumInsert(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY entry, dba* newRoot)
{
    if (path->m_depth != 0 && path->m_levels[0].m_node != root)
        return DB_CORRUPT(kDbtErrPath);
    return Edit(file, ClSetTreeKind{typed, true}, path, &entry, newRoot, nullptr, nullptr);
}

bool DbtNumDelete(uint16_t file, bool typed, DBT_PATH* path, bool* changed, DBT_ENTRY* value)
{
    return Edit(file, ClSetTreeKind{typed, true}, path, nullptr, nullptr, changed, value);
}
