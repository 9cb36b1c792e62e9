// Set trees of all four kinds (ordered and numbered, typed and untyped):
// thousands of random inserts and deletes against an in-memory model with
// the tree checker (order or counts, node fill, leaf depth) after every
// step; the leaf split at 1022/818 entries and its separator; in-place
// deletes, borrowing and merging at the leaves' bounds; inner nodes split,
// borrowing and merging on trees built node by node; a root leaf turning
// back into a single partner; typed duplicates; seeks beyond the count;
// stepping off either end; the path's five levels; finding a partner in a
// numbered tree against stepping to it; damaged leaves met by a step or a
// find; freeing a tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/settree.h"
#include "recdb/settreeedit.h"
#include "recdb/tests/dbopenkit.h"
#include "recdb/tests/recordkit.h"
#include "recdb/tests/settreekit.h"
#include "recdb/tests/testseed.h"

namespace {

using namespace settest;
using containertest::Kind;

// One of the four tree shapes as the two flags that select it: m_typed makes the type index part
// of an entry, and m_numbered orders by position instead of by address. m_name goes into the
// failure trace.
struct TreeCase {
    const char* m_name;
    bool m_typed;
    bool m_numbered;
};

const TreeCase kKinds[] = {
    {"ordered", false, false},
    {"ordered_typed", true, false},
    {"numbered", false, true},
    {"numbered_typed", true, true},
};

// Marks count the branches the tree code takes. They are cleared before each test because the
// tests compare them with exact numbers, so a count left by an earlier test would fail them.
class SetTree : public rectest::RecordBase {
protected:
    void SetUp() override
    {
        RecordBase::SetUp();
        DbtTestResetMarks();
    }
};
INSTANTIATE_TEST_SUITE_P(Plain, SetTree, ::testing::Values(Kind::kPlain));

// The model's sort order comes from the tree's own DbtCompareEntry, so both agree on where an
// entry belongs; the typed flag is handed through to it.
bool Less(const DBT_ENTRY& a, const DBT_ENTRY& b, bool typed)
{
    return DbtCompareEntry(a.m_dba, a.m_type, b.m_dba, b.m_type, typed) < 0;
}

// A numbered tree's entries in order, each with the path stepping reached it by.
struct SteppedEntry {
    DBT_ENTRY m_entry;
    DBT_PATH m_path;
};

// Walks from the first entry with DbtNumNext and records a copy of the path at each stop. On a
// failed step it returns false but leaves the stops reached so far in the vector; the damaged-leaf
// test counts them.
bool StepThroughNumbered(bool typed, dba root, std::vector<SteppedEntry>* stops)
{
    DBT_PATH path;
    DBT_ENTRY entry;
    if (!DbtNumFirst(kNodeFile, typed, root, &path, &entry))
        return false;
    // The entry is stored before the step, so the step that reports moved == false ends the loop
    // without storing the last entry twice.
    for (bool moved = true; moved;) {
        stops->push_back({entry, path});
        if (!DbtNumNext(kNodeFile, typed, &path, &entry, &moved))
            return false;
    }
    return true;
}

::testing::AssertionResult SamePathLevels(const DBT_PATH& got, const DBT_PATH& expected)
{
    // Depths are compared first, so the loop below reads only levels that both paths have filled.
    if (got.m_depth != expected.m_depth)
        return ::testing::AssertionFailure() << "depth " << got.m_depth << ", expected " << expected.m_depth;
    for (uint16_t i = 0; i < got.m_depth; ++i) {
        const DBT_LEVEL& a = got.m_levels[i];
        const DBT_LEVEL& b = expected.m_levels[i];
        if (a.m_node != b.m_node || a.m_index != b.m_index || a.m_last != b.m_last)
            return ::testing::AssertionFailure() << "level " << i << ": node " << a.m_node << " index " << a.m_index
                                                 << " last " << int(a.m_last) << ", expected node " << b.m_node
                                                 << " index " << b.m_index << " last " << int(b.m_last);
    }
    return ::testing::AssertionSuccess();
}

// Runs the same operations on a tree and on a plain vector. The tree first grows to a peak size
// and is then drained to nothing, so splits, merges and the root's collapse all occur in one run,
// which the marks confirm at the end.
TEST_P(SetTree, RandomInsertsAndDeletesMatchAModel)
{
    const uint32_t seed = recdbtest::TestSeed();
    SCOPED_TRACE(seed);
    for (const TreeCase& kind : kKinds) {
        SCOPED_TRACE(kind.m_name);
        DbtTestResetMarks();
        // The generator restarts from the same seed for each kind, so one kind's run does not
        // depend on how many numbers the kinds before it drew.
        std::mt19937 random(seed);
        ClTestLink link(kind.m_typed, kind.m_numbered);
        std::vector<DBT_ENTRY> model;
        const auto less = [&](const DBT_ENTRY& a, const DBT_ENTRY& b) { return Less(a, b, kind.m_typed); };
        // Grow past two leaf splits, then drain with some inserts mixed in.
        const uint32_t peak = kind.m_typed ? 2100 : 2600;
        // Turns false once, when the model reaches the peak, and stays false. With 2600 untyped
        // entries at 1022 a leaf, or 2100 typed ones at 818, at least three leaves exist by then,
        // which takes two leaf splits.
        bool growing = true;
        for (uint32_t step = 0; growing || !model.empty(); ++step) {
            if (model.size() >= peak)
                growing = false;
            // Inserts make up about 80% of the steps while growing and 30% while draining, so the
            // size drifts up and then down. An empty model forces an insert, which keeps the
            // modulo by model.size() below from dividing by zero.
            const bool insert = model.empty() || random() % 10 < (growing ? 8u : 3u);
            if (insert) {
                const DBT_ENTRY entry = Partner(random() % 50000, kind.m_typed ? uint8_t(random() % 3) : 0);
                if (kind.m_numbered) {
                    // The number of entries that stay in front of the new one, from 0 (becomes the
                    // first) to the current size (is appended). It is at the same time the model's
                    // insertion index.
                    const uint32_t after = random() % (model.size() + 1);
                    ASSERT_TRUE(link.Insert(entry, after)) << _db_error << " step " << step;
                    model.insert(model.begin() + after, entry);
                } else {
                    ASSERT_TRUE(link.Insert(entry)) << _db_error << " step " << step;
                    const auto at = std::lower_bound(model.begin(), model.end(), entry, less);
                    // An ordered tree is a set: inserting an entry it already holds succeeds and
                    // changes nothing, so the model skips duplicates too. The numbered branch
                    // above keeps them.
                    if (at == model.end() || !(*at == entry))
                        model.insert(at, entry);
                }
            } else {
                const uint32_t victim = random() % model.size();
                // The victim is passed both as an entry and as a position. Positions count from 1
                // while the model's index counts from 0, hence the + 1.
                ASSERT_TRUE(link.Remove(model[victim], victim + 1)) << _db_error << " step " << step;
                model.erase(model.begin() + victim);
            }
            ASSERT_TRUE(TreeHolds(link, model)) << "step " << step;
            // The full read-back is compared just once in 1000 steps, on top of the checker that
            // runs after every step.
            if (step % 1000 == 0) {
                ASSERT_EQ(link.Entries(), model) << "step " << step;
            }
        }
        // Once the last entry is gone the link holds address 0, not an empty leaf.
        EXPECT_EQ(link.m_value.m_dba, 0u);
        EXPECT_GT(DbtTestMark(kDbtMarkLeafSplit), 1u);
        EXPECT_GT(DbtTestMark(kDbtMarkLeafMerge), 0u);
        EXPECT_GT(DbtTestMark(kDbtMarkRootCollapse), 0u);
    }
    EXPECT_TRUE(dbtest::PageInvariantsHold(kNodeFile));
}

// Entries go in ascending order and always at the end, so the sizes after each split can be worked
// out in advance: 1023 untyped entries give leaves of 511 and 512, 819 typed ones give 409 and
// 410.
TEST_P(SetTree, TheFullLeafSplitsAtItsCapacity)
{
    for (const TreeCase& kind : kKinds) {
        SCOPED_TRACE(kind.m_name);
        const ClSetTreeKind shape{kind.m_typed, kind.m_numbered};
        ClTestLink link(kind.m_typed, kind.m_numbered);
        std::vector<DBT_ENTRY> model;
        const uint32_t capacity = shape.LeafCapacity();
        for (uint32_t n = 0; n < capacity; ++n) {
            ASSERT_TRUE(link.Insert(Partner(n), n));
            model.push_back(Partner(n));
        }
        ClSetNode root;
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, link.m_value.m_dba, &root));
        EXPECT_FALSE(root.m_inner);
        EXPECT_EQ(root.Size(), capacity);
        // One more splits it: the first half stays, the rest moves to a new leaf.
        ASSERT_TRUE(link.Insert(Partner(capacity), capacity));
        model.push_back(Partner(capacity));
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, link.m_value.m_dba, &root));
        ASSERT_TRUE(root.m_inner);
        // A numbered inner node has one element per child, so two leaves make size 2. An ordered
        // one keeps its first child apart and has one separator for each further child, so two
        // leaves make size 1.
        ASSERT_EQ(root.Size(), kind.m_numbered ? 2u : 1u);
        ClSetNode left, right;
        // In an ordered node, child -1 is the one before the first separator; in a numbered node,
        // children start at 0.
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, root.Child(kind.m_numbered ? 0 : -1), &left));
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, root.Child(kind.m_numbered ? 1 : 0), &right));
        EXPECT_EQ(left.Size(), shape.LeafKeep());
        EXPECT_EQ(right.Size(), capacity + 1 - shape.LeafKeep());
        // A numbered parent stores how many entries lie under each child, which is what seeks by
        // position rely on. An ordered parent stores a separator entry instead.
        if (kind.m_numbered)
            EXPECT_EQ(root.m_counts, (std::vector<uint32_t>{left.Size(), right.Size()}));
        else
            EXPECT_EQ(root.m_entries[0], Partner(shape.LeafKeep() - 1));  // the left leaf's last
        ASSERT_TRUE(TreeHolds(link, model));
        // A second split of the right leaf gives the root a third child.
        for (uint32_t n = capacity + 1; n < 2 * capacity; ++n) {
            ASSERT_TRUE(link.Insert(Partner(n), n));
            model.push_back(Partner(n));
        }
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, link.m_value.m_dba, &root));
        // Counts children rather than stored elements, so the same 3 holds for both kinds although
        // root.Size() differs between them.
        EXPECT_EQ(DbtChildPositions(shape, root), 3);
        ASSERT_TRUE(TreeHolds(link, model));
        ASSERT_TRUE((kind.m_numbered ? DbtNumFreeTree : DbtFreeTree)(kNodeFile, kind.m_typed, link.m_value.m_dba));
    }
    EXPECT_TRUE(dbtest::PageInvariantsHold(kNodeFile));
}

