// Deleting from set trees: in place while a node stays above its minimum,
// else borrowing from or merging with a sibling; a root left with one
// child gives way to it, and a root leaf left with one partner turns back
// into the link value.
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/settreeedit.h"

namespace {

// floor((s - base) / 2), negative when s is below base.
int32_t BorrowCount(uint32_t s, uint32_t base)
{
    // Both sizes turn signed before the subtraction; as unsigned numbers, an s below base would
    // wrap to a huge count.
    const int32_t difference = static_cast<int32_t>(s) - static_cast<int32_t>(base);
    // Division truncates toward zero, so a negative difference gets an extra -1 to round down: -3
    // gives -4 / 2 = -2, where -3 / 2 would give -1. A difference of 5 gives 2.
    return difference >= 0 ? difference / 2 : (difference - 1) / 2;
}

template <typename T>
void Append(std::vector<T>* to, const std::vector<T>& from)
{
    to->insert(to->end(), from.begin(), from.end());
}

// Joins two ordered inner nodes around the separator between them.
ClSetNode JoinOrdered(const ClSetNode& left, const DBT_ENTRY& separator, const ClSetNode& right)
{
    ClSetNode joined = left;
    // The separator and the right node's first child go in as a pair, which keeps entries and
    // children equally long: 3 entries on the left and 2 on the right join to 6 entries and 6
    // children, besides m_first.
    joined.m_entries.push_back(separator);
    joined.m_children.push_back(right.m_first);
    Append(&joined.m_entries, right.m_entries);
    Append(&joined.m_children, right.m_children);
    return joined;
}

// Splits an ordered inner node of n entries after `keep` entries: the
// entry after them moves up and its child becomes the right node's first.
void SplitOrdered(const ClSetNode& all, uint32_t keep, ClSetNode* left, DBT_ENTRY* up, ClSetNode* right)
{
    *left = ClSetNode{true, all.m_first, {all.m_entries.begin(), all.m_entries.begin() + keep},
                      {all.m_children.begin(), all.m_children.begin() + keep}, {}};
    *up = all.m_entries[keep];
    *right = ClSetNode{true, all.m_children[keep], {all.m_entries.begin() + keep + 1, all.m_entries.end()},
                       {all.m_children.begin() + keep + 1, all.m_children.end()}, {}};
}

// Numbered inner node or leaf split after `keep` entries.
void SplitPlain(const ClSetNode& all, uint32_t keep, ClSetNode* left, ClSetNode* right)
{
    *left = all;
    *right = all;
    if (all.m_inner) {
        left->m_children.resize(keep);
        left->m_counts.resize(keep);
        right->m_children.erase(right->m_children.begin(), right->m_children.begin() + keep);
        right->m_counts.erase(right->m_counts.begin(), right->m_counts.begin() + keep);
    } else {
        left->m_entries.resize(keep);
        right->m_entries.erase(right->m_entries.begin(), right->m_entries.begin() + keep);
    }
}

// Serves two leaves or two numbered inner nodes: the vectors that such a node does not use are
// empty, so appending them changes nothing. m_inner comes with the copy of the left node.
ClSetNode JoinPlain(const ClSetNode& left, const ClSetNode& right)
{
    ClSetNode joined = left;
    Append(&joined.m_entries, right.m_entries);
    Append(&joined.m_children, right.m_children);
    Append(&joined.m_counts, right.m_counts);
    return joined;
}

// In an ordered inner node an entry goes together with the child to its right, so m_first cannot
// be removed this way. A numbered inner node loses a child and its count, a leaf just the entry.
void EraseEntry(ClSetNode* node, bool numbered, uint32_t entry)
{
    if (!node->m_inner || !numbered)
        node->m_entries.erase(node->m_entries.begin() + entry);
    if (node->m_inner)
        node->m_children.erase(node->m_children.begin() + entry);
    if (node->m_inner && numbered)
        node->m_counts.erase(node->m_counts.begin() + entry);
}

}  // namespace

bool ClSetTreeEdit::Delete()
{
    _db_error = kDbOk;
    if (m_path->m_depth == 0)
        return DB_CORRUPT(kDbtErrPath);
    const int32_t d = m_path->m_depth - 1;
    ClSetNode leaf;
    if (!Read(d, &leaf))
        return false;
    const int32_t i = m_path->m_levels[d].m_index;
    const uint32_t n = leaf.Size();
    // Read checks the index on inner levels but not in the leaf, so it is checked here before it
    // is used to erase.
    if (i < 0 || i >= static_cast<int32_t>(n))
        return DB_CORRUPT(kDbtErrPath);
    if (d == 0 && n <= 2) {
        // The other partner, if any, goes back into the link value.
        m_changed = true;
        // Here i is 0 or 1, so 1 - i is the partner that stays; with n == 1 nothing stays and the
        // link value becomes an empty entry.
        m_value = n == 2 ? leaf.m_entries[1 - i] : DBT_ENTRY{};
        return DbtDeleteNode(m_file, m_path->m_levels[0].m_node);
    }
    EraseEntry(&leaf, m_kind.m_numbered, static_cast<uint32_t>(i));
    if (d == 0)
        return Store(0, leaf);
    // n is the size before the removal, so at least LeafKeep() entries remain here: with a keep of
    // 10, a leaf of 11 shrinks to 10 in place and a leaf of 10 is rebalanced. Store runs first
    // because a moved leaf changes its parent, which AddCounts then reads afresh.
    if (n > m_kind.LeafKeep())
        return Store(d, leaf) && (!m_kind.m_numbered || AddCounts(d - 1, -1));
    return RebalanceLeaf(d, &leaf);
}

