// ClSchPairOp: an operator over two operands (left and right), the base of
// AND and SUB (search/schandop.h, search/schsubop.h): it owns them, rewinds
// them together and makes the first half of their checks.
#pragma once

#include <memory>

#include "search/schoperator.h"

class ClSchPairOp : public ClSchOperator {
public:
    // endingRight: the right operand's final state that ends the pair
    // wherever the left one stands (-1 for an AND; 1, everything taken away,
    // for a SUB).
    ClSchPairOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left, std::unique_ptr<ClSchOperator> right,
                int endingRight)
        : ClSchOperator(context), m_pLeft(std::move(left)), m_pRight(std::move(right)),
          m_bLeftStream(m_pLeft->IsStream()), m_bRightStream(m_pRight->IsStream()), m_nEndingRight(endingRight)
    {
    }

    bool Rewind() override;
    bool HasOr() const override { return m_pLeft->HasOr() || m_pRight->HasOr(); }
    bool DecidesByPosition() const override
    {
        return m_pLeft->DecidesByPosition() && m_pRight->DecidesByPosition();
    }

protected:
    // The first half of a check of pos: the left operand's answer, which
    // decides alone when it is a no, a failure (0), the tree's to give
    // (kNeedsTree) or the operator's end. True when decided: first is then
    // the answer.
    bool LeftDecides(ClDocId& pos, int& first);
    // LeftDecides once the left operand has answered first, asked where the
    // pair stands (pos).
    bool LeftAnswered(ClDocId& pos, int& first);
    // LeftAnswered with the right operand's state given by rightState(),
    // asked only when it may decide, for an operator that knows the right
    // operand's kind. Put whole into the check that asks.
    template <class RightState>
    [[gnu::always_inline]] bool LeftAnsweredWith(ClDocId& pos, int& first, RightState rightState)
    {
        if (first == 0 || first == kNeedsTree)
            return true;
        first = Answer(first);
        if (first == 0)
            return true;
        // A check ends no operator, and a left operand that says yes is not
        // at its end: only the right one's final state can end the pair
        // here, so the pair's state need not be worked out again.
        const bool ended = rightState() == m_nEndingRight;
        if (!ended && first > 0)
            return false;
        pos = m_current;
        if (ended)
            first = -1;
        return true;
    }
    // An operand's answer, or 0 when the evaluation must stop.
    int Answer(int answer) const { return answer != kNeedsTree && m_pContext->ShouldStop() ? 0 : answer; }
    // CheckStanding of an operand: a stream under an operator that decides
    // by position takes every position, so its yes needs no call.
    int LeftStanding(ClDocId& pos) { return m_bLeftStream ? 2 : m_pLeft->CheckStanding(pos); }
    int RightStanding(ClDocId& pos) { return m_bRightStream ? 2 : m_pRight->CheckStanding(pos); }

    std::unique_ptr<ClSchOperator> m_pLeft;
    std::unique_ptr<ClSchOperator> m_pRight;
    const bool m_bLeftStream;   // m_pLeft is a stream leaf
    const bool m_bRightStream;  // m_pRight is a stream leaf

private:
    int m_nEndingRight;
};
