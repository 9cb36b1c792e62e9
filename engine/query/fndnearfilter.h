// ClFndNearFilter: the near filter of a query text. The search evaluation
// finds documents that hold the query's words as its and/or logic asks,
// without knowing where in a document they stand; the filter evaluates
// that logic again for one document with each near group (and each single
// word) replaced by its distance test, running the tests lazily, only as
// far as the logic above them needs (the order is ClFndNearPlan's).
//
// The filter owns the distance filters of its tree; they point at the
// search connections of the query text's word leaves, so the filter is
// used only while the query text holds its parse. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/query/fndfiltertree.h"
#include "engine/query/fndnearplan.h"

class ClFndNearFilter : public ClFndLogicObj {
public:
    ClFndNearFilter() = default;
    ClFndNearFilter(const ClFndNearFilter&) = delete;
    ClFndNearFilter& operator=(const ClFndNearFilter&) = delete;
    ~ClFndNearFilter() override;

    int IsEqual(const ClFndLogicObj& other) const override { return &other == this; }
    // Non-zero when the document at id passes: the tree's logic over the
    // distance tests at distance. An empty tree passes.
    virtual int Check(const ClDocId* id, uint32_t distance);
    // The filter of include and not exclude (each brought into shape): 1,
    // or 0 when either cannot be made into filters (nothing is kept).
    virtual int Build(const ClFndLogicNode& include, const ClFndLogicNode& exclude);
    // Deletes every distance filter and empties the tree.
    void ClearLeaves();

    const ClFndFilterTree& GetTree() const { return m_tree; }

private:
    // Lays out the plan of the tree just built.
    void BuildPlan();

    ClFndFilterTree m_tree;
    // The tree laid out for the evaluation at each document; empty with
    // the tree.
    ClFndNearPlan m_plan;
};