// The leaf has lost its entry in memory only; its old record is replaced here, not rewritten. The
// level must be at least 1, as the parent is read.
bool ClSetTreeEdit::RebalanceLeaf(int32_t level, ClSetNode* leaf)
{
    ClSetNode parent;
    if (!Read(level - 1, &parent))
        return false;
    const int32_t c = DbtPositionOf(m_kind, m_path->m_levels[level - 1].m_index);
    // The last child uses its left neighbour, the others their right one. In an ordered parent
    // with 3 entries, path index 2 is position 3, the last of 4, so the sibling is position 2 with
    // path index 1.
    const bool fromLeft = c == DbtChildPositions(m_kind, parent) - 1;
    const int32_t sc = fromLeft ? c - 1 : c + 1;
    const int32_t siblingIndex = DbtPathIndexOf(m_kind, sc);
    dba sibling = parent.Child(siblingIndex);
    ClSetNode other;
    if (!DbtReadNode(m_file, m_kind, sibling, &other))
        return false;
    if (other.m_inner)
        return DB_CORRUPT(kDbtErrPath);
    const dba self = m_path->m_levels[level].m_node;
    const int32_t k = BorrowCount(other.Size(), m_kind.LeafBorrowBase());
    const int32_t myIndex = DbtPathIndexOf(m_kind, c);
    if (k >= 1) {
        DbtNoteMark(kDbtMarkLeafBorrow);
        ClSetNode rebuilt, rest;
        // The entries taken are those next to this leaf: the left sibling's last k go in front of
        // its own, the right sibling's first k behind them, so the order across both leaves holds.
        if (fromLeft) {
            SplitPlain(other, other.Size() - k, &rest, &rebuilt);
            Append(&rebuilt.m_entries, leaf->m_entries);
        } else {
            SplitPlain(other, k, &rebuilt, &rest);
            rebuilt.m_entries.insert(rebuilt.m_entries.begin(), leaf->m_entries.begin(), leaf->m_entries.end());
        }
        dba made = 0;
        bool moved = false;
        // The sibling may move when it shrinks, so its pointer is passed by address and written
        // back to the parent below.
        if (!DbtCreateNode(m_file, m_kind, self, rebuilt, &made) ||
            !DbtStoreNode(m_file, m_kind, &sibling, rest, &moved))
            return false;
        parent.SetChild(myIndex, made);
        parent.SetChild(siblingIndex, sibling);
        if (m_kind.m_numbered) {
            parent.m_counts[myIndex] = rebuilt.Total();
            parent.m_counts[siblingIndex] = rest.Total();
        } else {
            // The separator between the two leaves is the left one's last entry.
            const ClSetNode& left = fromLeft ? rest : rebuilt;
            // A separator is stored with the child to its right, so it sits at the right leaf's
            // index.
            parent.m_entries[fromLeft ? myIndex : siblingIndex] = left.m_entries.back();
        }
        // The parent's two counts are already exact, so the -1 starts at the grandparent; if there
        // is none, AddCounts does nothing.
        return DbtDeleteNode(m_file, self) && Store(level - 1, parent) &&
               (!m_kind.m_numbered || AddCounts(level - 2, -1));
    }
    DbtNoteMark(kDbtMarkLeafMerge);
    return Merge(level, &parent, {fromLeft, self, sibling, myIndex, siblingIndex},
                 fromLeft ? JoinPlain(other, *leaf) : JoinPlain(*leaf, other));
}

bool ClSetTreeEdit::Merge(int32_t level, ClSetNode* parent, const Siblings& pair, const ClSetNode& merged)
{
    dba made = 0;
    if (!DbtCreateNode(m_file, m_kind, pair.m_fromLeft ? pair.m_sibling : pair.m_self, merged, &made) ||
        !DbtDeleteNode(m_file, pair.m_self) || !DbtDeleteNode(m_file, pair.m_sibling))
        return false;
    // The merged node takes the left one's place; the right one's entry goes.
    const int32_t keptIndex = pair.m_fromLeft ? pair.m_siblingIndex : pair.m_myIndex;
    // The right node cannot be the first child, so goneIndex names an entry even in an ordered
    // parent: for positions 0 and 1, keptIndex is -1, meaning m_first, and goneIndex is 0.
    const int32_t goneIndex = pair.m_fromLeft ? pair.m_myIndex : pair.m_siblingIndex;
    parent->SetChild(keptIndex, made);
    if (m_kind.m_numbered)
        parent->m_counts[keptIndex] = merged.Total();
    // Ordered: the separator whose child is the right node goes with it.
    return DeleteInner(level - 1, parent, static_cast<uint32_t>(goneIndex));
}

