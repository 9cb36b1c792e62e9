/*
 * Turns a query into a tree of evaluation nodes, depth first: operands are built one level deeper
 * and then owned by the node above them. An object becomes a leaf node, a NOT a subtraction from
 * the base, other operations a pair node. ORs over stream leaves alone are flattened into one list
 * node once three streams come together. Nodes are reset as they are built, operands before
 * parents, except that a list which an outer OR may still extend is left unreset for it. On
 * failure the caller gets false, and root still holds a node with whatever was built.
 */
#include "search/schbuilder.h"

#include "search/schand.h"
#include "search/schfinderror.h"
#include "search/schleafnode.h"
#include "search/schor.h"
#include "search/schormany.h"
#include "search/schsub.h"

namespace {

bool keepTwoOperandOrs = false;

// Whether node is a stream leaf's node, or an OR over such nodes only.
bool OnlyStreams(const ClSchNode& node)
{
    if (const ClSchLeaf* leaf = node.GetLeaf())
        return leaf->IsStream();
    if (node.GetOperation() != FND_OP_OR)
        return false;
    // MakeOr puts nothing but stream leaves into a list, so its operands need no look of their
    // own.
    if (!node.GetOperands().empty())
        return true;
    return node.GetLeft() && node.GetRight() && OnlyStreams(*node.GetLeft()) && OnlyStreams(*node.GetRight());
}

// Moves the stream leaves' nodes under node (as OnlyStreams found them)
// into out; the ORs between go.
void TakeStreams(std::unique_ptr<ClSchNode> node, std::vector<std::unique_ptr<ClSchLeafNode>>& out)
{
    // Ownership passes from the tree to out, left before right, so the streams keep the query's
    // order.
    if (node->GetLeaf()) {
        out.emplace_back(static_cast<ClSchLeafNode*>(node.release()));
        return;
    }
    if (!node->GetOperands().empty()) {
        for (auto& operand : static_cast<ClSchOrMany*>(node.get())->TakeOperands())
            out.push_back(std::move(operand));
        return;
    }
    auto* pair = static_cast<ClSchPairNode*>(node.get());
    TakeStreams(pair->TakeLeft(), out);
    TakeStreams(pair->TakeRight(), out);
}

// Holds only for a node OnlyStreams accepted: both operands of a pair are followed without a null
// test.
size_t CountStreams(const ClSchNode& node)
{
    if (node.GetLeaf())
        return 1;
    if (!node.GetOperands().empty())
        return node.GetOperands().size();
    return CountStreams(*node.GetLeft()) + CountStreams(*node.GetRight());
}

}  // namespace

void ClSchBuilder::TestKeepTwoOperandOrs(bool keep)
{
    keepTwoOperandOrs = keep;
}

std::unique_ptr<ClSchNode> ClSchBuilder::MakeOr(std::unique_ptr<ClSchNode> left, std::unique_ptr<ClSchNode> right,
                                                int depth)
{
    // Two plain streams stay a two-operand OR. For ((a OR b) OR c) OR d, a OR b counts 2 and stays
    // a pair, c makes 3 and starts a list, and d is appended to it.
    if (!keepTwoOperandOrs && OnlyStreams(*left) && OnlyStreams(*right) &&
        CountStreams(*left) + CountStreams(*right) >= 3) {
        if (!left->GetOperands().empty()) {
            // Already an OR over a list: the right side's streams join it.
            std::vector<std::unique_ptr<ClSchLeafNode>> streams;
            TakeStreams(std::move(right), streams);
            static_cast<ClSchOrMany*>(left.get())->Append(depth, std::move(streams));
            return left;
        }
        std::vector<std::unique_ptr<ClSchLeafNode>> streams;
        TakeStreams(std::move(left), streams);
        TakeStreams(std::move(right), streams);
        // The streams come from different levels of nesting, but all now hang directly under the
        // list.
        for (auto& stream : streams)
            stream->SetDepth(depth + 1);
        return std::make_unique<ClSchOrMany>(m_pContext, depth, std::move(streams));
    }
    // An OR over a list that stays an operand: its reset was left for now.
    if (!left->GetOperands().empty())
        (void)left->Reset(false);
    auto node = std::make_unique<ClSchOr>(m_pContext, depth);
    node->SetOperands(std::move(left), std::move(right));
    return node;
}

bool ClSchBuilder::Build(const ClQuery& query, int depth, std::unique_ptr<ClSchNode>* root)
{
    return Build(query, depth, root, true);
}

