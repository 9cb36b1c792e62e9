#include "engine/query/fndneartree.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/wordindex/fndsyntree.h"
#include "engine/query/fndwordobj.h"

namespace {

using OperUpFn = void (ClFndLogicNode::*)(int);

bool IsOp(const ClFndLogicNode* node, BYTE op) { return node && node->GetOp() == op; }

bool IsAndOrNear(const ClFndLogicNode* node)
{
    return IsOp(node, ClFndLogicNode::OP_AND) || IsOp(node, ClFndNearTree::OP_NEAR);
}

// The nodes of a tree that carry a leaf object, in pre-order.
void CollectLeaves(ClFndLogicNode* node, std::vector<ClFndLogicNode*>* out)
{
    for (; node; node = node->GetOp2()) {
        if (node->IsLeaf()) {
            out->push_back(node);
            return;
        }
        CollectLeaves(node->GetOp1(), out);
    }
}

// node's tree rebuilt with every and turned into or. The assignment forms
// move a node into its new parent without copying, so a rebuild costs one
// node per node.
std::unique_ptr<ClFndLogicNode> WithoutAnd(const ClFndLogicNode& node)
{
    if (node.IsLeaf()) {
        auto leaf = std::make_unique<ClFndLogicNode>(*node.GetObj());
        leaf->SetState(node.GetState());
        return leaf;
    }
    const BYTE op = node.GetOp();
    if (!(op & ClFndLogicNode::OP_BINARY) || !node.GetOp1() || !node.GetOp2()) {
        // Constants, empty nodes and not (which a shaped tree never holds).
        return std::make_unique<ClFndLogicNode>(node);
    }
    std::unique_ptr<ClFndLogicNode> first = WithoutAnd(*node.GetOp1());
    std::unique_ptr<ClFndLogicNode> second = WithoutAnd(*node.GetOp2());
    if (op == ClFndNearTree::OP_NEAR)
        *first += second.release();
    else
        *first |= second.release();
    return first;
}

// Whether every member is a leaf and no two share a leaf object.
bool HasNoRepeatedLeaf(const std::vector<ClFndLogicNode*>& members)
{
    for (size_t a = 0; a < members.size(); ++a) {
        if (!members[a]->IsLeaf())
            return false;
        for (size_t b = 0; b < a; ++b)
            if (members[b]->GetObj() == members[a]->GetObj())
                return false;
    }
    return true;
}

}  // namespace

void ClFndNearTree::CollectMembers(ClFndLogicNode* node, std::vector<ClFndLogicNode*>* out)
{
    const BYTE op = node->GetOp();
    for (ClFndLogicNode* operand : {node->GetOp1(), node->GetOp2()}) {
        if (operand == nullptr)
            continue;
        if (operand->GetOp() == op)
            CollectMembers(operand, out);
        else
            out->push_back(operand);
    }
}

// One rewriting step on node. r remembers whether the node must be
// visited below (the caller asked, or the node changed here); an operand
// set to an and (or near) in near context is distributed, so that near and
// or nodes end up below and nodes. Distributing copies the other operand:
// the budget is spent by that many nodes (and one for the new node) before
// the copy is made, and the step fails once the budget would go negative.
int ClFndNearTree::ConvertLT(ClFndLogicNode* node, int* flag, int near, LONG* budget)
{
    if (!node)
        return 1;
    int r = *flag;
    *flag = 0;
    int context = near;
    int where = 0;
    switch (node->GetOp()) {
    case OP_NONE:
        return 1;
    case OP_OR:
        if (near)
            where = IsAndOrNear(node->GetOp1()) ? 1 : IsAndOrNear(node->GetOp2()) ? 2 : 0;
        break;
    case OP_NEAR:
        context = 1;
        where = IsOp(node->GetOp1(), OP_AND) ? 1 : IsOp(node->GetOp2(), OP_AND) ? 2 : 0;
        break;
    case OP_AND:
        break;
    default:
        return 0;
    }
    if (where) {
        const ClFndLogicNode* copied = where == 1 ? node->GetOp2() : node->GetOp1();
        *budget -= (copied ? copied->GetNodeCount().m_nodes : 0) + 1;
        if (*budget < 0)
            return 0;
        // OperUp is protected in the node class: reached through a pointer
        // to the member as this class inherits it.
        const OperUpFn operUp = &ClFndNearTree::OperUp;
        (node->*operUp)(where);
        *flag = r = 1;
        if (node->GetOp() == OP_AND)
            context = near;
    }
    if (!r)
        return 1;
    int first = 1;
    int second = 1;
    if (!ConvertLT(node->GetOp1(), &first, context, budget) || !ConvertLT(node->GetOp2(), &second, context, budget))
        return 0;
    if (!first && !second)
        return 1;
    int again = 0;
    const int result = ConvertLT(node, &again, context, budget);
    if (again)
        *flag = 1;
    return result;
}