bool ClSetTreeEdit::DeleteInner(int32_t level, ClSetNode* node, uint32_t entry)
{
    const uint32_t n = node->Size();
    EraseEntry(node, m_kind.m_numbered, entry);
    if (level == 0) {
        // n counts from before the removal. A numbered root with n == 2 is down to one child; an
        // ordered root with n == 1 has no separator left but still has m_first.
        const bool single = m_kind.m_numbered ? n <= 2 : n == 1;
        if (!single)
            return Store(0, *node);
        if (m_kind.m_numbered && node->m_children.empty())
            return DB_CORRUPT(kDbtErrPath);
        DbtNoteMark(kDbtMarkRootCollapse);
        // Merge has already put the merged node's pointer in this slot, so the root becomes the
        // current node.
        const dba child = m_kind.m_numbered ? node->m_children.front() : node->m_first;
        if (!DbtDeleteNode(m_file, m_path->m_levels[0].m_node))
            return false;
        SetRoot(child);
        return true;
    }
    if (n > m_kind.InnerMin())
        return Store(level, *node) && (!m_kind.m_numbered || AddCounts(level - 1, -1));
    return RebalanceInner(level, node);
}

bool ClSetTreeEdit::RebalanceInner(int32_t level, ClSetNode* node)
{
    ClSetNode parent;
    if (!Read(level - 1, &parent))
        return false;
    const int32_t c = DbtPositionOf(m_kind, m_path->m_levels[level - 1].m_index);
    const bool fromLeft = c == DbtChildPositions(m_kind, parent) - 1;
    const int32_t siblingIndex = DbtPathIndexOf(m_kind, fromLeft ? c - 1 : c + 1);
    const int32_t myIndex = DbtPathIndexOf(m_kind, c);
    dba sibling = parent.Child(siblingIndex);
    ClSetNode other;
    if (!DbtReadNode(m_file, m_kind, sibling, &other))
        return false;
    if (!other.m_inner)
        return DB_CORRUPT(kDbtErrPath);
    const dba self = m_path->m_levels[level].m_node;
    const int32_t m = BorrowCount(other.Size(), m_kind.InnerBorrowBase());
    // Both nodes as one sequence, the separator between them pulled down.
    const int32_t separatorIndex = fromLeft ? myIndex : siblingIndex;
    ClSetNode all;
    // An ordered join needs the parent's separator, since the right node's first child has no
    // entry of its own. Numbered nodes have no separators.
    if (m_kind.m_numbered)
        all = fromLeft ? JoinPlain(other, *node) : JoinPlain(*node, other);
    else
        all = fromLeft ? JoinOrdered(other, parent.m_entries[separatorIndex], *node)
                       : JoinOrdered(*node, parent.m_entries[separatorIndex], other);
    if (m >= 1) {
        DbtNoteMark(kDbtMarkInnerBorrow);
        // The rebuilt node gets m entries more; the sibling keeps the rest.
        const uint32_t leftSize = fromLeft ? other.Size() - m : node->Size() + m;
        ClSetNode left, right;
        DBT_ENTRY up;
        if (m_kind.m_numbered)
            SplitPlain(all, leftSize, &left, &right);
        else
            SplitOrdered(all, leftSize, &left, &up, &right);
        ClSetNode& rebuilt = fromLeft ? right : left;
        ClSetNode& rest = fromLeft ? left : right;
        dba made = 0;
        bool moved = false;
        if (!DbtCreateNode(m_file, m_kind, self, rebuilt, &made) ||
            !DbtStoreNode(m_file, m_kind, &sibling, rest, &moved) || !DbtDeleteNode(m_file, self))
            return false;
        parent.SetChild(myIndex, made);
        parent.SetChild(siblingIndex, sibling);
        if (m_kind.m_numbered) {
            parent.m_counts[myIndex] = rebuilt.Total();
            parent.m_counts[siblingIndex] = rest.Total();
        } else {
            // The old separator went down into the joined sequence, so the entry that moved up
            // takes its slot.
            parent.m_entries[separatorIndex] = up;
        }
        return Store(level - 1, parent) && (!m_kind.m_numbered || AddCounts(level - 2, -1));
    }
    DbtNoteMark(kDbtMarkInnerMerge);
    // The joined node already holds the separator, so Merge can drop the parent's copy without
    // losing it.
    return Merge(level, &parent, {fromLeft, self, sibling, myIndex, siblingIndex}, all);
}
