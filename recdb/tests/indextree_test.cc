// The index B-tree in a real data file: find modes at the ends and in the
// middle, stepping past either end, the entry at a position refused past
// the leaf or in an empty tree, a node that grows to exactly 4089
// bytes staying whole and splitting at one byte more, separators that stay
// the highest keys under ascending, descending and random inserts, two
// neighbours redistributed or merged by their sizes, a node that loses its
// last entry lowering its separator, an entry inserted inside a leaf
// among its stored bytes, a three-level tree deleted to root 0
// losing its levels on the way, a damaged root refused; and randomised runs
// against an ordered model (ascending, descending and variable-length
// components) with the tree checker after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dictionaryfield.h"
#include "recdb/indexnodeio.h"
#include "recdb/tests/indexkit.h"
#include "recdb/tests/testseed.h"

namespace {

using indextest::Component;
using indextest::KeyImage;
using indextest::TreeDriver;

class IndexTree : public indextest::IndexBase {};

// Key: a u32 then variable padding bytes, so entry sizes can be chosen.
IDX_KEY_DESC PaddedDesc()
{
    return {{Component(kDbTypeU32, 4), Component(kDbTypeBytes, 250, kDbPartVariable)}};
}
// An entry of the padded key costing exactly `cost` node bytes (entry + table byte).
IdxEntry Padded(uint32_t key, uint32_t cost = 60, dba address = 0)
{
    return KeyImage(address ? address : key + 1).U32(key).VarBytes(std::string(cost - 10, 'p'));
}
uint32_t KeyOf(const IdxEntry& entry) { return LeLoad32(entry.data() + 4); }

std::vector<uint32_t> Keys(const std::vector<IdxEntry>& entries)
{
    std::vector<uint32_t> keys;
    for (const IdxEntry& e : entries)
        keys.push_back(KeyOf(e));
    return keys;
}

// Entries with keys from first on, together taking a node of `length` bytes.
std::vector<IdxEntry> FillNode(uint32_t first, uint32_t length)
{
    std::vector<IdxEntry> entries;
    uint32_t remaining = length - kIdxNodeHeader;
    while (remaining > 0) {
        uint32_t cost = std::min<uint32_t>(210, remaining);
        if (remaining - cost > 0 && remaining - cost < 10)
            cost = remaining - 10;
        entries.push_back(Padded(first++, cost));
        remaining -= cost;
    }
    return entries;
}

TEST_F(IndexTree, EmptyTreeAnswers408)
{
    TreeDriver t(PaddedDesc());
    IdxEntry found;
    EXPECT_EQ(t.Find(Padded(1), 8, &found), 408);
    EXPECT_TRUE(t.Walk(false).empty());
    EXPECT_EQ(t.Delete(Padded(1)), 408);
}

TEST_F(IndexTree, FindModesInTheMiddleAndAtTheEnds)
{
    TreeDriver t(PaddedDesc());
    for (uint32_t k = 10; k <= 1000; k += 10)
        ASSERT_EQ(t.Insert(Padded(k)), 0) << k;
    ASSERT_TRUE(t.Sound());
    ASSERT_GE(t.Height(), 1);
    struct Case {
        uint32_t key;
        uint16_t mode;
        uint16_t code;
        uint32_t found;
        bool exact;
    };
    const Case cases[] = {
        {1000, 9, 407, 0, false}, {1000, 8, 0, 1000, true}, {5, 5, 407, 0, false},  {2000, 5, 0, 1000, false},
        {500, 5, 0, 490, false},  {505, 5, 0, 500, false},  {500, 6, 0, 500, true}, {505, 6, 0, 500, false},
        {5, 6, 407, 0, false},    {500, 7, 0, 500, true},   {505, 7, 407, 0, false}, {505, 8, 0, 510, false},
        {500, 9, 0, 510, false},  {5, 9, 0, 10, false},     {1001, 8, 407, 0, false}, {500, 4, 405, 0, false},
    };
    for (const Case& c : cases) {
        IdxEntry found;
        bool exact = false;
        EXPECT_EQ(t.Find(Padded(c.key), c.mode, &found, &exact), c.code) << c.key << " mode " << c.mode;
        if (c.code == 0) {
            EXPECT_EQ(KeyOf(found), c.found) << c.key << " mode " << c.mode;
            EXPECT_EQ(exact, c.exact) << c.key << " mode " << c.mode;
        }
    }
}

TEST_F(IndexTree, StepsPastEitherEndStayOnTheEdge)
{
    TreeDriver t(PaddedDesc());
    for (uint32_t k = 1; k <= 300; ++k)
        ASSERT_EQ(t.Insert(Padded(k)), 0);
    ASSERT_GE(t.Height(), 1);
    IDX_PATH path;
    ASSERT_EQ(IdxSetRoot(t.m_tree, t.m_root, &path), 0);
    ASSERT_EQ(IdxStep(t.m_tree, &path, kIdxStepLast), 0);
    EXPECT_EQ(IdxStep(t.m_tree, &path, kIdxStepNext), 407);
    IdxEntry entry;
    ASSERT_EQ(IdxCurrentEntry(t.m_tree, path, &entry), 0);
    EXPECT_EQ(KeyOf(entry), 300u);
    ASSERT_EQ(IdxStep(t.m_tree, &path, kIdxStepFirst), 0);
    EXPECT_EQ(IdxStep(t.m_tree, &path, kIdxStepPrevious), 407);
    ASSERT_EQ(IdxCurrentEntry(t.m_tree, path, &entry), 0);
    EXPECT_EQ(KeyOf(entry), 1u);
    EXPECT_EQ(IdxStep(t.m_tree, &path, 5), 405);
    // Both directions walk every entry across the leaf boundaries.
    std::vector<uint32_t> forward = Keys(t.Walk(false)), backward = Keys(t.Walk(true));
    ASSERT_EQ(forward.size(), 300u);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
}

// The entry at a position, whole or only its dba: refused alike for an
// empty tree and for a position past the leaf's entries.
TEST_F(IndexTree, TheCurrentEntryIsRefusedPastTheLeafOrInAnEmptyTree)
{
    TreeDriver t(PaddedDesc());
    for (uint32_t k = 1; k <= 3; ++k)
        ASSERT_EQ(t.Insert(Padded(k, 60, 100 + k)), 0);
    IDX_PATH leaf;
    ASSERT_EQ(IdxSetRoot(t.m_tree, t.m_root, &leaf), 0);
    ASSERT_EQ(IdxStep(t.m_tree, &leaf, kIdxStepLast), 0);
    IDX_PATH past = leaf;
    ++past.m_position[0];
    struct Case {
        const char* m_name;
        IDX_PATH m_path;
        uint16_t m_code;
    } const cases[] = {{"the last entry", leaf, 0}, {"past the leaf", past, 404}, {"an empty tree", IDX_PATH{}, 408}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        IdxEntry entry;
        dba address = 1;
        EXPECT_EQ(IdxCurrentEntry(t.m_tree, c.m_path, &entry), c.m_code);
        EXPECT_EQ(IdxCurrentEntryDba(t.m_tree, c.m_path, &address), c.m_code);
        if (c.m_code == 0) {
            EXPECT_EQ(KeyOf(entry), 3u);
            EXPECT_EQ(address, 103u);
        }
    }
}

TEST_F(IndexTree, ANodeOf4089BytesStaysWholeAndOneByteMoreSplits)
{
    for (uint32_t extra : {0u, 1u}) {
        TreeDriver t(PaddedDesc());
        std::vector<IdxEntry> entries = FillNode(1, 4089);
        entries.back() = Padded(KeyOf(entries.back()), static_cast<uint32_t>(entries.back().size()) + 1 + extra);
        IdxTestResetMarks();
        for (const IdxEntry& e : entries)
            ASSERT_EQ(t.Insert(e), 0);
        ASSERT_TRUE(t.Sound());
        EXPECT_EQ(t.Height(), extra == 0 ? 0 : 1) << extra;
        EXPECT_EQ(IdxTestMark(kIdxMarkSplit), extra) << extra;
    }
}

TEST_F(IndexTree, SeparatorsStayTheHighestKeysUnderOrderedInserts)
{
    for (bool descending : {false, true}) {
        TreeDriver t(PaddedDesc());
        for (uint32_t i = 0; i < 700; ++i) {
            const uint32_t key = descending ? 5000 - i : i;
            ASSERT_EQ(t.Insert(Padded(key, 40 + i % 200)), 0) << key;
            ASSERT_TRUE(t.Sound()) << "after inserting " << key;
        }
        EXPECT_GE(t.Height(), 2);
        EXPECT_EQ(t.Insert(Padded(descending ? 5000 : 0, 40)), 411);
    }
}

// A root over two leaves holding the given entries.
void BuildTwoLeaves(TreeDriver* t, std::vector<IdxEntry> leftEntries, std::vector<IdxEntry> rightEntries)
{
    IDX_NODE left, rightNode, root;
    left.m_entries = std::move(leftEntries);
    rightNode.m_entries = std::move(rightEntries);
    dba leftAddress = 0, rightAddress = 0;
    ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, left, &leftAddress), 0);
    ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, rightNode, &rightAddress), 0);
    root.m_level = 1;
    for (auto [address, node] : {std::pair{leftAddress, &left}, std::pair{rightAddress, &rightNode}}) {
        IdxEntry separator = node->m_entries.back();
        IdxSetEntryDba(separator.data(), address);
        root.m_entries.push_back(separator);
    }
    ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, root, &t->m_root), 0);
    ASSERT_TRUE(t->Sound());
}