// Each row sets up two leaves of known size, deletes one entry and checks which branch ran.
// Untyped leaves may go down to 511 entries and typed ones to 409; one below that, a leaf takes
// entries from its neighbour if that can spare some, otherwise the two merge.
TEST_P(SetTree, ShortLeavesBorrowOrMergeAtTheirBounds)
{
    struct Bound {
        const char* m_name;
        bool m_typed;
        uint32_t m_rightExtra;  // entries the right leaf holds above the split's share
        uint32_t m_trimRight;   // entries taken from the right leaf first (in place)
        uint32_t m_deleteFrom;  // 0 left leaf, 1 right leaf
        DbtMark m_mark;         // the branch taken (kDbtMarkCount: in place)
        uint32_t m_leftAfter;   // 0: merged into one leaf
    };
    // Traced for untyped rows: a left leaf falling to 510 beside 512 evens out to 511 and 511, and
    // beside 514 to 512 and 512. Beside 511 the neighbour has nothing to spare, so the 1021
    // entries go into one leaf. The typed rows do the same with 408 beside 410 and 408 beside 409.
    const Bound bounds[] = {
        {"right_512_in_place", false, 0, 0, 1, kDbtMarkCount, 511},
        {"left_511_borrows_one_from_512", false, 0, 0, 0, kDbtMarkLeafBorrow, 511},
        {"left_511_borrows_two_from_514", false, 2, 0, 0, kDbtMarkLeafBorrow, 512},
        {"left_511_merges_with_511", false, 0, 1, 0, kDbtMarkLeafMerge, 0},
        {"typed_left_409_borrows_one_from_410", true, 0, 0, 0, kDbtMarkLeafBorrow, 409},
        {"typed_left_409_merges_with_409", true, 0, 1, 0, kDbtMarkLeafMerge, 0},
    };
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.m_name);
        const ClSetTreeKind shape{bound.m_typed, false};
        ClTestLink link(bound.m_typed, false);
        std::vector<DBT_ENTRY> model;
        // One entry over capacity causes the single split; the extra entries then land in the
        // right leaf because they sort last. With m_rightExtra 2 this gives 1025 entries as 511
        // and 514.
        const uint32_t total = shape.LeafCapacity() + 1 + bound.m_rightExtra;
        for (uint32_t n = 0; n < total; ++n) {
            ASSERT_TRUE(link.Insert(Partner(n)));
            model.push_back(Partner(n));
        }
        for (uint32_t t = 0; t < bound.m_trimRight; ++t) {
            ASSERT_TRUE(link.Remove(model.back()));
            model.pop_back();
        }
        // Reset after building and trimming, so the marks show just the one delete under test.
        DbtTestResetMarks();
        // Index 3 lies in the left leaf and the third from the end in the right one. Trimming
        // removed entries from the back alone, so Partner(victim) is still model[victim].
        const uint32_t victim = bound.m_deleteFrom == 0 ? 3 : uint32_t(model.size()) - 3;
        ASSERT_TRUE(link.Remove(Partner(victim)));
        model.erase(model.begin() + victim);
        ASSERT_TRUE(TreeHolds(link, model));
        // kDbtMarkCount equals neither of the two marks, so for the in-place row both are expected
        // to stay 0.
        for (DbtMark mark : {kDbtMarkLeafBorrow, kDbtMarkLeafMerge})
            EXPECT_EQ(DbtTestMark(mark), mark == bound.m_mark ? 1u : 0u);
        ClSetNode root;
        ASSERT_TRUE(DbtReadNode(kNodeFile, shape, link.m_value.m_dba, &root));
        if (bound.m_leftAfter == 0) {
            // Merged: the root gave way to the one leaf left.
            EXPECT_FALSE(root.m_inner);
            EXPECT_EQ(DbtTestMark(kDbtMarkRootCollapse), 1u);
        } else {
            ClSetNode left;
            ASSERT_TRUE(DbtReadNode(kNodeFile, shape, root.m_first, &left));
            EXPECT_EQ(left.Size(), bound.m_leftAfter);
            // Borrowing moves the border between the leaves, so the root's separator has to follow
            // it and again equal the left leaf's last entry.
            EXPECT_EQ(root.m_entries[0], left.m_entries.back());
        }
        ASSERT_TRUE(DbtFreeTree(kNodeFile, bound.m_typed, link.m_value.m_dba));
    }
}

