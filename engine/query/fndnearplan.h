// ClFndNearPlan: a near filter's tree laid out once per query for the
// evaluation the filter runs at every document: walking it asks no
// virtual accessor, sets no node's state and clears none before the next
// document.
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
// A tree of more than one test none of whose nodes can stay undecided once
// its operands ran (the and/or/not logic over the groups, without
// constants) is laid out as a program of its tests: each test says which
// test runs next, or what the tree's state is, after a pass and after a
// fail, so an evaluation is one step per test it runs, in the same order.
// Any other tree is laid out as a flat array in pre-order, evaluated node
// by node.
//
// A program is laid out a second time for the documents a search's walk
// brings, with the tests the walk has answered already (single words it
// stands on at every document it brings) taken as passed: the same
// answers, without asking those words again.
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
    // Lays out tree, every leaf of which holds a distance filter; walked:
    // the filters that pass at every document the search's walk brings.
    void Build(const ClFndLogicNode& tree, const std::vector<const ClFndDistFilter*>& walked = {});
    void Clear()
    {
        m_nodes.clear();
        m_steps.clear();
    }
    bool IsEmpty() const { return m_nodes.empty() && m_steps.empty(); }

    // The tree's state for the document at id with its tests at distance:
    // 1 passes, -1 fails, 0 undecided. Not on an empty plan.
    LONG Evaluate(const ClDocId* id, uint32_t distance) const
    {
        return m_steps.empty() ? Operand(0, id, distance) : RunSteps(m_start, id, distance);
    }
    // Evaluate for a document the search's walk brought: the walked
    // filters are not asked.
    LONG EvaluateWalked(const ClDocId* id, uint32_t distance) const
    {
        return m_steps.empty() ? Operand(0, id, distance) : RunSteps(m_startWalked, id, distance);
    }

private:
    static constexpr int32_t kNone = -1;

    // The program's step: a test and where each of its answers leads, a
    // step's place or the tree's state as kPassed or kFailed.
    struct Step {
        ClFndDistFilter* m_filter;
        int32_t m_next[2];  // after a fail, after a pass
    };
    static constexpr int32_t kPassed = -1;
    static constexpr int32_t kFailed = -2;

    // The states node can take once run, as a mask of bit state + 1; with
    // *steps false when some node can stay undecided, or an operator would
    // run its second operand after either state of its first (the program
    // would repeat it).
    static unsigned States(const ClFndLogicNode& node, bool* steps);
    // Lays out node's tests to go on at onFail or onPass with its state:
    // the place of its first test (or where a test of passed leads: passed
    // filters get no step).
    int32_t AddSteps(const ClFndLogicNode& node, int32_t onFail, int32_t onPass,
                     const std::vector<const ClFndDistFilter*>& passed);
    // The program's evaluation from at; out of line, so that a tree of one
    // group, laid out as nodes, is evaluated without a loop's room.
    [[gnu::noinline]] LONG RunSteps(int32_t at, const ClDocId* id, uint32_t distance) const;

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
    // The program, its first test and its first test for a document the
    // walk brought (or kPassed, or kFailed); empty when the tree is laid
    // out as nodes.
    std::vector<Step> m_steps;
    int32_t m_start = 0;
    int32_t m_startWalked = 0;
};