// A leaf that grows on a page without room moves to a new record; its
// parent's entry follows it, and the parent's own separator stays, also
// when the leaf is the parent's last; a new highest key there becomes the
// leaf's separator.
TEST_F(IndexTree, ALeafOnAFullPageMovesAndItsParentFollows)
{
    for (uint32_t key : {15u, 55u, 65u}) {
        TreeDriver t(PaddedDesc());
        BuildTwoLeaves(&t, {Padded(10), Padded(20), Padded(30)}, {Padded(40), Padded(50), Padded(60)});
        std::vector<IdxEntry> before;
        ASSERT_TRUE(t.Sound(&before));
        // Fill the page the leaves share with small records.
        const dba root = t.m_root;
        uint8_t* bytes = nullptr;
        for (dba filler = root; DbaPage(filler) == DbaPage(root);) {
            ASSERT_TRUE(DbpCreateRecord(indextest::kIndexFile, 0, 40, &filler, &bytes));
            ASSERT_TRUE(DbpReleaseRecord(bytes));
        }
        IdxTestResetMarks();
        ASSERT_EQ(t.Insert(Padded(key)), 0);
        EXPECT_EQ(IdxTestMark(kIdxMarkMoved), 1u) << key;
        EXPECT_EQ(IdxTestMark(kIdxMarkSplit), 0u) << key;
        std::vector<IdxEntry> after;
        ASSERT_TRUE(t.Sound(&after));
        EXPECT_EQ(t.m_root, root);
        EXPECT_EQ(Keys(after).size(), Keys(before).size() + 1);
        IdxEntry found;
        bool exact = false;
        ASSERT_EQ(t.Find(Padded(key), 7, &found, &exact), 0);
        EXPECT_TRUE(exact);
    }
}

