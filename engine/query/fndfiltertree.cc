/*
 * Turns the logic above a query's near groups into a tree whose leaves hold distance filters, and
 * keeps a flat list of those filters beside it. Shape makes the filters and lists them as it
 * recurses, and Build then takes over both tree and list, or deletes what was made. Copies share
 * the filter pointers, so DeleteFilters may run on only one of them.
 */
#include "engine/query/fndfiltertree.h"

#include <memory>
#include <utility>

namespace {

// Recurses into first operands and loops along second ones, so filters come out left to right.
void CollectLeafFilters(const ClFndLogicNode* node, std::vector<ClFndDistFilter*>* out)
{
    for (; node; node = node->GetOp2()) {
        if (node->IsLeaf()) {
            if (auto* filter = dynamic_cast<ClFndDistFilter*>(node->GetObj()))
                out->push_back(filter);
            return;
        }
        CollectLeafFilters(node->GetOp1(), out);
    }
}

// The filter tree of a shaped node: near groups and single words become
// leaves holding a new filter (listed in filters), and, or and constants
// keep their shape. Null when a group cannot be made into a filter; the
// filters made so far stay listed for the caller to delete.
std::unique_ptr<ClFndLogicNode> Shape(ClFndLogicNode* node, std::vector<ClFndDistFilter*>* filters)
{
    if (node->IsLeaf() || node->GetOp() == ClFndNearTree::OP_NEAR) {
        auto filter = std::make_unique<ClFndDistFilter>();
        if (!filter->Build(node))
            return nullptr;
        // Listed before its leaf exists, so the caller can still delete it when a later operand
        // fails.
        filters->push_back(filter.release());
        return std::make_unique<ClFndLogicNode>(*filters->back());
    }
    const BYTE op = node->GetOp();
    if (op != ClFndLogicNode::OP_AND && op != ClFndLogicNode::OP_OR) {
        if (op != ClFndLogicNode::OP_NONE)
            return nullptr;
        return std::make_unique<ClFndLogicNode>(*node);  // a constant or empty
    }
    std::unique_ptr<ClFndLogicNode> first = node->GetOp1() ? Shape(node->GetOp1(), filters) : nullptr;
    // Null means failure only where the operand exists; a missing operand is allowed.
    if (node->GetOp1() && !first)
        return nullptr;
    std::unique_ptr<ClFndLogicNode> second = node->GetOp2() ? Shape(node->GetOp2(), filters) : nullptr;
    if (node->GetOp2() && !second)
        return nullptr;
    // An operator with one operand collapses into it; with none the result is null, which Build
    // takes as failure.
    if (!first || !second)
        return first ? std::move(first) : std::move(second);
    if (op == ClFndLogicNode::OP_AND)
        *first &= second.release();
    else
        *first |= second.release();
    return first;
}

}  // namespace

ClFndFilterTree::ClFndFilterTree(const ClFndLogicNode& node) : ClFndNearTree(node) { CollectFilters(); }

ClFndFilterTree::ClFndFilterTree(ClFndLogicNode&& node) : ClFndNearTree(std::move(node)) { CollectFilters(); }

ClFndFilterTree::ClFndFilterTree(const ClFndFilterTree& other) : ClFndNearTree(other), m_filters(other.m_filters) {}

ClFndFilterTree& ClFndFilterTree::operator=(const ClFndFilterTree& other)
{
    ClFndNearTree::operator=(other);
    m_filters = other.m_filters;
    return *this;
}

ClFndFilterTree& ClFndFilterTree::operator=(ClFndFilterTree&& other)
{
    ClFndLogicNode::operator=(std::move(other));
    m_filters = std::move(other.m_filters);
    // Leaves the source nothing to delete, as the filters now belong to this tree's list.
    other.m_filters.clear();
    return *this;
}

void ClFndFilterTree::CollectFilters()
{
    m_filters.clear();
    CollectLeafFilters(this, &m_filters);
}

void ClFndFilterTree::DeleteFilters()
{
    for (ClFndDistFilter* filter : m_filters)
        delete filter;
    m_filters.clear();
}

int ClFndFilterTree::Build(ClFndNearTree t)
{
    // t is a by-value parameter, so reshaping it leaves the caller's tree alone.
    if (!t.ConvertLT() || !IsEmpty())
        return 0;
    std::vector<ClFndDistFilter*> made;
    std::unique_ptr<ClFndLogicNode> shaped = Shape(&t, &made);
    if (!shaped) {
        for (ClFndDistFilter* filter : made)
            delete filter;
        return 0;
    }
    // The base assignment moves only the nodes; made already lists their filters, so no walk is
    // needed.
    ClFndLogicNode::operator=(std::move(*shaped));
    m_filters = std::move(made);
    return 1;
}
