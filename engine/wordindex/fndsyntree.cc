#include "engine/wordindex/fndsyntree.h"

#include <algorithm>
#include <memory>

namespace {

// Deletes the leaf objects of node's tree and clears them from their nodes.
void FreeLeafObjects(ClFndLogicNode* node)
{
    for (; node; node = node->GetOp2()) {
        if (node->IsLeaf()) {
            delete node->GetObj();
            node->RemoveAll(0);
            return;
        }
        FreeLeafObjects(node->GetOp1());
    }
}

void CollectLeafObjects(const ClFndLogicNode* node, std::vector<ClFndLogicObj*>* objs)
{
    for (; node; node = node->GetOp2()) {
        if (node->IsLeaf()) {
            objs->push_back(node->GetObj());
            return;
        }
        CollectLeafObjects(node->GetOp1(), objs);
    }
}

// Reads one node in plain form (the objects made are listed in made, which
// owns them until the caller hands them on). Null on any fault.
struct ClSynReader {
    const BYTE* m_cursor;
    const BYTE* m_end;
    std::vector<std::unique_ptr<ClFndSynObj>> m_made;

    std::unique_ptr<ClFndLogicNode> Read(int depth)
    {
        if (depth > ClFndSynTree::kMaxDepth || m_cursor == m_end)
            return nullptr;
        const BYTE tag = *m_cursor++;
        if (tag == ClFndSynTree::TAG_WORD || tag == ClFndSynTree::TAG_ITEM) {
            if (m_end - m_cursor < 4)
                return nullptr;
            m_made.emplace_back(ClFndSynObj::UnPack(&m_cursor, tag == ClFndSynTree::TAG_ITEM));
            return std::make_unique<ClFndLogicNode>(*m_made.back());
        }
        if (tag == ClFndSynTree::TAG_TRUE || tag == ClFndSynTree::TAG_FALSE)
            return std::make_unique<ClFndLogicNode>(tag == ClFndSynTree::TAG_TRUE);
        if (tag == ClFndLogicNode::OP_NOT) {
            auto operand = Read(depth + 1);
            if (!operand)
                return nullptr;
            *operand = !*operand;
            return operand;
        }
        if (tag == ClFndLogicNode::OP_AND || tag == ClFndLogicNode::OP_OR || tag == ClFndLogicNode::OP_PLUS) {
            auto first = Read(depth + 1);
            if (!first)
                return nullptr;
            auto second = Read(depth + 1);
            if (!second)
                return nullptr;
            if (tag == ClFndLogicNode::OP_AND)
                *first &= second.release();
            else if (tag == ClFndLogicNode::OP_OR)
                *first |= second.release();
            else
                *first += second.release();
            return first;
        }
        // Other operators with bit 7 or 6 set have no node to build here;
        // the record is left out like any other unknown tag.
        return nullptr;
    }
};

}  // namespace

ClFndSynTree::~ClFndSynTree()
{
    FreeLeafObjects(this);
}

void ClFndSynTree::RemoveAll(int deleteOperands)
{
    // Without deleteOperands the contents are being moved, objects and all.
    if (deleteOperands)
        FreeLeafObjects(this);
    ClFndLogicNode::RemoveAll(deleteOperands);
}

// The walk keeps its own stack: a tree made by joining words one at a time
// is as deep as it is long, far deeper than the thread's stack allows calls.
bool ClFndSynTree::AddToPack(const ClFndLogicNode& root, std::vector<BYTE>* out)
{
    std::vector<const ClFndLogicNode*> pending{&root};
    while (!pending.empty()) {
        const ClFndLogicNode& node = *pending.back();
        pending.pop_back();
        if (out->size() > kMaxPacked)
            return false;
        if (node.IsLeaf()) {
            const auto* obj = dynamic_cast<const ClFndSynObj*>(node.GetObj());
            if (!obj)
                return false;
            out->push_back(obj->m_high ? TAG_ITEM : TAG_WORD);
            obj->AddToPack(out);
            continue;
        }
        const BYTE op = node.GetOp();
        if (op == OP_NONE) {
            if (node.GetState() == 0)
                return false;
            out->push_back(node.GetState() > 0 ? TAG_TRUE : TAG_FALSE);
            continue;
        }
        const bool unary = (op & OP_UNARY) != 0;
        const bool binary = !unary && (op & OP_BINARY) != 0;
        if (!unary && !binary)
            return false;
        out->push_back(op);
        if (!node.GetOp1() || (binary && !node.GetOp2()))
            return false;
        // Pre-order: the first operand is written before the second.
        if (binary)
            pending.push_back(node.GetOp2());
        pending.push_back(node.GetOp1());
    }
    return true;
}

bool ClFndSynTree::Pack(std::vector<BYTE>* out) const
{
    out->clear();
    if (!AddToPack(*this, out) || out->size() > kMaxPacked) {
        out->clear();
        return false;
    }
    return true;
}

std::vector<const ClFndSynObj*> ClFndSynTree::Leaves() const
{
    std::vector<ClFndLogicObj*> objs;
    CollectLeafObjects(this, &objs);
    std::vector<const ClFndSynObj*> leaves;
    for (ClFndLogicObj* obj : objs)
        leaves.push_back(static_cast<const ClFndSynObj*>(obj));
    return leaves;
}

ClFndSynTree* ClFndSynTree::UnPack(const BYTE* data, size_t size)
{
    ClSynReader reader{data, data + size, {}};
    std::unique_ptr<ClFndLogicNode> plain = reader.Read(1);
    if (!plain || reader.m_cursor != reader.m_end)
        return nullptr;
    // The tree takes over the objects still in it; those that combining
    // dropped (false and x) go with the reader.
    auto* tree = new ClFndSynTree;
    tree->ClFndLogicNode::operator=(*plain);
    std::vector<ClFndLogicObj*> kept;
    CollectLeafObjects(tree, &kept);
    for (auto& obj : reader.m_made)
        if (std::find(kept.begin(), kept.end(), obj.get()) != kept.end())
            obj.release();
    return tree;
}