int ClFndNearTree::ConvertLT()
{
    LONG budget = kMaxNodes - GetNodeCount().m_nodes;
    if (budget < 0)
        return 0;
    int flag = 1;
    if (!ConvertLT(this, &flag, 0, &budget))
        return 0;
    Simplify();
    return SimplifyNear();
}

int ClFndNearTree::SimplifyNear() { return SimplifyNear(this); }

int ClFndNearTree::SimplifyNear(ClFndLogicNode* node)
{
    if (!node)
        return 1;
    if (node->GetOp() != OP_NEAR)
        return SimplifyNear(node->GetOp1()) && SimplifyNear(node->GetOp2());

    std::vector<ClFndLogicNode*> members;
    CollectMembers(node, &members);
    if (HasNoRepeatedLeaf(members)) {
        // Single words, each its own: no member holds another's leaves.
        node->Update(0, nullptr);
        return 1;
    }
    std::vector<std::vector<const ClFndLogicObj*>> sets(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        ClFndLogicNode* m = members[i];
        if (m->IsLeaf()) {
            sets[i].push_back(m->GetObj());
            continue;
        }
        if (m->GetOp() != OP_OR)
            return 0;
        std::vector<ClFndLogicNode*> leaves;
        CollectMembers(m, &leaves);
        for (const ClFndLogicNode* leaf : leaves) {
            if (!leaf->IsLeaf())
                return 0;
            sets[i].push_back(leaf->GetObj());
        }
    }
    for (auto& set : sets)
        std::sort(set.begin(), set.end());

    // Of two members whose leaves lie one inside the other, the one with
    // more leaves asks nothing more: it goes (the later one, when equal).
    std::vector<bool> dropped(members.size(), false);
    for (size_t a = 0; a < members.size(); ++a) {
        for (size_t b = a + 1; b < members.size(); ++b) {
            if (dropped[b])
                continue;
            const bool laterIsLarger = sets[a].size() <= sets[b].size();
            const auto& s = laterIsLarger ? sets[a] : sets[b];
            const auto& t = laterIsLarger ? sets[b] : sets[a];
            if (!std::includes(t.begin(), t.end(), s.begin(), s.end()))
                continue;
            members[laterIsLarger ? b : a]->RemoveAll(1);
            if (laterIsLarger)
                dropped[b] = true;
        }
    }
    node->Update(0, nullptr);
    return 1;
}

void ClFndNearTree::ReplaceAnd()
{
    std::unique_ptr<ClFndLogicNode> rebuilt = WithoutAnd(*this);
    ClFndLogicNode::operator=(*rebuilt);
}

ClFndNearTree* ClFndNearTree::SynToNear(const ClFndSynTree* syn, ACCESS_DOC_BASE* store, uint32_t refine,
                                        ClFndWordObjArr* leaves)
{
    if (!syn || !leaves)
        return nullptr;
    auto near = std::make_unique<ClFndNearTree>(*syn);
    std::vector<ClFndLogicNode*> nodes;
    CollectLeaves(near.get(), &nodes);
    for (ClFndLogicNode* node : nodes) {
        const auto* obj = dynamic_cast<const ClFndSynObj*>(node->GetObj());
        if (!obj)
            return nullptr;
        auto* word = new ClFndWordObj(*obj, store, refine);
        leaves->Add(word);
        const LONG state = node->GetState();
        *node = ClFndLogicNode(*word);
        node->SetState(state);
    }
    return near.release();
}

ClFndSynTree* ClFndNearTree::NearToSyn(const ClFndNearTree* near)
{
    if (!near)
        return nullptr;
    // The leaves are swapped in a plain copy, whose nodes own no objects;
    // the synonym tree then takes the shape and owns the new leaves.
    ClFndLogicNode plain(*near);
    std::vector<ClFndLogicNode*> nodes;
    CollectLeaves(&plain, &nodes);
    std::vector<std::unique_ptr<ClFndSynObj>> made;
    for (ClFndLogicNode* node : nodes) {
        const auto* word = dynamic_cast<const ClFndWordObj*>(node->GetObj());
        if (!word)
            return nullptr;
        made.emplace_back(word->NewSynObj());
        const LONG state = node->GetState();
        *node = ClFndLogicNode(*made.back());
        node->SetState(state);
    }
    auto* syn = new ClFndSynTree;
    syn->ClFndLogicNode::operator=(plain);
    for (auto& obj : made)
        obj.release();
    return syn;
}

int ClFndDocObj::IsEqual(const ClFndLogicObj& other) const
{
    const auto* doc = dynamic_cast<const ClFndDocObj*>(&other);
    return doc && doc->m_id == m_id;
}
