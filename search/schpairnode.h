// ClSchPairNode: a node over two operands (left and right), the base of
// the operations AND, OR and SUB (search/schand.h, search/schor.h,
// search/schsub.h), which add their own combine, step and check. As it
// stands it is the node of the constants TRUE and FALSE and of the empty
// query (operation 0 without a leaf, which counts as TRUE), and of an
// operation the evaluation does not know, which fails with error 1 when
// it is reset, stepped or checked. A node whose build failed part-way
// keeps what was built of its operands.
#pragma once

#include <memory>

#include "search/schnode.h"

class ClSchPairNode : public ClSchNode {
public:
    ClSchPairNode(ClSchContext* context, int operation, int depth) : ClSchNode(context, operation, depth) {}

    // The operands, either null; the node takes them over.
    void SetOperands(std::unique_ptr<ClSchNode> left, std::unique_ptr<ClSchNode> right)
    {
        m_pLeft = std::move(left);
        m_pRight = std::move(right);
    }
    std::unique_ptr<ClSchNode> TakeLeft() { return std::move(m_pLeft); }
    std::unique_ptr<ClSchNode> TakeRight() { return std::move(m_pRight); }

    bool Reset(bool deep) override;
    ClSchNode* GetLeft() const override { return m_pLeft.get(); }
    ClSchNode* GetRight() const override { return m_pRight.get(); }

    // The node's state and enumerability from its operands' states: true,
    // or false with error 1 for an operation without a table.
    virtual bool Combine();

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;
    bool IsComplete() const override { return m_pLeft && m_pRight; }

    // An operand's state as seen from the node's position: one that stands
    // elsewhere counts as having passed the node's document (-2) or as not
    // yet there (0).
    static int StateAt(const ClSchNode& operand, const ClDocId& current, const ClSchOrder& order)
    {
        const int state = operand.GetState();
        if (SchIsFinal(state))
            return state;
        const int at = order.Compare(current, operand.GetCurrent());
        return at < 0 ? -2 : at > 0 ? 0 : state;
    }
    // The state from the operation's table, enumerable while it is not
    // final and enumerates says the operands that give candidates can.
    void CombineWith(int (*answer)(int, int), bool enumerates)
    {
        m_nState = answer(StateAt(*m_pLeft, m_current, Order()), StateAt(*m_pRight, m_current, Order()));
        m_bCanEnumerate = !SchIsFinal(m_nState) && enumerates;
    }
    // operand's check of pos followed by the node's combine: the answer, or
    // 0 when the check failed or the evaluation must stop.
    int CheckOperand(ClSchNode& operand, ClDocId& pos);
    // The first half of an AND or SUB check: a left operand that answers
    // no match (or the node turning final) decides alone. True when decided.
    bool LeftDecides(ClDocId& pos, int& first);

    std::unique_ptr<ClSchNode> m_pLeft;
    std::unique_ptr<ClSchNode> m_pRight;
};