// Filling inner nodes by inserts would take very many entries, so BuildTree lays the trees out at
// the exact bound and a single insert or delete then tips them over it.
TEST_P(SetTree, InnerNodesSplitBorrowAndMerge)
{
    for (const TreeCase& kind : kKinds) {
        SCOPED_TRACE(kind.m_name);
        const ClSetTreeKind shape{kind.m_typed, kind.m_numbered};
        // An ordered inner node has one child more than it has separators; a numbered one has as
        // many children as elements.
        const uint32_t fullChildren = shape.InnerCapacity() + (kind.m_numbered ? 0 : 1);
        const uint32_t leastChildren = shape.InnerMin() + (kind.m_numbered ? -1 : 1);
        struct Shape {
            const char* m_name;
            uint32_t m_inner, m_firstShare, m_leaves, m_perLeaf;
            bool m_insert;
            DbtMark m_mark;
        };
        // The insert meets full leaves under a full root: the last leaf splits, its parent has no
        // room for another child and splits too, and a new root is set above. The deletes meet
        // leaves at their least size: two leaves merge and the first inner node loses a child. It
        // then merges with a second node that is also at its least, or borrows from one that has
        // three children more.
        const Shape shapes[] = {
            {"full_root_splits", 1, fullChildren, fullChildren, shape.LeafCapacity(), true, kDbtMarkInnerSplit},
            {"least_inner_merges", 2, leastChildren, 2 * leastChildren, shape.LeafKeep(), false, kDbtMarkInnerMerge},
            {"least_inner_borrows", 2, leastChildren, 2 * leastChildren + 3, shape.LeafKeep(), false, kDbtMarkInnerBorrow},
        };
        for (const Shape& s : shapes) {
            SCOPED_TRACE(s.m_name);
            ClTestLink link(kind.m_typed, kind.m_numbered);
            link.m_value = DBT_ENTRY{BuildTree(shape, s.m_inner, s.m_firstShare, s.m_leaves, s.m_perLeaf), 0};
            std::vector<DBT_ENTRY> model;
            // BuildTree fills the leaves with partners numbered from 1, so the model starts at 1
            // here, unlike in the tests that insert from 0.
            for (uint32_t n = 1; n <= s.m_leaves * s.m_perLeaf; ++n)
                model.push_back(Partner(n));
            ASSERT_TRUE(TreeHolds(link, model));
            DbtTestResetMarks();
            if (s.m_insert) {
                const DBT_ENTRY added = Partner(uint32_t(model.size()) + 1);
                ASSERT_TRUE(link.Insert(added, uint32_t(model.size()))) << _db_error;
                model.push_back(added);
            } else {
                // The sixth entry lies in the first leaf, so the shortage arises under the first
                // inner node.
                ASSERT_TRUE(link.Remove(model[5], 6)) << _db_error;
                model.erase(model.begin() + 5);
            }
            ASSERT_TRUE(TreeHolds(link, model));
            EXPECT_EQ(DbtTestMark(s.m_mark), 1u);
            EXPECT_EQ(DbtTestMark(kDbtMarkRootSplit), s.m_insert ? 1u : 0u);
            // Merging the two inner nodes leaves the root with a single child, so the root is
            // dropped and the tree gets one level lower. Borrowing keeps both nodes and thus the
            // root.
            EXPECT_EQ(DbtTestMark(kDbtMarkRootCollapse), s.m_mark == kDbtMarkInnerMerge ? 1u : 0u);
            ASSERT_TRUE((kind.m_numbered ? DbtNumFreeTree : DbtFreeTree)(kNodeFile, kind.m_typed, link.m_value.m_dba));
        }
    }
    EXPECT_TRUE(dbtest::PageInvariantsHold(kNodeFile));
}

