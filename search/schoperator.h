// ClSchOperator: one operator of a find object's walk (search/find.h): a
// leaf over an ordered stream (search/schstreamop.h), AND
// (search/schandop.h), OR (search/schorop.h) and SUB (search/schsubop.h).
// Each holds its own operands and its position, and knows one step: to the
// next position after a given one, or at it. A found position costs each
// operator one compare and one call: unlike the nodes of the checking tree
// (search/schnode.h) an operator keeps no answer, no enumerability and no
// copy of its operands' positions. What the tree would answer at the
// operator's position (its state) is worked out only when asked: by an AND
// whose lead lands where its other operand stands, and by the checks of a
// checking walk, where a stream takes every position it delivers once its
// object has said it cannot check (E_NOTIMPL), as the tree learns it.
//
// Positions compare in the evaluation's order (search/schorder.h); of two
// equal positions the one ClDocId::GetMin settles on stands for both, as
// in the checking tree.
//
// An operator at its end stays there until Rewind; its parent never steps
// it again. A stream that fails records error 4 in the context and ends.
// Operators are made by ClSchOpBuilder, owned by their parent (the root by
// the find object), and never copied.
#pragma once

#include "common/model/docid.h"
#include "search/schanswer.h"
#include "search/schcontext.h"

class ClSchOperator {
public:
    explicit ClSchOperator(ClSchContext* context) : m_pContext(context) {}
    virtual ~ClSchOperator() = default;
    ClSchOperator(const ClSchOperator&) = delete;
    ClSchOperator& operator=(const ClSchOperator&) = delete;

    // The next position after from (at it or after it with orEqual); the
    // undefined id at the end. Not to be called at the end. An operator
    // that stands past from answers where it stands without a step. Each
    // kind answers through NextBy with its own step, so that a found
    // position crosses one call per operator, not a call to the common
    // part and another to the kind's step; a kind may first answer the
    // walk's usual step (on from where it stands) by a shorter path of its
    // own that gives what NextBy would.
    virtual ClDocId Next(const ClDocId& from, bool orEqual) = 0;
    // Back to the start; false when an object failed to rewind (error 4).
    virtual bool Rewind() = 0;
    bool AtEnd() const { return m_bEnded; }
    const ClDocId& GetCurrent() const { return m_current; }
    // Whether the operator is a stream leaf (an AND of two trades its lead
    // only between two of them).
    virtual bool IsStream() const { return false; }
    // Whether an OR is at or under the operator.
    virtual bool HasOr() const { return false; }
    // Whether the operator's check answers yes wherever a step leaves it:
    // streams that have said they cannot check, under ANDs only.
    virtual bool Takes() const { return false; }
    // Whether the operator's check depends on where its streams stand and
    // nothing else: every stream under it takes every position, under ANDs
    // and SUBs only. Such an operator answers CheckStanding.
    virtual bool DecidesByPosition() const { return false; }
    // The answer Check gives for pos, which compares equal to where the
    // operator stands after a step, for an operator that DecidesByPosition:
    // its operands are asked the same, without the states on the way, and
    // only a SUB's right operand steps (to pos, as its check steps it).
    virtual int CheckStanding(ClDocId& pos) { return Check(pos); }

    // What the checking tree's node would hold at the operator's position
    // (search/schanswer.h): -1 at the end.
    virtual int State() const = 0;
    // The state as seen from at: an operator that stands past at has passed
    // it (-2), one before it is not there yet (0).
    int StateAt(const ClDocId& at) const
    {
        // A stream that takes every position has no state to work out: the
        // checks of a walk with a SUB ask for it at every candidate.
        const int state = m_bTakesAll ? (m_bEnded ? -1 : 2) : State();
        if (SchIsFinal(state))
            return state;
        const int order = m_pContext->Compare(at, m_current);
        return order < 0 ? -2 : order > 0 ? 0 : state;
    }
    // The answer for pos, as the checking tree's node gives it (pos may
    // move forward), or kNeedsTree when a stream's object answers a check
    // in a way that shapes the walk (it moves the position, ends, fails or
    // answers for good): the walk is then the tree's to make.
    static constexpr int kNeedsTree = 99;
    // Each kind answers through CheckBy with its own state and check, as
    // Next through NextBy.
    virtual int Check(ClDocId& pos) = 0;

protected:
    // Next over step, the kind's own step from from (it leaves the new
    // position, or the end). Step is called from one place, so that the
    // compiler puts it in whole.
    template <class StepFrom>
    ClDocId NextBy(const ClDocId& from, bool orEqual, StepFrom step)
    {
        return NextBy(from, orEqual, step, [this] { return m_pContext->GetPrecision(); });
    }
    // NextBy with the evaluation's precision given by precise(), at each
    // use: a caller that has read it already hands it on, and no compare
    // reads the context again.
    template <class StepFrom, class Precision>
    [[gnu::always_inline]] ClDocId NextBy(const ClDocId& from, bool orEqual, StepFrom step, Precision precise)
    {
        // A step on from where the operator stands, the walk's usual one,
        // needs no compare.
        if (!from.IsUndef() && !m_current.IsUndef() && (orEqual || from != m_current)) {
            const int order = ClDocId::Compare(from, m_current, precise());
            if (order < 0)
                return m_current;
            if (orEqual && order == 0)
                return ClDocId::GetMin(from, m_current, precise());
        }
        step(from, orEqual);
        if (orEqual && !m_current.IsUndef() && ClDocId::Compare(from, m_current, precise()) == 0)
            return ClDocId::GetMin(from, m_current, precise());
        return m_current;
    }
    // Check over state, the kind's state, and checkHere, its own check
    // after the answers given at once.
    template <class StateNow, class CheckHere>
    int CheckBy(ClDocId& pos, StateNow state, CheckHere checkHere)
    {
        if (m_pContext->ShouldStop())
            return 0;
        const int atOnce = m_pContext->GetOrder().AnswerAtOnce(state(), pos, m_current);
        return atOnce != ClSchOrder::kAsk ? atOnce : checkHere(pos);
    }
    void End()
    {
        m_current.SetUndef();
        m_bEnded = true;
    }

    ClSchContext* m_pContext;  // not owned
    ClDocId m_current;         // undefined: not started, or at the end
    bool m_bEnded = false;
    // A stream whose object has said it cannot check: its state is a yes
    // wherever it stands (kept over rewinds).
    bool m_bTakesAll = false;
};
