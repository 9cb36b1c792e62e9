// ClSchOperator: one operator of the positional walk of a find object
// (search/find.h): a leaf over an ordered stream (search/schstreamop.h),
// AND (search/schandop.h) and OR (search/schorop.h). Each holds its own
// operands and its position, and knows one step: to the next position after
// a given one, or at it. Unlike the nodes of the checking evaluation
// (search/schnode.h) an operator keeps no answer and no enumerability: a
// stream operand takes every position it delivers, so a found position
// costs each operator one compare and one call.
//
// Positions compare in the evaluation's order (search/schorder.h); of two
// equal positions the one ClDocId::GetMin settles on stands for both, as
// in the checking evaluation.
//
// An operator at its end stays there until Rewind; its parent never steps
// it again. A stream that fails records error 4 in the context and ends.
// Operators are made by ClSchOpBuilder, owned by their parent (the root by
// the find object), and never copied.
#pragma once

#include "common/model/docid.h"
#include "search/schcontext.h"

class ClSchOperator {
public:
    explicit ClSchOperator(ClSchContext* context) : m_pContext(context) {}
    virtual ~ClSchOperator() = default;
    ClSchOperator(const ClSchOperator&) = delete;
    ClSchOperator& operator=(const ClSchOperator&) = delete;

    // The next position after from (at it or after it with orEqual); the
    // undefined id at the end. Not to be called at the end. An operator
    // that stands past from answers where it stands without a step.
    ClDocId Next(const ClDocId& from, bool orEqual)
    {
        if (!from.IsUndef() && !m_current.IsUndef()) {
            const int order = m_pContext->Compare(from, m_current);
            if (order < 0)
                return m_current;
            if (orEqual && order == 0)
                return m_pContext->GetMin(from, m_current);
        }
        Step(from, orEqual);
        if (orEqual && !m_current.IsUndef() && m_pContext->Compare(from, m_current) == 0)
            return m_pContext->GetMin(from, m_current);
        return m_current;
    }
    // Back to the start; false when an object failed to rewind (error 4).
    virtual bool Rewind() = 0;
    bool AtEnd() const { return m_bEnded; }
    const ClDocId& GetCurrent() const { return m_current; }
    // Whether the operator is a stream leaf (an AND of two trades its lead
    // only between two of them).
    virtual bool IsStream() const { return false; }
    // Whether every stream under the operator takes each position it
    // delivers: its object's check answers E_NOTIMPL. Asked once, at the
    // first candidate of a checking walk, in the order of the query; it
    // stops at the first stream that checks.
    virtual bool Vouches() = 0;
    // Every stream has vouched (as the checking tree learns at its first
    // check): from now on an AND whose lead lands where its other operand
    // stands is settled there, as the checking tree settles it on the
    // operands' answers, without asking the other operand.
    virtual void SetVouched() {}
    // Whether an OR is at or under the operator.
    virtual bool HasOr() const { return false; }

protected:
    // The operator's own step from from: the new position, or the end.
    virtual void Step(ClDocId from, bool orEqual) = 0;
    void End()
    {
        m_current.SetUndef();
        m_bEnded = true;
    }

    ClSchContext* m_pContext;  // not owned
    ClDocId m_current;         // undefined: not started, or at the end
    bool m_bEnded = false;
};