// A link with one partner holds that partner directly; the second insert turns it into a leaf.
// Deleting either of the two has to put the other back into the link with its type index, and the
// leaf's record has to be gone.
TEST_P(SetTree, ARootLeafOfTwoTurnsBackIntoTheRemainingPartner)
{
    for (uint32_t victim : {0u, 1u}) {
        ClTestLink link(true, false);
        ASSERT_TRUE(link.Insert(Partner(7, 2)));
        ASSERT_TRUE(link.Insert(Partner(9, 1)));
        const dba leaf = link.m_value.m_dba;
        ASSERT_TRUE(link.IsTree());
        const DBT_ENTRY gone = victim == 0 ? Partner(7, 2) : Partner(9, 1);
        const DBT_ENTRY kept = victim == 0 ? Partner(9, 1) : Partner(7, 2);
        ASSERT_TRUE(link.Remove(gone));
        EXPECT_EQ(link.m_value, kept);
        ClSetNode node;
        EXPECT_FALSE(DbtReadNode(kNodeFile, ClSetTreeKind{true, false}, leaf, &node));
    }
}

// Typed entries sort by address and then by type index, and only a repeat of both is a duplicate.
// Of the four inserts the second Partner(5, 2) therefore adds nothing.
TEST_P(SetTree, TypedEntriesKeepOneAddressUnderTwoTypeIndexes)
{
    ClTestLink link(true, false);
    for (const DBT_ENTRY& entry : {Partner(5, 2), Partner(5, 0), Partner(3, 1), Partner(5, 2)})
        ASSERT_TRUE(link.Insert(entry));
    const std::vector<DBT_ENTRY> expected{Partner(3, 1), Partner(5, 0), Partner(5, 2)};
    EXPECT_EQ(link.Entries(), expected);
    DBT_PATH path;
    bool found = false;
    uint8_t type = 0;
    ASSERT_TRUE(DbtSearch(kNodeFile, true, link.m_value.m_dba, Partner(5, 2), &path, &found, &type));
    EXPECT_TRUE(found);
    EXPECT_EQ(type, 2);
    ASSERT_TRUE(DbtSearch(kNodeFile, true, link.m_value.m_dba, Partner(5, 1), &path, &found, &type));
    EXPECT_FALSE(found);
    // The leaf holds 3/1, 5/0, 5/2 at indexes 0 to 2. The absent 5/1 belongs after 5/0, so the
    // search stops at index 1.
    EXPECT_EQ(path.Deepest().m_index, 1);  // after the last smaller entry
    ASSERT_TRUE(DbtSearch(kNodeFile, true, link.m_value.m_dba, Partner(1, 0), &path, &found, &type));
    EXPECT_FALSE(found);
    // Nothing is smaller than 1/0, so the index is -1, the place before the first entry.
    EXPECT_EQ(path.Deepest().m_index, -1);
}

