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
#include <vector>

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
    // Check for a document the search's walk brought, where every walked
    // word (Build) stands: the same answer, without testing those words.
    int CheckWalked(const ClDocId* id, uint32_t distance)
    {
        return m_plan.IsEmpty() || m_plan.EvaluateWalked(id, distance) == 1 ? 1 : 0;
    }
    // The filter of include and not exclude (each brought into shape): 1,
    // or 0 when either cannot be made into filters (nothing is kept).
    // walked: word leaves that every document the search's walk brings
    // holds, as the walk steps them (its AND's single words).
    virtual int Build(const ClFndLogicNode& include, const ClFndLogicNode& exclude,
                      const std::vector<const ClFndLogicObj*>& walked = {});
    // Deletes every distance filter and empties the tree.
    void ClearLeaves();

    const ClFndFilterTree& GetTree() const { return m_tree; }

private:
    // Lays out the plan of the tree just built, walked as for Build.
    void BuildPlan(const std::vector<const ClFndLogicObj*>& walked);

    ClFndFilterTree m_tree;
    // The tree laid out for the evaluation at each document; empty with
    // the tree.
    ClFndNearPlan m_plan;
};