// Costs 10, 11, 12, 10, ... of n entries.
std::vector<uint32_t> Costs(uint32_t n)
{
    std::vector<uint32_t> costs;
    for (uint32_t i = 0; i < n; ++i)
        costs.push_back(10 + i % 3);
    return costs;
}

// An entry that lands inside a leaf is put in among the leaf's stored
// bytes: the leaf then holds exactly what encoding it whole with the entry
// gives, at the start, in the middle, before the last entry and after it
// (a new highest key), among entries of one size (the new one the same or
// not) and of mixed sizes.
TEST_F(IndexTree, AnEntryInsertedInsideALeafLeavesTheBytesOfTheWholeLeaf)
{
    struct Case {
        std::vector<uint32_t> costs;  // of the entries with keys 10, 20, 30, ...
        uint32_t key;
        uint32_t cost;
    };
    const Case cases[] = {
        {{60, 60, 60, 60}, 5, 60},  {{60, 60, 60, 60}, 25, 60}, {{60, 60, 60, 60}, 35, 60},
        {{60, 60, 60, 60}, 5, 90},  {{60, 60, 60, 60}, 25, 11}, {{60, 60, 60, 60}, 35, 200},
        {{30, 120, 45, 70}, 5, 60}, {{30, 120, 45, 70}, 25, 33}, {{30, 120, 45, 70}, 35, 150},
        {{60, 60, 60, 60}, 45, 60}, {{60, 60, 60, 60}, 45, 200}, {{30, 120, 45, 70}, 45, 33},
        // More entries than the new one has bytes: the table's moves overlap.
        {Costs(100), 15, 10}, {Costs(100), 995, 12}, {Costs(100), 1005, 11},
    };
    for (const Case& c : cases) {
        TreeDriver t(PaddedDesc());
        IDX_NODE leaf;
        for (uint32_t i = 0; i < c.costs.size(); ++i)
            leaf.m_entries.push_back(Padded(10 * (i + 1), c.costs[i]));
        ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, leaf, &t.m_root), 0);
        IdxTestResetMarks();
        ASSERT_EQ(t.Insert(Padded(c.key, c.cost)), 0) << c.key;
        EXPECT_EQ(IdxTestMark(kIdxMarkMoved), 0u) << c.key;
        const auto at = std::find_if(leaf.m_entries.begin(), leaf.m_entries.end(),
                                     [&](const IdxEntry& e) { return KeyOf(e) > c.key; });
        leaf.m_entries.insert(at, Padded(c.key, c.cost));
        uint8_t* bytes = nullptr;
        uint16_t length = 0;
        ASSERT_TRUE(DbpFixRecord(indextest::kIndexFile, t.m_root, &bytes, &length));
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), leaf.Encode()) << c.key << " " << c.cost;
        ASSERT_TRUE(DbpReleaseRecord(bytes));
        EXPECT_TRUE(t.Sound());
    }
}