// 7 and 1500 share no factor, so n * 7 % 1500 yields each number below 1500 once, in an order that
// is not sorted. Every address thus has exactly one position, and 4000 is certain to be absent.
TEST_P(SetTree, NumberedSeekFindAndCount)
{
    ClTestLink link(false, true);
    std::vector<DBT_ENTRY> model;
    for (uint32_t n = 0; n < 1500; ++n) {
        ASSERT_TRUE(link.Insert(Partner(n * 7 % 1500), n));
        model.push_back(Partner(n * 7 % 1500));
    }
    const dba root = link.m_value.m_dba;
    uint32_t count = 0;
    ASSERT_TRUE(DbtNumCount(kNodeFile, false, root, &count));
    EXPECT_EQ(count, 1500u);
    DBT_PATH path;
    DBT_ENTRY entry;
    bool found = false;
    for (uint32_t n : {1u, 700u, 1022u, 1023u, 1500u}) {
        ASSERT_TRUE(DbtNumSeek(kNodeFile, false, root, n, &path, &entry, &found));
        EXPECT_TRUE(found);
        EXPECT_EQ(entry, model[n - 1]) << n;
    }
    // A position past the count is not an error: the call succeeds and reports found == false.
    ASSERT_TRUE(DbtNumSeek(kNodeFile, false, root, 1501, &path, &entry, &found));
    EXPECT_FALSE(found);
    uint32_t position = 0;
    uint8_t type = 0;
    ASSERT_TRUE(DbtNumFind(kNodeFile, false, root, model[1234].m_dba, &path, &position, &type, &found));
    EXPECT_TRUE(found);
    // Index 1234 of the model is position 1235, as positions count from 1.
    EXPECT_EQ(position, 1235u);
    ASSERT_TRUE(DbtNumFind(kNodeFile, false, root, Partner(4000).m_dba, &path, &position, &type, &found));
    EXPECT_FALSE(found);
    ASSERT_TRUE(DbtNumFirst(kNodeFile, false, root, &path, &entry));
    EXPECT_TRUE(DbtNumAtFirst(path));
    EXPECT_FALSE(DbtAtLast(path));
}

