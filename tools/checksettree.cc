// The set tree walk. Bounds of a sound tree: a root leaf holds at least 2
// partners (one is kept in the link value itself), an ordered inner root
// at least 1 entry and a numbered one at least 2 (fewer collapse); every
// other node holds at least what a split leaves in it, since deletions
// borrow or merge below that; no node holds more than its capacity.
#include "recdb/dbopen.h"
#include "recdb/settree.h"
#include "recdb/settreepath.h"
#include "tools/checkstate.h"

namespace {

// State of one walk over one tree. Node recurses and hands leaves to Leaf, which appends their
// partners to m_entries; children are visited left to right, so that is stored order. The returned
// partner counts serve the check of numbered entries.
struct Walk {
    ClCheckState& m_state;
    uint16_t m_file;
    ClSetTreeKind m_kind;
    std::string m_by;
    std::vector<DBT_ENTRY>* m_entries;
    // -1 until the first leaf is met; that leaf's depth then binds the later ones.
    int m_leafDepth = -1;

    void Report(dba node, const std::string& what) { m_state.ReportAt(m_file, DbtNodeAddress(node), what); }

    // Entries of an ordered subtree lie above *low (when given) and at or
    // below *high (when given).
    bool InBounds(const DBT_ENTRY& e, const DBT_ENTRY* low, const DBT_ENTRY* high) const
    {
        // Low is exclusive and high inclusive, so an entry equal to a separator belongs to the
        // child on its left.
        const bool typed = m_kind.m_typed;
        return (low == nullptr || DbtCompareEntry(e.m_dba, e.m_type, low->m_dba, low->m_type, typed) > 0) &&
               (high == nullptr || DbtCompareEntry(e.m_dba, e.m_type, high->m_dba, high->m_type, typed) <= 0);
    }

    void CheckFill(dba pointer, const ClSetNode& node, bool root)
    {
        const uint32_t size = node.Size();
        const uint32_t capacity = node.m_inner ? m_kind.InnerCapacity() : m_kind.LeafCapacity();
        // An ordered inner node with n entries has n + 1 children, so a root with 1 entry still
        // forks; a numbered entry stands for one child, so a numbered root needs 2.
        uint32_t least = 0;
        if (!node.m_inner)
            least = root ? 2 : m_kind.LeafKeep();
        else if (m_kind.m_numbered)
            least = root ? 2 : m_kind.InnerBorrowBase();
        else
            least = root ? 1 : m_kind.InnerMin();
        const std::string what = std::string(root ? "root " : "") + (node.m_inner ? "inner node" : "leaf") +
                                 " of a set tree holds " + std::to_string(size) + " entries";
        if (size > capacity)
            Report(pointer, what + ", above its capacity " + std::to_string(capacity));
        else if (size < least)
            Report(pointer, what + ", below its least fill " + std::to_string(least));
    }

    // Walks the subtree at pointer; returns the partners below it.
    uint32_t Node(dba pointer, int depth, const DBT_ENTRY* low, const DBT_ENTRY* high)
    {
        // A subtree given up on returns 0 partners, so numbered ancestors that count its partners
        // report a mismatch as well.
        if (!DbtIsNodePointer(pointer)) {
            m_state.ReportAt(m_file, DbtNodeAddress(pointer), "set tree child pointer without the node bit");
            return 0;
        }
        // Depth counts from 0 at the root, so kDbtPathLevels levels pass and the next one stops
        // the recursion.
        if (depth >= kDbtPathLevels) {
            Report(pointer, "set tree deeper than " + std::to_string(kDbtPathLevels) + " levels");
            return 0;
        }
        // Claimed before it is read: a node already reached is refused here, which ends a pointer
        // loop and keeps its partners from being appended twice. Claim has reported the reason
        // itself.
        if (!m_state.Claim(m_file, DbtNodeAddress(pointer), "a set tree of " + m_by))
            return 0;
        ClSetNode node;
        if (!DbtReadNode(m_file, m_kind, pointer, &node)) {
            Report(pointer, "set tree node does not decode (error " + std::to_string(_db_error) + ")");
            return 0;
        }
        CheckFill(pointer, node, depth == 0);
        if (!node.m_inner)
            return Leaf(pointer, node, depth, low, high);
        if (m_kind.m_numbered) {
            uint32_t total = 0;
            for (size_t i = 0; i < node.m_children.size(); ++i) {
                const uint32_t below = Node(node.m_children[i], depth + 1, nullptr, nullptr);
                if (below != node.m_counts[i])
                    Report(pointer, "numbered set tree entry " + std::to_string(i) + " counts " +
                                        std::to_string(node.m_counts[i]) + " partners, its subtree holds " +
                                        std::to_string(below));
                total += below;
            }
            return total;
        }
        uint32_t total = 0;
        // Starts at -1 for the child left of the first separator. With separators 10 and 20 inside
        // the range (5, 30], the children get (5, 10], (10, 20] and (20, 30]. The size is cast to
        // signed because -1 compared with an unsigned size would become huge and the loop would
        // not run.
        for (int32_t i = -1; i < static_cast<int32_t>(node.m_entries.size()); ++i) {
            const DBT_ENTRY* before = i < 0 ? low : &node.m_entries[i];
            const DBT_ENTRY* after = i + 1 < static_cast<int32_t>(node.m_entries.size()) ? &node.m_entries[i + 1] : high;
            if (i >= 0 && !InBounds(node.m_entries[i], low, high))
                Report(pointer, "set tree separator " + std::to_string(i) + " lies outside its parent's range");
            total += Node(node.Child(i), depth + 1, before, after);
        }
        return total;
    }

    uint32_t Leaf(dba pointer, const ClSetNode& node, int depth, const DBT_ENTRY* low, const DBT_ENTRY* high)
    {
        if (m_leafDepth < 0)
            m_leafDepth = depth;
        else if (m_leafDepth != depth)
            Report(pointer, "set tree leaf at depth " + std::to_string(depth) + ", another at depth " +
                                std::to_string(m_leafDepth));
        for (size_t i = 0; i < node.m_entries.size(); ++i) {
            const DBT_ENTRY& e = node.m_entries[i];
            if (!m_kind.m_numbered) {
                if (!InBounds(e, low, high))
                    Report(pointer, "set tree entry " + std::to_string(i) + " lies outside its separators");
                // The previous entry serves as the exclusive low bound, so a repeated entry is
                // reported too.
                if (i > 0 && !InBounds(e, &node.m_entries[i - 1], nullptr))
                    Report(pointer, "set tree entries " + std::to_string(i - 1) + " and " + std::to_string(i) +
                                        " are out of order");
            }
            // Appended even when reported above, so the returned count matches what was added.
            m_entries->push_back(e);
        }
        return static_cast<uint32_t>(node.m_entries.size());
    }
};

}  // namespace

// Starts at depth 0 with both bounds open. Partners go after what *entries already holds; problems
// go to state, and the root's partner count is dropped.
void ClWalkSetTree(ClCheckState& state, uint16_t file, const ClSetTreeKind& kind, dba root, const std::string& by,
                   std::vector<DBT_ENTRY>* entries)
{
    Walk walk{state, file, kind, by, entries};
    walk.Node(root, 0, nullptr, nullptr);
}
