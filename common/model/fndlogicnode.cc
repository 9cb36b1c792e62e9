// Construction, combination and iteration of logic tree nodes.
#include "common/model/fndlogicnode.h"

#include <new>

IMPLEMENT_DYNAMIC(ClFndLogicNode, CObject)

namespace {

ClFndLogicNode* CopyOf(const ClFndLogicNode* node)
{
    // Recursive through the copy constructor, so the whole sub-tree is duplicated.
    return node ? new ClFndLogicNode(*node) : nullptr;
}

}  // namespace

// Operands are copied deeply, but m_pObj is shared between the copies. A running child iteration
// is not carried over.
ClFndLogicNode::ClFndLogicNode(const ClFndLogicNode& other)
    : CObject(),
      m_state(other.m_state),
      m_op(other.m_op),
      m_pOp1(CopyOf(other.m_pOp1)),
      m_pOp2(CopyOf(other.m_pOp2)),
      m_pObj(other.m_pObj)
{
}

ClFndLogicNode::ClFndLogicNode(ClFndLogicNode&& other) noexcept
    : CObject(),
      m_state(other.m_state),
      m_op(other.m_op),
      m_pOp1(other.m_pOp1),
      m_pOp2(other.m_pOp2),
      m_pObj(other.m_pObj)
{
    // RemoveAll(0) leaves the operand pointers alone, so they must be detached first, or other's
    // destructor would delete operands this node now owns.
    other.DetachOperands();
    other.RemoveAll(0);
}

ClFndLogicNode::~ClFndLogicNode()
{
    // A node owns its operands and its iteration list, so deleting a root frees the tree. m_pObj
    // is not owned and stays untouched.
    delete m_pOp1;
    delete m_pOp2;
    delete m_pNavigate;
}

void ClFndLogicNode::RemoveAll(int deleteOperands)
{
    m_state = 0;
    m_op = OP_NONE;
    // With 0 the operand pointers stay as they are; callers pass it only after detaching them.
    if (deleteOperands) {
        delete m_pOp1;
        delete m_pOp2;
        DetachOperands();
    }
    m_pObj = nullptr;
    delete m_pNavigate;
    m_pNavigate = nullptr;
}

ClFndLogicNode& ClFndLogicNode::operator=(const ClFndLogicNode& other)
{
    // Copy first: other may lie inside this node's tree.
    ClFndLogicNode* copy = new ClFndLogicNode(other);
    *this = copy;
    // The pointer assignment took over the copy's operands without clearing them there; deleting
    // the copy undetached would free this node's new tree.
    copy->DetachOperands();
    delete copy;
    return *this;
}

ClFndLogicNode& ClFndLogicNode::operator=(ClFndLogicNode&& other) noexcept
{
    // Take other's tree first: other may be deleted with this node's tree.
    ClFndLogicNode taken(std::move(other));
    *this = &taken;
    taken.DetachOperands();
    return *this;
}

ClFndLogicNode& ClFndLogicNode::operator=(ClFndLogicNode* source)
{
    // This node's tree is deleted before source is read, so source must be neither this node nor
    // inside its tree. Afterwards both nodes point to the same operands until the caller detaches
    // source's. A null source leaves an empty node.
    RemoveAll(1);
    if (source) {
        m_state = source->m_state;
        m_op = source->m_op;
        m_pObj = source->m_pObj;
        m_pOp1 = source->m_pOp1;
        m_pOp2 = source->m_pOp2;
    }
    return *this;
}

void ClFndLogicNode::MakeConstant(LONG state)
{
    RemoveAll(1);
    m_state = state;
}

ClFndLogicNode ClFndLogicNode::CombineValue(BYTE op, const ClFndLogicNode& other) const
{
    ClFndLogicNode result;
    // A nonzero state settles the result as a constant, and neither operand is copied.
    if (LONG state = Combine(op, m_state, other.m_state)) {
        result.m_state = state;
        return result;
    }
    result.m_op = op;
    result.m_pOp1 = new ClFndLogicNode(*this);
    result.m_pOp2 = new ClFndLogicNode(other);
    return result;
}

ClFndLogicNode& ClFndLogicNode::CombineAssign(BYTE op, ClFndLogicNode* owned, LONG otherState)
{
    if (LONG state = Combine(op, m_state, otherState)) {
        // Ownership of the operand passed to this method, so it is freed when the result needs no
        // tree.
        delete owned;
        MakeConstant(state);
        return *this;
    }
    // This node's contents move, sub-tree and all, into the first operand.
    ClFndLogicNode* moved = new ClFndLogicNode;
    moved->m_state = m_state;
    moved->m_op = m_op;
    moved->m_pObj = m_pObj;
    moved->m_pOp1 = m_pOp1;
    moved->m_pOp2 = m_pOp2;
    // The operands now belong to moved. This node keeps its address, so a parent's pointer to it
    // stays valid while it turns from X into op(X, owned).
    DetachOperands();
    RemoveAll(0);
    m_op = op;
    m_pOp1 = moved;
    m_pOp2 = owned;
    return *this;
}

ClFndLogicNode ClFndLogicNode::operator&(const ClFndLogicNode& other) const { return CombineValue(OP_AND, other); }
ClFndLogicNode ClFndLogicNode::operator|(const ClFndLogicNode& other) const { return CombineValue(OP_OR, other); }
ClFndLogicNode ClFndLogicNode::operator+(const ClFndLogicNode& other) const { return CombineValue(OP_PLUS, other); }