// Finding a partner ends where stepping from the first entry reaches its
// first occurrence: the same position and type index, and the same path,
// level by level (a leaf's first entry keeps the levels its descent
// pushed). An absent partner leaves the path empty without an error.
TEST_P(SetTree, NumberedFindEndsWhereSteppingReachesThePartner)
{
    struct Shape {
        const char* m_name;
        uint32_t m_innerNodes, m_firstShare, m_leaves, m_perLeaf;
    };
    const Shape shapes[] = {
        {"one-entry leaves", 1, 0, 3, 1},
        {"one inner node", 1, 0, 4, 5},
        {"two inner nodes", 2, 2, 5, 3},
        {"uneven inner nodes", 2, 1, 3, 2},
    };
    std::vector<std::pair<std::string, std::pair<bool, dba>>> trees;
    for (bool typed : {false, true})
        for (const Shape& shape : shapes)
            trees.push_back({std::string(shape.m_name) + (typed ? " typed" : ""),
                             {typed, BuildTree(ClSetTreeKind{typed, true}, shape.m_innerNodes, shape.m_firstShare,
                                               shape.m_leaves, shape.m_perLeaf)}});
    // Grown by inserts: two leaves, each address twice under other type indexes.
    ClTestLink link(true, true);
    // Address n % 500 comes at n and again at n + 500. As 500 % 3 is 2, the two type indexes
    // differ: address 4 has type 1 at position 5 and type 0 at position 505. A find by address has
    // to return position 5 with type 1.
    for (uint32_t n = 0; n < 1000; ++n)
        ASSERT_TRUE(link.Insert(Partner(n % 500, static_cast<uint8_t>(n % 3)), n));
    trees.push_back({"duplicates", {true, link.m_value.m_dba}});

    for (const auto& [name, tree] : trees) {
        SCOPED_TRACE(name);
        const auto [typed, root] = tree;
        std::vector<SteppedEntry> stops;
        ASSERT_TRUE(StepThroughNumbered(typed, root, &stops)) << _db_error;
        for (size_t p = 0; p < stops.size(); ++p) {
            const dba sought = stops[p].m_entry.m_dba;
            // Looks for the first stop with the sought address. It ends at p at the latest, and
            // earlier if p is a repeat.
            size_t first = 0;
            while (stops[first].m_entry.m_dba != sought)
                ++first;
            DBT_PATH path;
            uint32_t position = 0;
            // Starts at a value no entry here uses, so a find that forgets to set the type is
            // noticed.
            uint8_t type = 0xEE;
            bool found = false;
            ASSERT_TRUE(DbtNumFind(kNodeFile, typed, root, sought, &path, &position, &type, &found)) << _db_error;
            ASSERT_TRUE(found) << p;
            EXPECT_EQ(position, first + 1);
            EXPECT_EQ(type, stops[first].m_entry.m_type) << p;
            EXPECT_TRUE(SamePathLevels(path, stops[first].m_path)) << "position " << first + 1;
        }
        DBT_PATH path;
        uint32_t position = 7;
        uint8_t type = 0;
        // Starts as true, so the check below passes only if the find itself clears it.
        bool found = true;
        ASSERT_TRUE(DbtNumFind(kNodeFile, typed, root, Partner(9999).m_dba, &path, &position, &type, &found));
        EXPECT_FALSE(found);
        EXPECT_EQ(path.m_depth, 0);
        EXPECT_EQ(_db_error, kDbOk);
    }
}

