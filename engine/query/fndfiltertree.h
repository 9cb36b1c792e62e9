// ClFndFilterTree: the logic of a query above its near groups (and, or,
// constants), whose leaves hold a distance filter (ClFndDistFilter) for
// each near group or single word, with the list of those filters.
//
// The list does not own the filters: whoever built the tree deletes them
// (the near filter does, engine/query/fndnearfilter.h). Copies list the same
// filters.
#pragma once

#include <vector>

#include "engine/query/fnddistfilter.h"
#include "engine/query/fndneartree.h"

class ClFndFilterTree : public ClFndNearTree {
public:
    ClFndFilterTree() = default;
    // Same shape as node; every distance filter among its leaf objects is
    // listed, in pre-order.
    explicit ClFndFilterTree(const ClFndLogicNode& node);
    // The same, taking node's tree over without a copy.
    explicit ClFndFilterTree(ClFndLogicNode&& node);
    ClFndFilterTree(const ClFndFilterTree& other);
    ClFndFilterTree& operator=(const ClFndFilterTree& other);
    ClFndFilterTree& operator=(ClFndFilterTree&& other);

    // Builds this (empty) tree from t brought into shape (ConvertLT): 1, or
    // 0 when t cannot be shaped, this tree is not empty, or a group cannot
    // be made into a filter; after a failure no filter made is left.
    virtual int Build(ClFndNearTree t);

    const std::vector<ClFndDistFilter*>& GetFilters() const { return m_filters; }
    // Deletes every listed filter and empties the list (the tree's leaves
    // then point at nothing: empty the tree too, or let it go).
    void DeleteFilters();

private:
    void CollectFilters();

    std::vector<ClFndDistFilter*> m_filters;  // not owned
};
