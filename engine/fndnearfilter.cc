#include "engine/fndnearfilter.h"

namespace {

// The first leaf in pre-order whose state is not decided; a decided node
// is passed over with its sub-tree.
ClFndLogicNode* FirstUndetermined(ClFndLogicNode* node)
{
    for (; node && node->GetState() == 0; node = node->GetOp2()) {
        if (node->IsLeaf())
            return node;
        if (ClFndLogicNode* found = FirstUndetermined(node->GetOp1()))
            return found;
    }
    return nullptr;
}

}  // namespace

ClFndNearFilter::~ClFndNearFilter() { ClearLeaves(); }

void ClFndNearFilter::ClearLeaves()
{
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
    return 1;
}

int ClFndNearFilter::Check(const ClDocId* id, uint32_t distance)
{
    m_tree.SetUndef();
    if (m_tree.IsEmpty())
        return 1;
    while (ClFndLogicNode* leaf = FirstUndetermined(&m_tree)) {
        auto* filter = dynamic_cast<ClFndDistFilter*>(leaf->GetObj());
        leaf->SetState(filter && filter->Check(id, distance) ? 1 : -1);
        const LONG root = m_tree.Calculate();
        if (root != 0)
            return root == 1 ? 1 : 0;
    }
    return m_tree.Calculate() == 1 ? 1 : 0;
}