// A damaged leaf (too short for a node, not whole entries, or marked as an
// inner node) stops with 201 a step within it, a step into it and a find
// that has to pass it; a partner before it is still found.
TEST_P(SetTree, ADamagedLeafStopsStepsAndFindsThatReachIt)
{
    enum class Damage { kShort, kPartEntry, kInnerMark };
    for (Damage damage : {Damage::kShort, Damage::kPartEntry, Damage::kInnerMark}) {
        for (bool typed : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(damage)) + (typed ? " typed" : " untyped"));
            const dba root = BuildTree(ClSetTreeKind{typed, true}, 2, 2, 5, 3);
            // The paths are collected while the tree is still whole. They are needed later to
            // stand inside the damaged leaf, where stepping can no longer lead.
            std::vector<SteppedEntry> stops;
            ASSERT_TRUE(StepThroughNumbered(typed, root, &stops));
            ASSERT_EQ(stops.size(), 15u);
            // The fourth leaf holds positions 10 to 12.
            const dba damaged = DbtNodeAddress(stops[9].m_path.Deepest().m_node);
            uint8_t* bytes = nullptr;
            if (damage == Damage::kInnerMark) {
                // Sets the node bit in the record's first four bytes and leaves its length alone,
                // so the mark alone is at odds with the leaf's place in the tree.
                uint16_t length = 0;
                ASSERT_TRUE(DbpFixRecordForUpdate(kNodeFile, damaged, &bytes, &length));
                LeStore32(bytes, LeLoad32(bytes) | kDbaNodeBit);
            } else {
                ASSERT_TRUE(DbpResizeRecord(kNodeFile, damaged, damage == Damage::kShort ? 3 : 7, &bytes));
            }
            ASSERT_TRUE(DbpReleaseRecord(bytes));
            std::vector<SteppedEntry> partial;
            EXPECT_FALSE(StepThroughNumbered(typed, root, &partial));
            EXPECT_EQ(_db_error, kDbtErrPath);
            // Leaves one to three give 3 entries each; the step from position 9 into the fourth
            // leaf is the one that fails.
            EXPECT_EQ(partial.size(), 9u);
            // The indexes count from 0: from 10 (position 11) the step goes forward or back within
            // the damaged leaf, and from 8 (position 9), the third leaf's last entry, it goes into
            // it.
            for (const auto& [from, forward] : {std::pair{10, true}, std::pair{10, false}, std::pair{8, true}}) {
                DBT_PATH path = stops[from].m_path;
                DBT_ENTRY entry;
                bool moved = true;
                // Cleared so that the code checked below must come from this call and not from the
                // one before.
                _db_error = kDbOk;
                EXPECT_FALSE((forward ? DbtNumNext : DbtNumPrev)(kNodeFile, typed, &path, &entry, &moved)) << from;
                EXPECT_EQ(_db_error, kDbtErrPath) << from;
                EXPECT_FALSE(moved) << from;
            }

            DBT_PATH path;
            uint32_t position = 0;
            uint8_t type = 0;
            bool found = false;
            ASSERT_TRUE(DbtNumFind(kNodeFile, typed, root, stops[8].m_entry.m_dba, &path, &position, &type, &found));
            EXPECT_TRUE(found);
            EXPECT_EQ(position, 9u);
            // One partner in the damaged leaf, one behind it and one that is nowhere. A numbered
            // tree is not sorted by address, so a find has to go through the leaves in order and
            // meets the damage in all three cases.
            for (dba sought : {stops[10].m_entry.m_dba, stops[14].m_entry.m_dba, Partner(9999).m_dba}) {
                _db_error = kDbOk;
                EXPECT_FALSE(DbtNumFind(kNodeFile, typed, root, sought, &path, &position, &type, &found));
                EXPECT_EQ(_db_error, kDbtErrPath);
                EXPECT_FALSE(found);
            }
        }
    }
}

