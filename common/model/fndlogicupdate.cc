// Evaluation and normalisation of logic trees.
#include <optional>

#include "common/model/fndlogicnode.h"

namespace {

bool IsMissingOrEmpty(const ClFndLogicNode* node) { return !node || node->IsEmpty(); }
// A missing operand counts as undetermined, so Combine and Update need no null checks of their
// own.
LONG StateOf(const ClFndLogicNode* node) { return node ? node->GetState() : 0; }

}  // namespace

// Works bottom-up and stores the result in each operator node. A non-zero state is returned as it
// stands without visiting the operands, so SetUndef has to run before the leaves get new states;
// otherwise the old result comes back.
LONG ClFndLogicNode::Calculate()
{
    if (m_state != 0 || IsLeaf())
        return m_state;
    if (m_pOp1)
        m_pOp1->Calculate();
    if (m_pOp2)
        m_pOp2->Calculate();
    return CalculateHere();
}

LONG ClFndLogicNode::CalculateHere()
{
    if (m_state != 0 || IsLeaf())
        return m_state;
    m_state = Combine(m_op, StateOf(m_pOp1), StateOf(m_pOp2));
    return m_state;
}

// Constants lose their value here too: with no object and no operator, a node of state 0 is an
// empty one.
void ClFndLogicNode::SetUndef()
{
    m_state = 0;
    if (m_pOp1)
        m_pOp1->SetUndef();
    if (m_pOp2)
        m_pOp2->SetUndef();
}

void ClFndLogicNode::ReplaceBy(ClFndLogicNode* keep)
{
    // Nothing to keep means that this node becomes empty; its parent's Update then drops it.
    if (!keep) {
        RemoveAll(1);
        return;
    }
    // Unhook keep first so that the operand deletion spares it.
    if (keep == m_pOp1)
        m_pOp1 = nullptr;
    else
        m_pOp2 = nullptr;
    *this = keep;
    keep->DetachOperands();
    delete keep;
}

// Works from the operands up, so each node sees operands that are already normalised. The one list
// is passed down the whole tree, which lets equal leaves in different branches end up sharing an
// object.
void ClFndLogicNode::Update(int mergeObjects, ClFndLogicObjList* list)
{
    // On the stack: the list lives only for this call.
    std::optional<ClFndLogicObjList> ownList;
    if (mergeObjects && !list)
        list = &ownList.emplace();
    // A decided state outranks the node's content: even a leaf whose state was set becomes a
    // constant and loses its object.
    if (m_state != 0) {
        MakeConstant(m_state);
        return;
    }
    if (IsEmpty())
        return;
    if (IsLeaf()) {
        delete m_pOp1;
        delete m_pOp2;
        DetachOperands();
        if (mergeObjects)
            m_pObj = list->FindOrAdd(m_pObj);
        return;
    }
    if (m_pOp1)
        m_pOp1->Update(mergeObjects, list);
    if (m_pOp2)
        m_pOp2->Update(mergeObjects, list);
    if (IsMissingOrEmpty(m_pOp1) && IsMissingOrEmpty(m_pOp2)) {
        RemoveAll(1);
        return;
    }

    ClFndLogicNode* left = m_pOp1;
    ClFndLogicNode* right = m_pOp2;
    const LONG l = StateOf(left);
    const LONG r = StateOf(right);
    switch (m_op) {
    case OP_AND:
    case OP_PLUS:
        // The order of the tests matters: a deciding false comes first, then the neutral operands
        // go. With left true and right an undetermined leaf b, "true and b" becomes b; with left
        // false the whole node is false.
        if (l == -1 || r == -1)
            MakeConstant(-1);
        else if (m_op == OP_AND && l == 1 && r == 1)
            MakeConstant(1);
        else if (IsMissingOrEmpty(left) || l == 1)
            ReplaceBy(right);
        else if (IsMissingOrEmpty(right) || r == 1)
            ReplaceBy(left);
        break;
    case OP_OR:
        // The mirror of the and case: true decides, false is neutral, so "false or b" becomes b.
        if (l == 1 || r == 1)
            MakeConstant(1);
        else if (l == -1 && r == -1)
            MakeConstant(-1);
        else if (IsMissingOrEmpty(left) || l == -1)
            ReplaceBy(right);
        else if (IsMissingOrEmpty(right) || r == -1)
            ReplaceBy(left);
        break;
    case OP_NOT:
        delete m_pOp2;
        m_pOp2 = nullptr;
        if (IsMissingOrEmpty(left))
            RemoveAll(1);
        else if (l == 1)
            MakeConstant(-1);
        else if (l == -1)
            MakeConstant(1);
        break;
    default:
        RemoveAll(1);
        break;
    }
    // ReplaceBy may have brought in a constant operand's state, as when an empty left operand
    // gives way to a true right one.
    if (m_state != 0)
        MakeConstant(m_state);
}

