#include "engine/query/fndnearplan.h"

void ClFndNearPlan::Build(const ClFndLogicNode& tree)
{
    m_nodes.clear();
    (void)Add(tree);
}

int32_t ClFndNearPlan::Add(const ClFndLogicNode& node)
{
    const auto at = static_cast<int32_t>(m_nodes.size());
    m_nodes.push_back(Node{nullptr, kNone, kNone, node.GetOp()});
    if (node.IsLeaf()) {
        // The filter tree's leaves each hold a distance filter (the logic
        // above the groups adds only operators and constants).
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
