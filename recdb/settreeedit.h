// One change of a set tree (insert or delete) along a path: the nodes on
// the path are rewritten bottom-up, a node that moves has its new pointer
// stored in its parent (or becomes the new root), and numbered trees keep
// their counts along the path.
#pragma once

#include <cstdint>

#include "recdb/settreenode.h"
#include "recdb/settreepath.h"

class ClSetTreeEdit {
public:
    ClSetTreeEdit(uint16_t file, const ClSetTreeKind& kind, DBT_PATH* path)
        : m_file(file), m_kind(kind), m_path(path)
    {
    }

    // Inserts after the deepest level's index.
    bool Insert(const DBT_ENTRY& entry);
    // Removes the deepest level's entry.
    bool Delete();

    // After the change: whether the link value changed, and the new value
    // (a root pointer, a single partner with its type index, or 0).
    bool LinkChanged() const { return m_changed; }
    DBT_ENTRY LinkValue() const { return m_value; }

private:
    bool Read(int32_t level, ClSetNode* node);
    bool Store(int32_t level, const ClSetNode& node);
    bool ReplaceChild(int32_t level, dba pointer);
    bool AddCounts(int32_t level, int32_t delta);
    void SetRoot(dba pointer);

    bool InsertOrdered(int32_t level, const DBT_ENTRY& separator, dba child);
    bool InsertNumbered(int32_t level, dba left, uint32_t leftCount, dba right, uint32_t rightCount);
    bool RebalanceLeaf(int32_t level, ClSetNode* leaf);
    bool DeleteInner(int32_t level, ClSetNode* node, uint32_t entry);
    bool RebalanceInner(int32_t level, ClSetNode* node);

    // A node being rebalanced and the sibling it borrows from or merges
    // with: their pointers and path indexes in their parent; m_fromLeft when
    // the sibling is the left one.
    struct Siblings {
        bool m_fromLeft;
        dba m_self;
        dba m_sibling;
        int32_t m_myIndex;
        int32_t m_siblingIndex;
    };
    // The pair's nodes as one node, merged, in the left one's place; both
    // old nodes freed and the right one's entry removed from the parent at
    // level - 1, which may rebalance the parent in turn.
    bool Merge(int32_t level, ClSetNode* parent, const Siblings& pair, const ClSetNode& merged);

    uint16_t m_file;
    ClSetTreeKind m_kind;
    DBT_PATH* m_path;
    bool m_changed = false;
    DBT_ENTRY m_value;
};

// Where child position c (0 .. entries; ordered: 0 the first child) sits
// in an inner node, as a path index, and the entry index of the separator
// that has it as its child (ordered), or of its own entry (numbered).
int32_t DbtPathIndexOf(const ClSetTreeKind& kind, int32_t position);
int32_t DbtPositionOf(const ClSetTreeKind& kind, int32_t pathIndex);
int32_t DbtChildPositions(const ClSetTreeKind& kind, const ClSetNode& node);
