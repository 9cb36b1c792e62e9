// The index B-tree of one key and one owner record: search, stepping,
// insertion with node splits, deletion with merges and redistribution, and
// removal of the whole tree. Nodes (recdb/indexnode.h) are records of the
// page layer in the key's data file of the current database, fixed only
// while one is read or written.
//
// The tree is a B+-tree: leaf entries hold a key and the dba of the record
// (or duplicate set) that has it; an inner entry holds a child's dba and
// the highest key of the child's subtree. Entries ascend at every level;
// an empty tree has root 0.
//
// Every operation returns 0 or an engine code: 407 beyond the end or past
// the edge, 408 an empty tree, 404 a tree whose shape is broken (a missing
// root, a non-root node without a sibling), 413 a node at the wrong level
// or a tree that would pass 8 levels, 417, 418 and 421 from decoding a
// node, 422 two siblings that fit neither one nor two nodes, page-layer
// codes (1-6) as they come.
#pragma once

#include <cstdint>
#include <vector>

#include "recdb/dba.h"
#include "recdb/indexkey.h"
#include "recdb/indexnode.h"

// The index path: where the control block stands in the tree, level by
// level. Level 0 is the leaf; m_node[m_top] is the root (0: the tree is
// empty). Edge bits: bit l of the low byte when the position at level l is
// its node's last entry, bit l of the high byte when it is the first.
struct IDX_PATH {
    uint8_t m_top = 0;
    uint8_t m_level = 0;
    uint16_t m_edges = 0;
    dba m_node[kIdxMaxLevels] = {};
    uint16_t m_position[kIdxMaxLevels] = {};

    dba Root() const { return m_node[m_top]; }
};

// What every tree operation needs besides the path.
struct IDX_TREE {
    uint16_t m_file = 0;             // the data file of the key's nodes
    const IDX_KEY_DESC* m_desc = nullptr;
};

enum IdxSearchMode : uint16_t { kIdxSearchGreaterEqual = 8, kIdxSearchGreater = 9 };
enum IdxStepMode : uint16_t { kIdxStepNext = 1, kIdxStepPrevious = 2, kIdxStepFirst = 3, kIdxStepLast = 4 };

// Makes root the tree of path: reads its level into the top (413 above 7).
// Root 0 gives an empty path and 408.
[[nodiscard]] uint16_t IdxSetRoot(const IDX_TREE& tree, dba root, IDX_PATH* path);

class IdxFixedNode;

// Descends to the first leaf entry not below key (mode 8) or above it
// (mode 9); *exact when mode 8 found an equal entry. 407 when no entry
// qualifies, with the path below the root undefined. With `leaf`, a search
// that succeeds leaves the leaf it reached fixed there, for an insertion
// into it (IdxInsertEntry); on failure nothing stays fixed.
[[nodiscard]] uint16_t IdxSearch(const IDX_TREE& tree, IDX_PATH* path, const uint8_t* key, uint32_t keyLength,
                                 uint16_t mode, bool* exact, IdxFixedNode* leaf = nullptr);

// The find modes 5-9 on top of the search (5: greatest below key; 6:
// greatest not above; 7: equal; 8: smallest not below; 9: smallest above).
// A find without result gives 407 and leaves the path as it was; 405 for
// another mode. With `leaf`, a find of mode 7, 8 or 9 that succeeds leaves
// the path's leaf fixed there, for reading the entry it found
// (IdxCurrentEntryDba); otherwise nothing stays fixed.
[[nodiscard]] uint16_t IdxFind(const IDX_TREE& tree, IDX_PATH* path, const uint8_t* key, uint32_t keyLength,
                               uint16_t mode, bool* exact, IdxFixedNode* leaf = nullptr);

// Steps 1 next, 2 previous, 3 first, 4 last. A step past either end gives
// 407 and leaves the path where it was. 405 for another step.
[[nodiscard]] uint16_t IdxStep(const IDX_TREE& tree, IDX_PATH* path, uint16_t step);

// The leaf entry at the path's position.
[[nodiscard]] uint16_t IdxCurrentEntry(const IDX_TREE& tree, const IDX_PATH& path, IdxEntry* entry);
// The dba of that entry alone, copying nothing else. A `leaf` that holds
// the path's leaf fixed (a find left it so) is read instead of fixing the
// leaf anew; it is released in either case.
[[nodiscard]] uint16_t IdxCurrentEntryDba(const IDX_TREE& tree, const IDX_PATH& path, dba* address,
                                          IdxFixedNode* leaf = nullptr);

