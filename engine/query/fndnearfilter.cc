#include "engine/query/fndnearfilter.h"

namespace {

// Runs the distance tests of node's undecided leaves in pre-order until
// node is decided or none is left, passing over decided sub-trees; after
// each test the nodes above the leaf are evaluated again as far as the
// test changed them. That is the order, and the tests, of taking the first
// undecided leaf of the whole tree and evaluating the whole tree after
// each test: a node's state changes only when an operand's does, so one
// that stays undecided leaves every node above it as it was.
void RunTests(ClFndLogicNode* node, const ClDocId* id, uint32_t distance)
{
    if (node->IsLeaf()) {
        // Build makes every leaf of the tree hold a distance filter (the
        // logic above the groups adds only operators and constants).
        auto* filter = static_cast<ClFndDistFilter*>(node->GetObj());
        node->SetState(filter->Check(id, distance) ? 1 : -1);
        return;
    }
    for (ClFndLogicNode* operand : {node->GetOp1(), node->GetOp2()}) {
        if (!operand || operand->GetState() != 0)
            continue;
        RunTests(operand, id, distance);
        if (node->CalculateHere() != 0)
            return;
    }
}

}  // namespace

ClFndNearFilter::~ClFndNearFilter() { ClearLeaves(); }

void ClFndNearFilter::ClearLeaves()
{
    m_alone = nullptr;
    m_tree.DeleteFilters();
    m_tree.RemoveAll(1);
}

int ClFndNearFilter::Build(const ClFndLogicNode& include, const ClFndLogicNode& exclude)
{
    ClearLeaves();
    ClFndFilterTree in;
    if (!in.Build(ClFndNearTree(include)))
        return 0;
    ClFndFilterTree out;
    if (!out.Build(ClFndNearTree(exclude))) {
        in.DeleteFilters();
        return 0;
    }
    // The filters are listed before Update, which may leave some out of the
    // tree: the list still deletes them.
    m_tree = ClFndFilterTree(in & !out);
    m_tree.Update(1, nullptr);
    m_alone = m_tree.IsLeaf() ? static_cast<ClFndDistFilter*>(m_tree.GetObj()) : nullptr;
    return 1;
}

int ClFndNearFilter::Check(const ClDocId* id, uint32_t distance)
{
    // A tree of one test is that test: the tree's state is set as the
    // evaluation would leave it, without walking it.
    if (m_alone) {
        const int pass = m_alone->Check(id, distance) ? 1 : 0;
        m_tree.SetState(pass ? 1 : -1);
        return pass;
    }
    m_tree.SetUndef();
    if (m_tree.IsEmpty())
        return 1;
    RunTests(&m_tree, id, distance);
    return m_tree.Calculate() == 1 ? 1 : 0;
}