TEST_F(IndexTree, NeighboursAreRedistributedOrMergedByTheirSizes)
{
    struct Case {
        uint32_t right;
        int height;
        IdxMark mark;
    };
    for (const Case& c : {Case{2800, 1, kIdxMarkRedistribute}, Case{2700, 0, kIdxMarkMerge}}) {
        TreeDriver t(PaddedDesc());
        // The left leaf has 1362 bytes once its first entry (key 0) is gone.
        std::vector<IdxEntry> left = FillNode(1, 1362);
        left.insert(left.begin(), Padded(0));
        BuildTwoLeaves(&t, left, FillNode(1000, c.right));
        std::vector<IdxEntry> before;
        ASSERT_TRUE(t.Sound(&before));
        IdxTestResetMarks();
        ASSERT_EQ(t.Delete(Padded(0)), 0);
        EXPECT_EQ(IdxTestMark(c.mark), 1u) << c.right;
        std::vector<IdxEntry> after;
        ASSERT_TRUE(t.Sound(&after));
        before.erase(before.begin());
        EXPECT_EQ(Keys(after), Keys(before));
        EXPECT_EQ(t.Height(), c.height) << c.right;
    }
}

TEST_F(IndexTree, ANodeLosingItsLastEntryLowersItsSeparator)
{
    TreeDriver t(PaddedDesc());
    for (uint32_t k = 1; k <= 200; ++k)
        ASSERT_EQ(t.Insert(Padded(k * 2, 200)), 0);
    ASSERT_EQ(t.Height(), 1);
    // The highest key of the first leaf, which is also its separator.
    IDX_PATH path;
    ASSERT_EQ(IdxSetRoot(t.m_tree, t.m_root, &path), 0);
    ASSERT_EQ(IdxStep(t.m_tree, &path, kIdxStepFirst), 0);
    IDX_NODE leaf;
    ASSERT_EQ(IdxReadNode(indextest::kIndexFile, path.m_node[0], 0, &leaf), 0);
    const uint32_t highest = KeyOf(leaf.m_entries.back());
    ASSERT_EQ(t.Delete(Padded(highest, 200)), 0);
    ASSERT_TRUE(t.Sound());
    IdxEntry found;
    EXPECT_EQ(t.Find(Padded(highest, 200), 7, &found), 407);
    ASSERT_EQ(t.Find(Padded(highest, 200), 8, &found), 0);
    EXPECT_EQ(KeyOf(found), highest + 2);
    // The key goes back between its neighbours.
    ASSERT_EQ(t.Insert(Padded(highest - 1, 200)), 0);
    ASSERT_TRUE(t.Sound());
    ASSERT_EQ(t.Find(Padded(highest - 1, 200), 5, &found), 0);
    EXPECT_EQ(KeyOf(found), highest - 2);
}

