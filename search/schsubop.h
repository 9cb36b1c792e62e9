// ClSchSubOp: the left operand's positions less the right's. Only the left
// operand is stepped; a positional step gives its positions as candidates,
// and the check of a candidate skips the right operand to it: when the
// right one does not stand there, it does not hold it.
#pragma once

#include <memory>

#include "search/schpairop.h"

class ClSchStreamOp;

class ClSchSubOp : public ClSchPairOp {
public:
    ClSchSubOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left, std::unique_ptr<ClSchOperator> right);

    int State() const override
    {
        return m_bEnded ? -1 : SchSubAnswer(m_pLeft->StateAt(m_current), m_pRight->StateAt(m_current));
    }

    ClDocId Next(const ClDocId& from, bool orEqual) override;
    int Check(ClDocId& pos) override;
    // The left operand stands where the SUB does; the right one is skipped
    // to it when it stands before it.
    int CheckStanding(ClDocId& pos) override;

private:
    // The kind's own step (see Next), made only through Next and put into
    // it whole: a call of its own would cost every found position.
    [[gnu::always_inline]] inline void Step(ClDocId from, bool orEqual);
    // The kind's own check (see Check), alike.
    [[gnu::always_inline]] inline int CheckHere(ClDocId& pos);
    // CheckStanding once the right operand stands at or before pos, first
    // being the left one's yes: it steps to pos. A call of its own, so that
    // the usual answer (the right operand stands past pos) makes none.
    [[gnu::noinline]] int CheckRightStanding(ClDocId& pos, int first);

    // The operands when they are leaves that step as their streams' own
    // finds (text objects), else null: stepped without a call through the
    // operator's table.
    ClSchStreamOp* m_pLeftFields = nullptr;
    ClSchStreamOp* m_pRightFields = nullptr;
};