ClFndLogicNode& ClFndLogicNode::operator&=(ClFndLogicNode* other)
{
    // A null operand combines as state 0; if that settles nothing, it is stored as an empty second
    // operand.
    return CombineAssign(OP_AND, other, other ? other->m_state : 0);
}
ClFndLogicNode& ClFndLogicNode::operator|=(ClFndLogicNode* other)
{
    return CombineAssign(OP_OR, other, other ? other->m_state : 0);
}
ClFndLogicNode& ClFndLogicNode::operator+=(ClFndLogicNode* other)
{
    return CombineAssign(OP_PLUS, other, other ? other->m_state : 0);
}

// The reference forms copy the argument before this node changes: it may be
// this node or lie inside it.
ClFndLogicNode& ClFndLogicNode::operator&=(const ClFndLogicNode& other)
{
    return CombineAssign(OP_AND, new ClFndLogicNode(other), other.m_state);
}
ClFndLogicNode& ClFndLogicNode::operator|=(const ClFndLogicNode& other)
{
    return CombineAssign(OP_OR, new ClFndLogicNode(other), other.m_state);
}
ClFndLogicNode& ClFndLogicNode::operator+=(const ClFndLogicNode& other)
{
    return CombineAssign(OP_PLUS, new ClFndLogicNode(other), other.m_state);
}

ClFndLogicNode ClFndLogicNode::operator!() const
{
    ClFndLogicNode result;
    if (LONG state = Combine(OP_NOT, m_state, 0)) {
        result.m_state = state;
        return result;
    }
    // NOT keeps its single operand in the first slot, where GetFirstChild looks for it.
    result.m_op = OP_NOT;
    result.m_pOp1 = new ClFndLogicNode(*this);
    return result;
}

void ClFndLogicNode::AssignOp(BYTE op, ClFndLogicNode* target, ClFndLogicNode* arg, bool owned)
{
    switch (op) {
    case OP_AND:
        // The pointer form hands arg over to the tree, while the reference form copies it and
        // leaves arg with the caller.
        owned ? *target &= arg : *target &= *arg;
        break;
    case OP_OR:
        owned ? *target |= arg : *target |= *arg;
        break;
    case OP_PLUS:
        owned ? *target += arg : *target += *arg;
        break;
    default:
        break;
    }
}

void ClFndLogicNode::GetFirstChild(ClFndLogicNavigate& navigate)
{
    // Nested nodes of the same operator are flattened, and a node of another operator is listed
    // whole: AND(AND(a, b), OR(c, d)) gives a, b and OR(c, d).
    if (m_op != navigate.GetOp()) {
        navigate.AddTail(this);
        return;
    }
    if (m_pOp1)
        m_pOp1->GetFirstChild(navigate);
    if (m_pOp2)
        m_pOp2->GetFirstChild(navigate);
}

ClFndLogicNode* ClFndLogicNode::GetFirstChild()
{
    // Starting again discards an unfinished iteration; a node holds only one at a time, so nested
    // loops over the same node would disturb each other.
    delete m_pNavigate;
    m_pNavigate = nullptr;
    // No list is built for the single child, so the following GetNextChild returns null at once.
    if (m_op == OP_NOT)
        return m_pOp1;
    if (!(m_op & OP_BINARY))
        return nullptr;
    m_pNavigate = new ClFndLogicNavigate(m_op);
    if (m_pOp1)
        m_pOp1->GetFirstChild(*m_pNavigate);
    if (m_pOp2)
        m_pOp2->GetFirstChild(*m_pNavigate);
    m_pNavigate->Start();
    return GetNextChild();
}

ClFndLogicNode* ClFndLogicNode::GetNextChild()
{
    if (!m_pNavigate)
        return nullptr;
    ClFndLogicNode* next = m_pNavigate->Next();
    // The list is freed when it runs out, and further calls return null until GetFirstChild starts
    // again. Callers who stop early leave it to the destructor or the next start.
    if (!next) {
        delete m_pNavigate;
        m_pNavigate = nullptr;
    }
    return next;
}

int ClFndLogicNode::GetChildsCount(BYTE op)
{
    // OP_NONE asks for this node's own operator. The recursion then passes that operator down, so
    // a sub-node with a different one counts as a single child: AND(AND(a, b), OR(c, d)) has 3.
    if (op == OP_NONE) {
        if (m_op & OP_BINARY)
            op = m_op;
        else
            return m_op == OP_NOT ? 1 : 0;
    }
    if (m_op != op)
        return 1;
    return (m_pOp1 ? m_pOp1->GetChildsCount(op) : 0) + (m_pOp2 ? m_pOp2->GetChildsCount(op) : 0);
}

ClFndCountStruct ClFndLogicNode::GetNodeCount() const
{
    // Unlike the child count, nothing is flattened here: operator nodes count too, so AND(a, NOT
    // b) has 4 nodes, 2 of them leaves.
    ClFndCountStruct count(1, IsLeaf() ? 1 : 0);
    if (m_pOp1)
        count += m_pOp1->GetNodeCount();
    if (m_pOp2)
        count += m_pOp2->GetNodeCount();
    return count;
}
