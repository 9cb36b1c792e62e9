/*
 * Changes a set tree through its own operations, then checks the stored result by reading it back
 * in two ways. ClTestLink keeps the link value, hands the path filled by a search or seek to the
 * insert or delete that follows, and takes over the new value they report. Entries steps along the
 * leaves with the tree's cursor functions, while TreeHolds has ClChecker read the nodes from the
 * root down. BuildTree bypasses inserts and writes leaves before inner nodes, because a parent
 * stores its children's pointers.
 */
#include "recdb/tests/settreekit.h"

#include <algorithm>

#include "recdb/dbopen.h"

namespace settest {

// Ascending n gives ascending page and slot, which BuildTree needs for leaves in order.
// Partner(999) is page 1, slot 1000, and Partner(1000) is page 2, slot 1.
DBT_ENTRY Partner(uint32_t n, uint8_t type)
{
    // Spread over pages and slots so both parts of the order matter.
    return DBT_ENTRY{DbaMake(1 + n / 1000, 1 + n % 1000), type};
}

bool ClTestLink::Insert(const DBT_ENTRY& entry, uint32_t after)
{
    const bool typed = m_kind.m_typed;
    if (m_value.m_dba == 0) {
        m_value = entry;
        return true;
    }
    // The second partner turns the link into a tree. Ordered sets sort the pair and drop a
    // duplicate here; numbered sets keep duplicates, and any nonzero after puts the new entry
    // behind the old one.
    if (!IsTree()) {
        DBT_ENTRY first = m_value, second = entry;
        if (!m_kind.m_numbered) {
            const int order = DbtCompareEntry(entry.m_dba, entry.m_type, m_value.m_dba, m_value.m_type, typed);
            if (order == 0)
                return true;
            if (order < 0)
                std::swap(first, second);
        } else if (after == 0) {
            std::swap(first, second);
        }
        dba root = 0;
        if (!DbtMakePair(kNodeFile, typed, first, second, &root))
            return false;
        m_value = DBT_ENTRY{root, 0};
        return true;
    }
    DBT_PATH path;
    dba newRoot = 0;
    if (m_kind.m_numbered) {
        DBT_ENTRY at;
        bool found = false;
        if (after == 0) {
            if (!DbtNumFirst(kNodeFile, typed, m_value.m_dba, &path, &at))
                return false;
            // The entry goes in behind the path's index, so -1 in the first leaf makes it the new
            // position 1.
            path.Deepest().m_index = -1;
        } else if (!DbtNumSeek(kNodeFile, typed, m_value.m_dba, after, &path, &at, &found) || !found) {
            return false;
        }
        if (!DbtNumInsert(kNodeFile, typed, m_value.m_dba, &path, entry, &newRoot))
            return false;
    } else {
        bool found = false;
        uint8_t type = 0;
        if (!DbtSearch(kNodeFile, typed, m_value.m_dba, entry, &path, &found, &type))
            return false;
        if (found)
            return true;
        if (!DbtInsert(kNodeFile, typed, m_value.m_dba, &path, entry, &newRoot))
            return false;
    }
    // Nonzero means the tree has a new root; without storing it the link would still point at the
    // old one.
    if (newRoot != 0)
        m_value = DBT_ENTRY{newRoot, 0};
    return true;
}

bool ClTestLink::Remove(const DBT_ENTRY& entry, uint32_t position)
{
    const bool typed = m_kind.m_typed;
    // With one partner or none there is nothing to search: the value is cleared without looking at
    // entry or position.
    if (!IsTree()) {
        m_value = DBT_ENTRY{};
        return true;
    }
    DBT_PATH path;
    bool found = false;
    if (m_kind.m_numbered) {
        DBT_ENTRY at;
        if (!DbtNumSeek(kNodeFile, typed, m_value.m_dba, position, &path, &at, &found) || !found)
            return false;
    } else {
        uint8_t type = 0;
        if (!DbtSearch(kNodeFile, typed, m_value.m_dba, entry, &path, &found, &type) || !found)
            return false;
    }
    bool changed = false;
    DBT_ENTRY value;
    const bool removed = m_kind.m_numbered ? DbtNumDelete(kNodeFile, typed, &path, &changed, &value)
                                           : DbtDelete(kNodeFile, typed, &path, &changed, &value);
    // The new link value is a whole entry and not just a node pointer, and it is taken over only
    // when the delete reports a change.
    if (removed && changed)
        m_value = value;
    return removed;
}

std::vector<DBT_ENTRY> ClTestLink::Entries()
{
    if (m_value.m_dba == 0)
        return {};
    if (!IsTree())
        return {m_value};
    const bool typed = m_kind.m_typed;
    const bool numbered = m_kind.m_numbered;
    std::vector<DBT_ENTRY> out;
    DBT_PATH path;
    DBT_ENTRY entry;
    if (!(numbered ? DbtNumFirst : DbtFirst)(kNodeFile, typed, m_value.m_dba, &path, &entry))
        return {};
    // moved turns false when there is no further entry, so the entry fetched before the loop is
    // pushed first and the last one is not pushed twice.
    for (bool moved = true; moved;) {
        out.push_back(entry);
        if (!(numbered ? DbtNumNext : DbtNext)(kNodeFile, typed, &path, &entry, &moved))
            return {};
    }
    EXPECT_EQ(path.m_depth, 0);
    std::vector<DBT_ENTRY> backward;
    if (!(numbered ? DbtNumLast : DbtLast)(kNodeFile, typed, m_value.m_dba, &path, &entry))
        return {};
    EXPECT_TRUE(DbtAtLast(path));
    for (bool moved = true; moved;) {
        backward.push_back(entry);
        if (!(numbered ? DbtNumPrev : DbtPrev)(kNodeFile, typed, &path, &entry, &moved))
            return {};
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_TRUE(backward == out);
    return out;
}

namespace {

// Gathers the leaf entries from left to right while checking each node. Once m_fault is set,
// further Walk calls return at once and leave entries and totals incomplete, so it must be looked
// at before them.
struct ClChecker {
    ClSetTreeKind m_kind;
    std::vector<DBT_ENTRY> m_entries;
    int32_t m_leafDepth = -1;
    std::string m_fault;
    // One node per depth, read into again for each node at that depth.
    ClSetNode m_levels[kDbtPathLevels];

    // Walks a subtree; *total receives its partners.
    void Walk(dba pointer, int32_t depth, bool root, uint32_t* total)
    {
        if (!m_fault.empty())
            return;
        if (depth > 4 || !DbtReadNode(kNodeFile, m_kind, pointer, &m_levels[depth])) {
            m_fault = "unreadable node or too deep";
            return;
        }
        // This reference survives the recursion because children are read into deeper slots of
        // m_levels.
        const ClSetNode& node = m_levels[depth];
        const uint32_t n = node.Size();
        if (!node.m_inner) {
            if (m_leafDepth < 0)
                m_leafDepth = depth;
            if (depth != m_leafDepth)
                m_fault = "leaves at different depths";
            // A root leaf needs two entries because a lone partner sits in the link value itself,
            // without a node.
            if (n > m_kind.LeafCapacity() || n < (root ? 2 : m_kind.LeafKeep()))
                m_fault = "leaf fill " + std::to_string(n);
            m_entries.insert(m_entries.end(), node.m_entries.begin(), node.m_entries.end());
            *total = n;
            return;
        }
        // Size counts separators in an ordered node and children in a numbered one, so an ordered
        // root with 1 separator and a numbered root with 2 children both have two subtrees.
        const uint32_t least = root ? (m_kind.m_numbered ? 2 : 1) : m_kind.InnerMin() - (m_kind.m_numbered ? 1 : 0);
        if (n > m_kind.InnerCapacity() || n < least)
            m_fault = "inner fill " + std::to_string(n);
        *total = 0;
        if (!m_kind.m_numbered) {
            // Index at which the current subtree's entries start: after its walk,
            // m_entries[before] is its first entry and m_entries.back() its last. An unchanged
            // size means an empty subtree, which is a fault and must be tested before either entry
            // is read.
            size_t before = m_entries.size();
            uint32_t below = 0;
            Walk(node.m_first, depth + 1, false, &below);
            *total += below;
            for (uint32_t i = 0; i < n && m_fault.empty(); ++i) {
                const DBT_ENTRY& separator = node.m_entries[i];
                // The subtree before the separator ends at or below it, the one after starts above it.
                if (m_entries.size() == before || Compare(m_entries.back(), separator) > 0)
                    m_fault = "separator below its left subtree";
                before = m_entries.size();
                Walk(node.m_children[i], depth + 1, false, &below);
                *total += below;
                if (m_entries.size() == before || Compare(m_entries[before], separator) <= 0)
                    m_fault = "separator not below its right subtree";
            }
            return;
        }
        // Numbered nodes have no separators to compare; instead each stored count must equal the
        // number of entries the walk found under that child.
        for (uint32_t i = 0; i < n && m_fault.empty(); ++i) {
            uint32_t below = 0;
            Walk(node.m_children[i], depth + 1, false, &below);
            if (below != node.m_counts[i])
                m_fault = "count " + std::to_string(node.m_counts[i]) + " for " + std::to_string(below);
            *total += below;
        }
    }
    int Compare(const DBT_ENTRY& a, const DBT_ENTRY& b) const
    {
        return DbtCompareEntry(a.m_dba, a.m_type, b.m_dba, b.m_type, m_kind.m_typed);
    }
};

}  // namespace

::testing::AssertionResult TreeHolds(const ClTestLink& link, const std::vector<DBT_ENTRY>& expected)
{
    if (!link.IsTree()) {
        const std::vector<DBT_ENTRY> held =
            link.m_value.m_dba == 0 ? std::vector<DBT_ENTRY>{} : std::vector<DBT_ENTRY>{link.m_value};
        return held == expected ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "link value holds " << held.size();
    }
    ClChecker checker{link.m_kind};
    checker.m_entries.reserve(expected.size());
    uint32_t total = 0;
    checker.Walk(link.m_value.m_dba, 0, true, &total);
    if (!checker.m_fault.empty())
        return ::testing::AssertionFailure() << checker.m_fault;
    if (!link.m_kind.m_numbered) {
        for (size_t i = 1; i < checker.m_entries.size(); ++i) {
            // Equal neighbours fail as well, so a duplicate that straddles two leaves is caught.
            if (checker.Compare(checker.m_entries[i - 1], checker.m_entries[i]) >= 0)
                return ::testing::AssertionFailure() << "entries out of order at " << i;
        }
    } else {
        uint32_t count = 0;
        if (!DbtNumCount(kNodeFile, link.m_kind.m_typed, link.m_value.m_dba, &count) || count != total)
            return ::testing::AssertionFailure() << "count " << count << " for " << total;
    }
    if (checker.m_entries != expected)
        return ::testing::AssertionFailure() << "holds " << checker.m_entries.size() << " entries, expected "
                                             << expected.size();
    return ::testing::AssertionSuccess();
}

namespace {

dba MakeNode(const ClSetTreeKind& kind, const ClSetNode& node)
{
    dba pointer = 0;
    EXPECT_TRUE(DbtCreateNode(kNodeFile, kind, 0, node, &pointer)) << _db_error;
    return pointer;
}

// An inner node over the given children (each with its last entry and total).
dba MakeInner(const ClSetTreeKind& kind, const std::vector<dba>& children, const std::vector<DBT_ENTRY>& lasts,
              const std::vector<uint32_t>& totals)
{
    ClSetNode node;
    node.m_inner = true;
    if (kind.m_numbered) {
        node.m_children = children;
        node.m_counts = totals;
    } else {
        // An ordered node has one separator fewer than children: A, B, C with last entries 10, 20,
        // 30 give m_first A, m_children B and C, and separators 10 and 20.
        node.m_first = children[0];
        node.m_children.assign(children.begin() + 1, children.end());
        node.m_entries.assign(lasts.begin(), lasts.end() - 1);
    }
    return MakeNode(kind, node);
}

}  // namespace

// perLeaf must be at least 1, since each leaf's last entry is read, and with two inner nodes
// firstShare must lie between 1 and leaves - 1. Node fill is the caller's choice.
dba BuildTree(const ClSetTreeKind& kind, uint32_t innerNodes, uint32_t firstShare, uint32_t leaves, uint32_t perLeaf)
{
    std::vector<dba> leafPointers;
    std::vector<DBT_ENTRY> lasts;
    uint32_t next = 1;
    for (uint32_t l = 0; l < leaves; ++l) {
        ClSetNode leaf;
        for (uint32_t i = 0; i < perLeaf; ++i)
            leaf.m_entries.push_back(Partner(next++));
        lasts.push_back(leaf.m_entries.back());
        leafPointers.push_back(MakeNode(kind, leaf));
    }
    const std::vector<uint32_t> leafTotals(leaves, perLeaf);
    if (innerNodes <= 1)
        return MakeInner(kind, leafPointers, lasts, leafTotals);
    std::vector<dba> inner;
    std::vector<DBT_ENTRY> innerLasts;
    std::vector<uint32_t> innerTotals;
    // With 5 leaves of 10 and firstShare 2, the ranges are 0 to 2 and 2 to 5. The totals are 20
    // and 30 and the last entries Partner(20) and Partner(50), of which an ordered root stores
    // only the first.
    for (const auto& [from, to] : {std::pair<uint32_t, uint32_t>{0, firstShare}, {firstShare, leaves}}) {
        inner.push_back(MakeInner(kind, {leafPointers.begin() + from, leafPointers.begin() + to},
                                  {lasts.begin() + from, lasts.begin() + to},
                                  std::vector<uint32_t>(to - from, perLeaf)));
        innerLasts.push_back(lasts[to - 1]);
        innerTotals.push_back((to - from) * perLeaf);
    }
    return MakeInner(kind, inner, innerLasts, innerTotals);
}

}  // namespace settest