void ClFndLogicNode::Simplify()
{
    Update(0, nullptr);
    int unchanged;
    do {
        // A pass only empties repeated leaves; the Update after it removes them, which can bring
        // equal operators or two nots together for the next pass.
        unchanged = Simplify(nullptr, OP_NONE);
        Update(0, nullptr);
    } while (!unchanged);
}

int ClFndLogicNode::Simplify(ClFndLogicObjList* list, BYTE op)
{
    if (m_op == OP_NOT && m_pOp1 && m_pOp1->m_op == OP_NOT) {
        // not (not x) becomes x.
        ClFndLogicNode* inner = m_pOp1->m_pOp1 ? new ClFndLogicNode(*m_pOp1->m_pOp1) : nullptr;
        *this = inner;
        if (inner) {
            inner->DetachOperands();
            delete inner;
        }
        return 0;
    }
    if (IsLeaf() && list) {
        if (list->Find(m_pObj)) {
            RemoveAll(1);
            return 0;
        }
        list->AddTail(m_pObj);
        return 1;
    }
    // What stands under a not starts without a list, so in "a and not a" the second leaf is no
    // repetition and stays.
    if (m_op == OP_NOT)
        return m_pOp1 ? m_pOp1->Simplify(nullptr, OP_NONE) : 1;
    if (!(m_op & OP_BINARY))
        return 1;

    // One run of an operator shares one list: a leaf repeated anywhere in
    // the run is emptied, and the next Update removes it.
    std::optional<ClFndLogicObjList> ownList;
    // Only a nested node of the same operator continues the run: in "a and (b and a)" the second a
    // is emptied, while in "a and (a or b)" both stay.
    if (m_op != op || !list)
        list = &ownList.emplace();
    // Both operands are visited before the results are joined, so a change in the first doesn't
    // skip the second.
    const int first = m_pOp1 ? m_pOp1->Simplify(list, m_op) : 1;
    const int second = m_pOp2 ? m_pOp2->Simplify(list, m_op) : 1;
    return first && second;
}

void ClFndLogicNode::OperUp(int where)
{
    if (m_op != OP_AND && m_op != OP_OR && m_op != OP_PLUS)
        return;
    const BYTE op = m_op;
    if (where == 1) {
        // (a F b) op p becomes (a op p) F (b op p).
        ClFndLogicNode* outer = m_pOp1;
        ClFndLogicNode* p = m_pOp2;
        // An operand that is missing or isn't a complete binary node leaves the tree untouched.
        if (!outer || !(outer->m_op & OP_BINARY) || !outer->m_pOp1 || !outer->m_pOp2 || !p)
            return;
        ClFndLogicNode* a = outer->m_pOp1;
        ClFndLogicNode* b = outer->m_pOp2;
        // p is needed twice: a gets a copy and b then takes p itself. "(a or b) and p" thus
        // becomes "(a and p) or (b and p)".
        AssignOp(op, a, p, false);
        AssignOp(op, b, p, true);
        m_op = outer->m_op;
        m_state = 0;
        m_pOp1 = a;
        m_pOp2 = b;
        outer->DetachOperands();
        delete outer;
    } else if (where == 2) {
        // q op (a S b) becomes (q op a) S (q op b).
        ClFndLogicNode* outer = m_pOp2;
        ClFndLogicNode* q = m_pOp1;
        if (!outer || !(outer->m_op & OP_BINARY) || !outer->m_pOp1 || !outer->m_pOp2 || !q)
            return;
        // The copy has to be made first, since the next step turns q itself into "q op a".
        ClFndLogicNode* copy = new ClFndLogicNode(*q);
        AssignOp(op, q, outer->m_pOp1, true);
        AssignOp(op, copy, outer->m_pOp2, true);
        const BYTE outerOp = outer->m_op;
        outer->DetachOperands();
        delete outer;
        // The operands now belong to q and copy, so they are unhooked before the node is reset and
        // rebuilt with the outer operator.
        DetachOperands();
        RemoveAll(0);
        m_op = outerOp;
        m_pOp1 = q;
        m_pOp2 = copy;
    }
}
