// Inserting into set trees: grow in place, relocate, or split at the
// capacities of the node layouts; a split root gets a new root above it.
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/settreeedit.h"

namespace {

// Cuts the vector down to its first keep elements and returns the others, so keep must not exceed
// the size: 7 elements with a keep of 4 leave 4 and return 3.
template <typename T>
std::vector<T> Tail(std::vector<T>* from, size_t keep)
{
    std::vector<T> tail(from->begin() + static_cast<std::ptrdiff_t>(keep), from->end());
    from->resize(keep);
    return tail;
}

}  // namespace

bool ClSetTreeEdit::Insert(const DBT_ENTRY& entry)
{
    _db_error = kDbOk;
    if (m_path->m_depth == 0)
        return DB_CORRUPT(kDbtErrPath);
    const int32_t d = m_path->m_depth - 1;
    ClSetNode leaf;
    if (!Read(d, &leaf))
        return false;
    // An index of -1 puts the entry in front and the last index puts it at the end. Read has not
    // checked the leaf's index, so both bounds are tested here.
    const int32_t at = m_path->m_levels[d].m_index + 1;
    if (at < 0 || at > static_cast<int32_t>(leaf.Size()))
        return DB_CORRUPT(kDbtErrPath);
    // The vector may now hold one entry more than a leaf can; the size is tested before anything
    // is stored.
    leaf.m_entries.insert(leaf.m_entries.begin() + at, entry);
    if (leaf.Size() <= m_kind.LeafCapacity())
        return Store(d, leaf) && (!m_kind.m_numbered || AddCounts(d - 1, 1));

    // A full leaf splits: the first half stays (shrunk in place), the rest
    // goes to a new leaf near it.
    DbtNoteMark(kDbtMarkLeafSplit);
    ClSetNode right;
    right.m_entries = Tail(&leaf.m_entries, m_kind.LeafKeep());
    if (!Store(d, leaf))
        return false;
    dba rightPointer = 0;
    if (!DbtCreateNode(m_file, m_kind, m_path->m_levels[d].m_node, right, &rightPointer))
        return false;
    // Store may have moved the leaf, so its pointer is taken from the path again. Both totals go
    // along because the parent's old count stood for the two halves together.
    if (m_kind.m_numbered)
        return InsertNumbered(d - 1, m_path->m_levels[d].m_node, leaf.Total(), rightPointer, right.Total());
    // The separator is a copy of the left leaf's last entry, which also stays in the leaf;
    // RebalanceLeaf keeps the same rule.
    return InsertOrdered(d - 1, leaf.m_entries.back(), rightPointer);
}

bool ClSetTreeEdit::InsertOrdered(int32_t level, const DBT_ENTRY& separator, dba child)
{
    if (level < 0) {
        DbtNoteMark(kDbtMarkRootSplit);
        ClSetNode root;
        root.m_inner = true;
        // Level 0 of the path still names the left half of the split root, which becomes the first
        // child.
        root.m_first = m_path->m_levels[0].m_node;
        root.m_entries = {separator};
        root.m_children = {child};
        dba pointer = 0;
        if (!DbtCreateNode(m_file, m_kind, root.m_first, root, &pointer))
            return false;
        SetRoot(pointer);
        return true;
    }
    ClSetNode node;
    if (!Read(level, &node))
        return false;
    // The new child goes directly behind the one that split: if that was m_first, with index -1,
    // it becomes child 0.
    const int32_t at = m_path->m_levels[level].m_index + 1;
    node.m_entries.insert(node.m_entries.begin() + at, separator);
    node.m_children.insert(node.m_children.begin() + at, child);
    if (node.Size() <= m_kind.InnerCapacity())
        return Store(level, node);

    // A full inner node splits: the first half stays, the next entry moves
    // up, the rest goes to a new node whose first child is the moved entry's.
    DbtNoteMark(kDbtMarkInnerSplit);
    const size_t keep = m_kind.InnerKeep();
    ClSetNode right;
    right.m_inner = true;
    // Both tails start behind the entry that moves up. With 7 entries and a keep of 3, the node is
    // cut to 4, the last of these goes up and the new node gets 3.
    right.m_entries = Tail(&node.m_entries, keep + 1);
    right.m_children = Tail(&node.m_children, keep + 1);
    const DBT_ENTRY up = node.m_entries.back();
    right.m_first = node.m_children.back();
    node.m_entries.pop_back();
    node.m_children.pop_back();
    if (!Store(level, node))
        return false;
    dba rightPointer = 0;
    if (!DbtCreateNode(m_file, m_kind, m_path->m_levels[level].m_node, right, &rightPointer))
        return false;
    return InsertOrdered(level - 1, up, rightPointer);
}

bool ClSetTreeEdit::InsertNumbered(int32_t level, dba left, uint32_t leftCount, dba right, uint32_t rightCount)
{
    if (level < 0) {
        DbtNoteMark(kDbtMarkRootSplit);
        ClSetNode root;
        root.m_inner = true;
        root.m_children = {left, right};
        root.m_counts = {leftCount, rightCount};
        dba pointer = 0;
        if (!DbtCreateNode(m_file, m_kind, left, root, &pointer))
            return false;
        SetRoot(pointer);
        return true;
    }
    ClSetNode node;
    if (!Read(level, &node))
        return false;
    const int32_t j = m_path->m_levels[level].m_index;
    node.m_children[j] = left;
    node.m_counts[j] = leftCount;
    node.m_children.insert(node.m_children.begin() + j + 1, right);
    node.m_counts.insert(node.m_counts.begin() + j + 1, rightCount);
    // leftCount and rightCount together are one more than the old count, so the levels above need
    // just 1 added. After a split, the recursion passes new totals up instead.
    if (node.Size() <= m_kind.InnerCapacity())
        return Store(level, node) && AddCounts(level - 1, 1);

    DbtNoteMark(kDbtMarkInnerSplit);
    ClSetNode tail;
    tail.m_inner = true;
    // Children and counts are cut at the same place to stay paired. No entry moves up, as numbered
    // inner nodes have no separators.
    tail.m_children = Tail(&node.m_children, m_kind.InnerKeep());
    tail.m_counts = Tail(&node.m_counts, m_kind.InnerKeep());
    if (!Store(level, node))
        return false;
    dba tailPointer = 0;
    if (!DbtCreateNode(m_file, m_kind, m_path->m_levels[level].m_node, tail, &tailPointer))
        return false;
    return InsertNumbered(level - 1, m_path->m_levels[level].m_node, node.Total(), tailPointer, tail.Total());
}