// Gives the leaf entry at the position a new dba (its key stays).
[[nodiscard]] uint16_t IdxSetEntryDbaAt(const IDX_TREE& tree, const IDX_PATH& path, dba address);

// Where an insertion landed: the path to the leaf it went into in place
// and after the leaf's other entries (no node moved, split or rewritten,
// separators raised where they stood), that leaf's lowest and highest
// keys, and the count of index changes then. Its caller keeps it, and the
// next insertion tries that leaf before a search from the root
// (IdxSearchLanding): keys that come in order go into the same leaf. Any
// change of any index node since, and any open, close or undo of a
// database, makes it stale.
struct IDX_LANDING {
    uint32_t m_changes = 0;  // IdxChangeCount() after the insertion; 0: nothing kept
    IDX_PATH m_path;
    IdxEntry m_first;
    IdxEntry m_last;
};

// The count of changes of index nodes (and of opens, closes and undos of
// databases), never 0; IdxNoteChange counts one.
uint32_t IdxChangeCount();
void IdxNoteChange();

// Positions path in the leaf of landing when nothing changed since it was
// kept, path has its root, and key (mode 8) lies within the leaf's keys,
// or above them when the leaf is the tree's last: *exact as IdxSearch
// gives it, *after when the key is above every key (the position is then
// the last entry, as a step to the last entry leaves it). False, the path
// untouched, when the search from the root must run. With `leaf`, a true
// answer leaves the leaf fixed there, as IdxSearch does.
bool IdxSearchLanding(const IDX_TREE& tree, const IDX_LANDING& landing, IDX_PATH* path, const uint8_t* key,
                      uint32_t keyLength, bool* exact, bool* after, IdxFixedNode* leaf = nullptr);

// Inserts entry into the leaf before the path's position, or after it
// when `after` is set (a key beyond every key, after a step to the last
// entry); in an empty tree it makes a leaf root. Separators above are
// raised to stay the highest keys of their subtrees. Afterwards the path
// keeps only its root and top. landing (when given) receives where the
// entry landed, or is emptied when it did not land in place after the
// leaf's other entries. `leaf`, when fixed, is the path's leaf as the
// search left it (nothing may have moved records since): the insertion
// takes it over instead of fixing the leaf again, and releases it.
[[nodiscard]] uint16_t IdxInsertEntry(const IDX_TREE& tree, IDX_PATH* path, const IdxEntry& entry, bool after,
                                      IDX_LANDING* landing = nullptr, IdxFixedNode* leaf = nullptr);

// Deletes the leaf entry at the path's position, merging or redistributing
// nodes that fall below the minimum fill and lowering separators whose
// subtree lost its highest key. Afterwards the path keeps only its root.
[[nodiscard]] uint16_t IdxDeleteEntry(const IDX_TREE& tree, IDX_PATH* path);

// Deletes every node of the tree, calling release (when given) with the
// dba of every leaf entry first; stops at release's first nonzero code.
// The path is left empty.
[[nodiscard]] uint16_t IdxDeleteTree(const IDX_TREE& tree, IDX_PATH* path, uint16_t (*release)(void*, dba),
                                     void* context);

// Checks the whole tree: every node decodes at its level, entries ascend
// strictly, every inner entry's key equals its child's last key. Fills
// leaves (when given) with the leaf entries in order. 0 or the first code.
[[nodiscard]] uint16_t IdxCheckTree(const IDX_TREE& tree, dba root, std::vector<IdxEntry>* leaves);

// --- Test hooks: boundary markers counted since the last reset.
enum IdxMark {
    kIdxMarkMoved,          // a grown node moved to a new record
    kIdxMarkSplit,          // a node split in two
    kIdxMarkNewRoot,        // a split root gave a new level
    kIdxMarkMerge,          // two siblings merged
    kIdxMarkRedistribute,   // two siblings shared their entries anew
    kIdxMarkBoundaryKept,   // redistribution found the boundary in place
    kIdxMarkRootCollapse,   // an inner root with one entry gave way to its child
    kIdxMarkLanded,         // an insertion found its leaf where the last one landed
    kIdxMarkCount
};
uint32_t IdxTestMark(IdxMark mark);
void IdxTestResetMarks();