// A leaf that loses its highest key is joined with its right neighbour
// whatever its size. When the two are shared anew at the boundary they
// already had, no entry moves, yet the parent's separator for the left leaf
// must still drop to its new highest key: a separator left at the deleted
// key would send later searches and inserts of keys between the two into
// the wrong leaf.
TEST_F(IndexTree, ALeafLosingItsHighestKeyIsJoinedWithItsRightNeighbour)
{
    struct Case {
        uint32_t right;  // the right leaf's length
        IdxMark mark;
        int height;
    };
    const Case cases[] = {
        {2050, kIdxMarkBoundaryKept, 1},
        {2900, kIdxMarkRedistribute, 1},
        {1500, kIdxMarkMerge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        TreeDriver t(PaddedDesc());
        // The left leaf has 2100 bytes, keys 1-10, once key 500 is gone.
        std::vector<IdxEntry> left = FillNode(1, 2100);
        left.push_back(Padded(500));
        BuildTwoLeaves(&t, left, FillNode(1000, c.right));
        std::vector<IdxEntry> before;
        ASSERT_TRUE(t.Sound(&before));
        IdxTestResetMarks();
        ASSERT_EQ(t.Delete(Padded(500)), 0);
        EXPECT_EQ(IdxTestMark(c.mark), 1u);
        EXPECT_EQ(t.Height(), c.height);
        std::vector<IdxEntry> after;
        ASSERT_TRUE(t.Sound(&after));
        std::vector<uint32_t> expected = Keys(before);
        expected.erase(std::find(expected.begin(), expected.end(), 500u));
        EXPECT_EQ(Keys(after), expected);
        IdxEntry found;
        EXPECT_EQ(t.Find(Padded(500), 7, &found), 407);
        ASSERT_EQ(t.Find(Padded(500), 8, &found), 0);
        EXPECT_EQ(KeyOf(found), 1000u);
        ASSERT_EQ(t.Find(Padded(500), 5, &found), 0);
        EXPECT_EQ(KeyOf(found), 10u);
        // Keys between the two leaves go back in their place.
        for (uint32_t key : {500u, 11u, 999u})
            ASSERT_EQ(t.Insert(Padded(key)), 0) << key;
        std::vector<IdxEntry> refilled;
        ASSERT_TRUE(t.Sound(&refilled));
        expected.insert(expected.begin() + 10, {11u, 500u, 999u});
        EXPECT_EQ(Keys(refilled), expected);
    }
}

TEST_F(IndexTree, DeletingEveryEntryOfAThreeLevelTreeLeavesRootZero)
{
    TreeDriver t(PaddedDesc());
    std::vector<uint32_t> keys;
    for (uint32_t k = 0; k < 900; ++k)
        keys.push_back(k);
    for (uint32_t k : keys)
        ASSERT_EQ(t.Insert(Padded(k, 150)), 0);
    ASSERT_EQ(t.Height(), 2);
    std::mt19937 random(7);
    std::shuffle(keys.begin(), keys.end(), random);
    IdxTestResetMarks();
    int lowest = t.Height();
    for (uint32_t k : keys) {
        ASSERT_EQ(t.Delete(Padded(k, 150)), 0) << k;
        ASSERT_TRUE(t.Sound()) << "after deleting " << k;
        lowest = std::min(lowest, t.Height());
    }
    EXPECT_EQ(t.m_root, 0u);
    EXPECT_EQ(lowest, -1);
    EXPECT_GE(IdxTestMark(kIdxMarkRootCollapse), 2u);
    EXPECT_GT(IdxTestMark(kIdxMarkMerge), 0u);
}

// A root at level 1 over `leaves` full leaves: leaf i holds the keys
// 1000 i + 10 j (j < 20), each entry costing 200 node bytes (4005 a leaf).
void BuildFullLeaves(TreeDriver* t, uint32_t leaves)
{
    IDX_NODE root;
    root.m_level = 1;
    for (uint32_t i = 0; i < leaves; ++i) {
        IDX_NODE leaf;
        for (uint32_t j = 0; j < 20; ++j)
            leaf.m_entries.push_back(Padded(1000 * i + 10 * j, 200));
        dba address = 0;
        ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, leaf, &address), 0);
        IdxEntry separator = leaf.m_entries.back();
        IdxSetEntryDba(separator.data(), address);
        root.m_entries.push_back(separator);
    }
    ASSERT_EQ(IdxCreateNode(indextest::kIndexFile, 0, root, &t->m_root), 0);
    ASSERT_TRUE(t->Sound());
}

