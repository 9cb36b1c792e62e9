#include "engine/query/fndnearplan.h"

#include <algorithm>

void ClFndNearPlan::Build(const ClFndLogicNode& tree, const std::vector<const ClFndDistFilter*>& walked)
{
    Clear();
    bool steps = !tree.IsLeaf();
    (void)States(tree, &steps);
    if (!steps) {
        (void)Add(tree);
        return;
    }
    m_start = AddSteps(tree, kFailed, kPassed, {});
    m_startWalked = walked.empty() ? m_start : AddSteps(tree, kFailed, kPassed, walked);
}

unsigned ClFndNearPlan::States(const ClFndLogicNode& node, bool* steps)
{
    constexpr unsigned kTested = 1u << 0 | 1u << 2;  // a test fails or passes
    if (node.IsLeaf())
        return kTested;
    const ClFndLogicNode* op1 = node.GetOp1();
    const ClFndLogicNode* op2 = node.GetOp2();
    // A program starts an operator at its first operand.
    if (!op1)
        *steps = false;
    const unsigned first = op1 ? States(*op1, steps) : 1u << 1;
    const unsigned second = op2 ? States(*op2, steps) : 0;
    unsigned states = 0;
    int goOn = 0;
    for (LONG f = -1; f <= 1; ++f) {
        if (!(first & 1u << (f + 1)))
            continue;
        if (const LONG state = ClFndLogicNode::Combine(node.GetOp(), f, 0)) {
            states |= 1u << (state + 1);
            continue;
        }
        ++goOn;
        if (!op2)
            states |= 1u << 1;
        for (LONG s = -1; s <= 1; ++s)
            if (second & 1u << (s + 1))
                states |= 1u << (ClFndLogicNode::Combine(node.GetOp(), f, s) + 1);
    }
    if (states & 1u << 1 || goOn > 1)
        *steps = false;
    return states;
}

int32_t ClFndNearPlan::AddSteps(const ClFndLogicNode& node, int32_t onFail, int32_t onPass,
                                const std::vector<const ClFndDistFilter*>& passed)
{
    if (node.IsLeaf()) {
        // The filter tree's leaves each hold a distance filter (the logic
        // above the groups adds only operators and constants).
        auto* filter = static_cast<ClFndDistFilter*>(node.GetObj());
        if (std::find(passed.begin(), passed.end(), filter) != passed.end())
            return onPass;
        m_steps.push_back(Step{filter, {onFail, onPass}});
        return static_cast<int32_t>(m_steps.size() - 1);
    }
    // States let through only operators with a first operand whose every
    // state decides them or runs the second, which then decides them, for
    // one of the two.
    const BYTE op = node.GetOp();
    auto next = [&](LONG state) { return state == 1 ? onPass : onFail; };
    int32_t after[2];
    for (LONG f : {-1, 1}) {
        const LONG state = ClFndLogicNode::Combine(op, f, 0);
        after[f > 0 ? 1 : 0] = state ? next(state)
                                     : AddSteps(*node.GetOp2(), next(ClFndLogicNode::Combine(op, f, -1)),
                                                next(ClFndLogicNode::Combine(op, f, 1)), passed);
    }
    return AddSteps(*node.GetOp1(), after[0], after[1], passed);
}

LONG ClFndNearPlan::RunSteps(int32_t at, const ClDocId* id, uint32_t distance) const
{
    while (at >= 0) {
        const Step& step = m_steps[static_cast<size_t>(at)];
        const bool passed = step.m_filter->FoundAlone(id) || step.m_filter->Check(id, distance);
        at = step.m_next[passed ? 1 : 0];
    }
    return at == kPassed ? 1 : -1;
}

int32_t ClFndNearPlan::Add(const ClFndLogicNode& node)
{
    const auto at = static_cast<int32_t>(m_nodes.size());
    m_nodes.push_back(Node{nullptr, kNone, kNone, node.GetOp()});
    if (node.IsLeaf()) {
        m_nodes[at].m_filter = static_cast<ClFndDistFilter*>(node.GetObj());
        return at;
    }
    // The places are set after each operand is added: adding may move the
    // array.
    if (const ClFndLogicNode* op1 = node.GetOp1()) {
        const int32_t first = Add(*op1);
        m_nodes[at].m_op1 = first;
    }
    if (const ClFndLogicNode* op2 = node.GetOp2()) {
        const int32_t second = Add(*op2);
        m_nodes[at].m_op2 = second;
    }
    return at;
}

LONG ClFndNearPlan::Run(int32_t at, const ClDocId* id, uint32_t distance) const
{
    const Node& node = m_nodes[static_cast<size_t>(at)];
    // A node is evaluated again after each operand run, the operand not
    // yet run counting as undecided; a node without operands (a constant
    // made undecided for the evaluation) stays undecided.
    LONG first = 0;
    if (node.m_op1 != kNone) {
        first = Operand(node.m_op1, id, distance);
        if (const LONG state = ClFndLogicNode::Combine(node.m_op, first, 0))
            return state;
    }
    if (node.m_op2 == kNone)
        return 0;
    return ClFndLogicNode::Combine(node.m_op, first, Operand(node.m_op2, id, distance));
}