TEST_P(SetTree, SteppingAndPathRefusals)
{
    ClTestLink link(false, false);
    for (uint32_t n = 0; n < 3; ++n)
        ASSERT_TRUE(link.Insert(Partner(n)));
    DBT_PATH path;
    DBT_ENTRY entry;
    bool moved = true;
    ASSERT_TRUE(DbtLast(kNodeFile, false, link.m_value.m_dba, &path, &entry));
    // Stepping off the end succeeds with moved == false and empties the path. The next step has no
    // place to start from and is refused with kDbtErrPath, so a caller must stop at moved == false
    // or set the path anew, as DbtFirst does below.
    ASSERT_TRUE(DbtNext(kNodeFile, false, &path, &entry, &moved));
    EXPECT_FALSE(moved);
    EXPECT_EQ(path.m_depth, 0);
    EXPECT_FALSE(DbtNext(kNodeFile, false, &path, &entry, &moved));
    EXPECT_EQ(_db_error, kDbtErrPath);
    ASSERT_TRUE(DbtFirst(kNodeFile, false, link.m_value.m_dba, &path, &entry));
    EXPECT_TRUE(DbtAtFirst(path));
    ASSERT_TRUE(DbtPrev(kNodeFile, false, &path, &entry, &moved));
    EXPECT_FALSE(moved);

    DBT_PATH deep;
    for (uint16_t level = 0; level < kDbtPathLevels; ++level)
        ASSERT_TRUE(DbtPathPush(&deep, DbtNodePointer(DbaMake(1, 1)), 0, 0));
    // All kDbtPathLevels levels are in use, so one more push fails. It also empties the path
    // instead of leaving the full one in place.
    EXPECT_FALSE(DbtPathPush(&deep, DbtNodePointer(DbaMake(1, 1)), 0, 0));
    EXPECT_EQ(deep.m_depth, 0);
    EXPECT_EQ(_db_error, kDbtErrPath);
}

TEST_P(SetTree, FreeingDeletesEveryNode)
{
    const ClSetTreeKind shape{false, false};
    const dba root = BuildTree(shape, 1, 3, 3, 600);
    ClSetNode node;
    ASSERT_TRUE(DbtReadNode(kNodeFile, shape, root, &node));
    // The addresses of the root and its three leaves are gathered before the tree is freed, since
    // the root can't be read for them afterwards.
    std::vector<dba> nodes{root, node.m_first};
    nodes.insert(nodes.end(), node.m_children.begin(), node.m_children.end());
    ASSERT_TRUE(DbtFreeTree(kNodeFile, false, root));
    for (dba pointer : nodes)
        EXPECT_FALSE(DbtReadNode(kNodeFile, shape, pointer, &node));
    EXPECT_TRUE(DbtFreeTree(kNodeFile, false, Partner(1).m_dba));  // a single partner: nothing to free
    // An empty link's value is accepted as well, so callers may free a link without first checking
    // what it holds.
    EXPECT_TRUE(DbtFreeTree(kNodeFile, false, 0));
}

}  // namespace