// A node that outgrows a record is cut where the running size of its
// entries reaches half its grown length: 21 entries of 200 bytes (4205)
// give 11 and 10, each record holding exactly the encoding of its entries.
// The parent takes both halves: with room, in place of the old entry; when
// full itself, it is cut the same way under a new root. Also for a key
// above every key, which lands in the last leaf.
TEST_F(IndexTree, AGrownNodeIsCutInHalvesByItsRunningSize)
{
    struct Case {
        uint32_t leaves;
        uint32_t key;
        uint32_t leaf;  // the leaf it lands in
    };
    for (const Case& c : {Case{10, 3015, 3}, Case{20, 3015, 3}, Case{10, 99999, 9}, Case{20, 99999, 19}}) {
        TreeDriver t(PaddedDesc());
        BuildFullLeaves(&t, c.leaves);
        IdxTestResetMarks();
        ASSERT_EQ(t.Insert(Padded(c.key, 200)), 0) << c.key;
        const bool rootFull = c.leaves == 20;
        EXPECT_EQ(IdxTestMark(kIdxMarkSplit), rootFull ? 2u : 1u) << c.leaves << " " << c.key;
        EXPECT_EQ(IdxTestMark(kIdxMarkNewRoot), rootFull ? 1u : 0u) << c.leaves << " " << c.key;
        ASSERT_TRUE(t.Sound());
        ASSERT_EQ(t.Height(), rootFull ? 2 : 1);

        // The level-1 nodes, left to right, and their entry counts.
        std::vector<std::pair<dba, IDX_NODE>> inner;
        if (rootFull) {
            IDX_NODE root;
            ASSERT_EQ(IdxReadNode(indextest::kIndexFile, t.m_root, 2, &root), 0);
            ASSERT_EQ(root.m_entries.size(), 2u);
            for (const IdxEntry& e : root.m_entries) {
                IDX_NODE node;
                ASSERT_EQ(IdxReadNode(indextest::kIndexFile, IdxEntryDba(e.data()), 1, &node), 0);
                inner.emplace_back(IdxEntryDba(e.data()), node);
            }
            EXPECT_EQ(inner[0].second.m_entries.size(), 11u);
            EXPECT_EQ(inner[1].second.m_entries.size(), 10u);
        } else {
            IDX_NODE root;
            ASSERT_EQ(IdxReadNode(indextest::kIndexFile, t.m_root, 1, &root), 0);
            EXPECT_EQ(root.m_entries.size(), 11u);
            inner.emplace_back(t.m_root, root);
        }
        std::vector<IdxEntry> separators;
        for (const auto& [address, node] : inner)
            separators.insert(separators.end(), node.m_entries.begin(), node.m_entries.end());
        ASSERT_EQ(separators.size(), c.leaves + 1u);

        // The leaf that took the key became two records: its 21 entries cut 11 | 10.
        std::vector<IdxEntry> grown;
        for (uint32_t j = 0; j < 20; ++j)
            grown.push_back(Padded(1000 * c.leaf + 10 * j, 200));
        grown.insert(std::find_if(grown.begin(), grown.end(), [&](const IdxEntry& e) { return KeyOf(e) > c.key; }),
                     Padded(c.key, 200));
        for (uint32_t half = 0; half < 2; ++half) {
            IDX_NODE expected;
            const auto cut = grown.begin() + 11;
            expected.m_entries.assign(half == 0 ? grown.begin() : cut, half == 0 ? cut : grown.end());
            const dba address = IdxEntryDba(separators[c.leaf + half].data());
            uint8_t* bytes = nullptr;
            uint16_t length = 0;
            ASSERT_TRUE(DbpFixRecord(indextest::kIndexFile, address, &bytes, &length));
            EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), expected.Encode()) << c.key << " half " << half;
            ASSERT_TRUE(DbpReleaseRecord(bytes));
        }
    }
}