// With settle false, an OR that ends as a list comes back without its reset, and the caller must
// extend it or reset it. Every other shape is reset regardless.
bool ClSchBuilder::Build(const ClQuery& query, int depth, std::unique_ptr<ClSchNode>* root, bool settle)
{
    const int operation = query.GetType();
    if (IUnknown* object = query.GetBase()) {
        ClSchLeaf* leaf = m_pContext->GetLeaf(object);
        // GetBase hands over a reference; it is given back here whether or not a leaf was found.
        object->Release();
        if (!leaf) {
            // The object answers no search interface.
            *root = std::make_unique<ClSchPairNode>(m_pContext, operation, depth);
            return false;
        }
        *root = std::make_unique<ClSchLeafNode>(m_pContext, leaf, operation, depth);
        return (*root)->Reset(false);
    }
    if (operation == FND_OP_NOT) {
        // The negated operand, on the right, is built first, so its failure ends the work before
        // the base's node is made.
        std::unique_ptr<ClSchNode> left;
        std::unique_ptr<ClSchNode> right;
        auto failed = [&] { return Failed(operation, depth, std::move(left), std::move(right), root); };
        if (!query.GetOp1()) {
            m_pContext->m_nError = ClFindError::ERR_BAD_TREE;
            return failed();
        }
        // NOT x is every document of the base less x.
        if (!Build(*query.GetOp1(), depth + 1, &right) || !Build(ClQuery(m_pContext->GetBase()), depth + 1, &left))
            return failed();
        auto node = std::make_unique<ClSchSub>(m_pContext, depth);
        node->SetOperands(std::move(left), std::move(right));
        *root = std::move(node);
        return (*root)->Reset(false);
    }
    return BuildPair(operation, query.GetOp1(), query.GetOp2(), depth, root, settle);
}

// Keeps the operands built so far, either of which may be null, under a plain pair node that is
// not reset. Returns false so that callers can return its result directly.
bool ClSchBuilder::Failed(int operation, int depth, std::unique_ptr<ClSchNode> left,
                          std::unique_ptr<ClSchNode> right, std::unique_ptr<ClSchNode>* root)
{
    auto partial = std::make_unique<ClSchPairNode>(m_pContext, operation, depth);
    partial->SetOperands(std::move(left), std::move(right));
    *root = std::move(partial);
    return false;
}

bool ClSchBuilder::BuildAnd(const ClQuery& left, const ClQuery& right, std::unique_ptr<ClSchNode>* root)
{
    return BuildPair(FND_OP_AND, &left, &right, 0, root, true);
}

// Either operand may be null and is then left out of the node.
bool ClSchBuilder::BuildPair(int operation, const ClQuery* op1, const ClQuery* op2, int depth,
                             std::unique_ptr<ClSchNode>* root, bool settle)
{
    std::unique_ptr<ClSchNode> left;
    std::unique_ptr<ClSchNode> right;
    auto failed = [&] { return Failed(operation, depth, std::move(left), std::move(right), root); };
    // Only an OR takes its left operand unsettled (MakeOr settles what it
    // does not take over), and only when it has a right one to join.
    const bool joins = operation == FND_OP_OR && op2;
    if (op1 && !Build(*op1, depth + 1, &left, !joins))
        return failed();
    // Needed when the right operand fails: the left list, still waiting to be joined, gets its
    // reset before it goes into the partial tree.
    auto settleLeft = [&] {
        if (joins && left && !left->GetOperands().empty())
            (void)left->Reset(false);
    };
    if (op2 && !Build(*op2, depth + 1, &right)) {
        settleLeft();
        return failed();
    }
    if (operation == FND_OP_OR && left && right) {
        *root = MakeOr(std::move(left), std::move(right), depth);
        // The outer OR that asked for this list resets it after adding its own streams, so a long
        // chain resets its list once, not at each level.
        if (!settle && !(*root)->GetOperands().empty())
            return true;
    } else {
        settleLeft();
        std::unique_ptr<ClSchPairNode> node;
        if (operation == FND_OP_AND)
            node = std::make_unique<ClSchAnd>(m_pContext, depth);
        else if (operation == FND_OP_OR)
            node = std::make_unique<ClSchOr>(m_pContext, depth);
        else if (operation == FND_OP_SUB)
            node = std::make_unique<ClSchSub>(m_pContext, depth);
        else
            node = std::make_unique<ClSchPairNode>(m_pContext, operation, depth);
        node->SetOperands(std::move(left), std::move(right));
        *root = std::move(node);
    }
    return (*root)->Reset(false);
}
