// ClFndNearPlan: a near filter's tree laid out once per query as a flat
// array in pre-order, for the evaluation the filter runs at every
// document: walking it asks no virtual accessor, sets no node's state and
// clears none before the next document.
//
// The evaluation runs the distance tests of undecided leaves in
// pre-order until the tree is decided or none is left, passing over
// decided sub-trees: after each test the nodes above it are evaluated
// again as far as the test changed them. That is the order, and the tests,
// of taking the first undecided leaf of the whole tree and evaluating the
// whole tree after each test: a node's state changes only when an
// operand's does, so one that stays undecided leaves every node above it
// as it was.
//
// The plan points at the tree's distance filters and owns none: it is laid
// out again whenever the tree changes. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model/docid.h"
#include "common/model/fndlogicnode.h"
#include "engine/query/fnddistfilter.h"

class ClFndNearPlan {
public:
    // Lays out tree, every leaf of which holds a distance filter.
    void Build(const ClFndLogicNode& tree);
    void Clear() { m_nodes.clear(); }
    bool IsEmpty() const { return m_nodes.empty(); }

    // The tree's state for the document at id with its tests at distance:
    // 1 passes, -1 fails, 0 undecided. Not on an empty plan.
    LONG Evaluate(const ClDocId* id, uint32_t distance) const { return Operand(0, id, distance); }

private:
    static constexpr int32_t kNone = -1;

    struct Node {
        ClFndDistFilter* m_filter;  // a leaf's test, else null
        int32_t m_op1;              // the operands' places, or kNone
        int32_t m_op2;
        BYTE m_op;
    };

    int32_t Add(const ClFndLogicNode& node);
    // The state of the sub-tree at at: a leaf's test runs here, an
    // operator's operands in Run.
    LONG Operand(int32_t at, const ClDocId* id, uint32_t distance) const
    {
        const Node& node = m_nodes[static_cast<size_t>(at)];
        return node.m_filter ? Test(node, id, distance) : Run(at, id, distance);
    }
    static LONG Test(const Node& leaf, const ClDocId* id, uint32_t distance)
    {
        return leaf.m_filter->Check(id, distance) ? 1 : -1;
    }
    // An operator's state: its operands run in order until it is decided.
    LONG Run(int32_t at, const ClDocId* id, uint32_t distance) const;

    std::vector<Node> m_nodes;
};