// A key of one 32-bit number, unsigned or signed, ascending or descending,
// is searched by its values straight from the nodes: every find of a key,
// of one next to it and of the ends of the type's range answers what the
// general ordering of key images gives.
TEST_F(IndexTree, OneNumberKeysAreFoundInTheOrderOfTheirImages)
{
    struct Case {
        uint8_t type;
        uint8_t flags;
    };
    for (const Case& c : {Case{kDbTypeU32, 0}, Case{kDbTypeU32b, kDbPartDescending}, Case{kDbTypeS32, 0},
                          Case{kDbTypeS32b, kDbPartDescending}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TreeDriver t({{Component(c.type, 4, c.flags)}});
        std::vector<uint32_t> values = {0, 1, 5, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE};
        std::mt19937 random(11);
        while (values.size() < 1200)
            values.push_back(random());
        for (uint32_t v : values)
            (void)t.Insert(KeyImage(v | 1).U32(v));
        ASSERT_TRUE(t.Sound());
        ASSERT_GE(t.Height(), 1);
        std::vector<IdxEntry> leaves;
        ASSERT_TRUE(t.Sound(&leaves));
        for (uint32_t probe : {0u, 1u, 2u, 4u, 5u, 6u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, values[700],
                               values[700] + 1, values[900] - 1}) {
            const IdxEntry key = KeyImage().U32(probe);
            for (uint16_t mode : {uint16_t{8}, uint16_t{9}}) {
                // The model: the first leaf entry not below (8) or above (9) the probe.
                const auto expected = std::find_if(leaves.begin(), leaves.end(), [&](const IdxEntry& e) {
                    const int order = indextest::Order(t.m_desc, key, e);
                    return mode == 8 ? order <= 0 : order < 0;
                });
                IdxEntry found;
                const uint16_t code = t.Find(key, mode, &found);
                if (expected == leaves.end()) {
                    EXPECT_EQ(code, 407) << probe << " " << mode;
                } else {
                    ASSERT_EQ(code, 0) << probe << " " << mode;
                    EXPECT_EQ(found, *expected) << probe << " " << mode;
                }
            }
        }
    }
}

TEST_F(IndexTree, DamagedRootIsRefused)
{
    TreeDriver t(PaddedDesc());
    for (uint32_t k = 1; k <= 100; ++k)
        ASSERT_EQ(t.Insert(Padded(k)), 0);
    // Give the root's first entry a child address that is no node.
    IDX_NODE root;
    ASSERT_EQ(IdxReadNode(indextest::kIndexFile, t.m_root, 1, &root), 0);
    IdxSetEntryDba(root.m_entries[0].data(), DbaMake(1, 900));
    dba address = t.m_root;
    ASSERT_EQ(IdxWriteNode(indextest::kIndexFile, address, root, &address), 0);
    IdxEntry found;
    EXPECT_NE(t.Find(Padded(1), 8, &found), 0);
    EXPECT_NE(t.Insert(Padded(0)), 0);
    EXPECT_NE(t.Sound(), true);
    // A root that is no record at all.
    t.m_root = DbaMake(1, 901);
    IDX_PATH path;
    EXPECT_NE(IdxSetRoot(t.m_tree, t.m_root, &path), 0);
}

// Randomised runs: inserts, deletes and finds against an ordered model.
struct RandomConfig {
    const char* name;
    IDX_KEY_DESC desc;
    IdxEntry (*make)(std::mt19937& random, dba address);
};

IdxEntry MakeNumberString(std::mt19937& random, dba address)
{
    std::string s(random() % 60, 'a');
    for (char& ch : s)
        ch = static_cast<char>('a' + random() % 3);
    return KeyImage(address).S32(static_cast<int32_t>(random() % 40) - 20).Str(s);
}

IdxEntry MakeDescendingBytes(std::mt19937& random, dba address)
{
    std::string s(random() % 200, '\0');
    for (char& ch : s)
        ch = static_cast<char>(random() % 2 ? 0xF0 : 0x01);
    return KeyImage(address).VarBytes(s).U16(static_cast<uint16_t>(random() % 4));
}

IdxEntry MakeWideNumber(std::mt19937& random, dba address)
{
    return KeyImage(address).U32(random() % 3000).Fixed(std::string(120, 'w'));
}

class IndexTreeRandom : public indextest::IndexBase, public ::testing::WithParamInterface<RandomConfig> {};

TEST_P(IndexTreeRandom, MatchesAnOrderedModel)
{
    const RandomConfig& config = GetParam();
    const uint32_t seed = recdbtest::TestSeed();
    SCOPED_TRACE(::testing::Message() << config.name << " seed " << seed);
    std::mt19937 random(seed);
    TreeDriver t(config.desc);
    auto less = [&](const IdxEntry& a, const IdxEntry& b) { return indextest::Order(config.desc, a, b) < 0; };
    std::map<IdxEntry, dba, decltype(less)> model(less);
    dba next = 1;
    IdxTestResetMarks();
    for (int step = 0; step < 1500; ++step) {
        const IdxEntry key = config.make(random, next);
        const uint32_t choice = random() % 10;
        if (choice < 6) {
            const bool present = model.count(key) != 0;
            ASSERT_EQ(t.Insert(key), present ? 411 : 0) << "step " << step;
            if (!present)
                model.emplace(key, next++);
        } else if (choice < 9) {
            // Delete a present key most of the time.
            IdxEntry victim = key;
            if (!model.empty() && random() % 4) {
                auto it = model.begin();
                std::advance(it, random() % model.size());
                victim = it->first;
            }
            const bool present = model.count(victim) != 0;
            const uint16_t code = t.Delete(victim);
            ASSERT_EQ(code, present ? 0 : (model.empty() ? 408 : 407)) << "step " << step;
            model.erase(victim);
        } else {
            const uint16_t mode = static_cast<uint16_t>(5 + random() % 5);
            auto expected = model.end();
            auto above = model.upper_bound(key), notBelow = model.lower_bound(key);
            switch (mode) {
            case 5: expected = notBelow == model.begin() ? model.end() : std::prev(notBelow); break;
            case 6: expected = above == model.begin() ? model.end() : std::prev(above); break;
            case 7: expected = model.find(key); break;
            case 8: expected = notBelow; break;
            case 9: expected = above; break;
            }
            IdxEntry found;
            const uint16_t code = t.Find(key, mode, &found);
            if (model.empty())
                ASSERT_EQ(code, 408) << "step " << step;
            else if (expected == model.end())
                ASSERT_EQ(code, 407) << "step " << step << " mode " << mode;
            else {
                ASSERT_EQ(code, 0) << "step " << step << " mode " << mode;
                ASSERT_EQ(IdxEntryDba(found.data()), expected->second) << "step " << step << " mode " << mode;
            }
        }
        std::vector<IdxEntry> leaves;
        ASSERT_TRUE(t.Sound(&leaves)) << "step " << step;
        ASSERT_EQ(leaves.size(), model.size()) << "step " << step;
        size_t i = 0;
        for (const auto& [entry, address] : model)
            ASSERT_EQ(IdxEntryDba(leaves[i++].data()), address) << "step " << step;
    }
    EXPECT_GT(IdxTestMark(kIdxMarkSplit), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IndexTreeRandom,
    ::testing::Values(
        RandomConfig{"signed number, variable string",
                     {{Component(kDbTypeS32, 4), Component(kDbTypeString, 61, kDbPartVariable)}},
                     MakeNumberString},
        RandomConfig{"descending variable bytes, descending u16",
                     {{Component(kDbTypeBytes, 200, kDbPartVariable | kDbPartDescending),
                       Component(kDbTypeU16, 2, kDbPartDescending)}},
                     MakeDescendingBytes},
        RandomConfig{"u32 with wide fixed bytes",
                     {{Component(kDbTypeU32, 4), Component(kDbTypeBytes, 120)}},
                     MakeWideNumber}),
    [](const ::testing::TestParamInfo<RandomConfig>& info) { return std::to_string(info.index); });

}  // namespace
