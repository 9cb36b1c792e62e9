// The operations of the evaluation tree over ordered id streams, one small
// class each (ClSchAnd, ClSchOr, ClSchSub), all speaking the node's
// vocabulary: combine the operands' states, step to the next candidate,
// check a position. They keep no state of their own: everything lives in
// the node they work on.
#pragma once

#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schnode.h"

class ClSchOperation {
public:
    virtual ~ClSchOperation() = default;

    // The operation's table entry for the operands' answers.
    virtual int Answer(int left, int right) const = 0;
    virtual void Step(ClSchNode& node, ClDocId from, bool orEqual) const = 0;
    virtual int Check(ClSchNode& node, ClDocId& pos) const = 0;

    // The node's state from its children's: a child that stands elsewhere
    // counts as having passed the node's document (-2) or as not yet there
    // (0). The node can enumerate while its state is not final and an
    // operand that supplies its candidates can.
    void Combine(ClSchNode& node) const;

    // A child's state as seen from the node's position: a child that stands
    // elsewhere counts as having passed the node's document (-2) or as not
    // yet there (0). Inline: every combine asks it for each operand.
    static int StateAt(const ClSchNode& child, const ClDocId& current, const ClSchContext& context)
    {
        const int state = child.GetState();
        if ((state & 1) != 0)
            return state;  // final
        const int order = context.Compare(current, child.GetCurrent());
        if (order < 0)
            return -2;
        if (order > 0)
            return 0;
        return state;
    }

protected:
    // Combine with the operation's table and its enumerating operands
    // given, for the operations' own steps: they combine at every turn,
    // and there the two virtual calls cost more than the table itself.
    static void CombineWith(ClSchNode& node, int (*answer)(int, int), bool enumerates)
    {
        const ClSchContext& context = Context(node);
        node.m_nState =
            answer(StateAt(Left(node), node.m_current, context), StateAt(Right(node), node.m_current, context));
        node.m_bCanEnumerate = !SchIsFinal(node.m_nState) && enumerates;
    }
    virtual bool Enumerates(const ClSchNode& node) const;
    // operand's check of pos followed by the node's combine: the answer, or
    // 0 when the check failed or the evaluation must stop.
    int CheckOperand(ClSchNode& node, ClSchNode& operand, ClDocId& pos) const;
    // The first half of an AND or SUB check: a left operand that answers no
    // match (or the node turning final) decides alone. True when decided.
    bool LeftDecides(ClSchNode& node, ClDocId& pos, int& first) const;
    static ClSchContext& Context(const ClSchNode& node) { return *node.m_pContext; }
    static ClDocId& Current(ClSchNode& node) { return node.m_current; }
    static int State(const ClSchNode& node) { return node.m_nState; }
    static ClSchNode& Left(const ClSchNode& node) { return *node.m_pLeft; }
    static ClSchNode& Right(const ClSchNode& node) { return *node.m_pRight; }
    static void SetError(ClSchNode& node, int error) { node.SetError(error); }
};

// Both operands: leapfrogs the two streams to the first document in both.
class ClSchAnd : public ClSchOperation {
public:
    static const ClSchAnd& Instance();
    int Answer(int left, int right) const override;
    void Step(ClSchNode& node, ClDocId from, bool orEqual) const override;
    int Check(ClSchNode& node, ClDocId& pos) const override;
    // Combine without its virtual calls.
    static void CombineAnd(ClSchNode& node)
    {
        CombineWith(node, SchAndAnswer, Left(node).CanEnumerate() || Right(node).CanEnumerate());
    }
};

// Either operand: the lesser of the two streams' next documents.
class ClSchOr : public ClSchOperation {
public:
    static const ClSchOr& Instance();
    int Answer(int left, int right) const override;
    void Step(ClSchNode& node, ClDocId from, bool orEqual) const override;
    int Check(ClSchNode& node, ClDocId& pos) const override;

    // operand.GetNext(from, orEqual), answered here when the operand
    // already stands past from.
    static ClDocId Next(ClSchNode& operand, ClDocId from, bool orEqual);
    // Combine without its virtual calls.
    static void CombineOr(ClSchNode& node)
    {
        CombineWith(node, SchOrAnswer, Left(node).CanEnumerate() || Right(node).CanEnumerate());
    }
};

// The left operand less the right: only the left one is enumerated.
class ClSchSub : public ClSchOperation {
public:
    static const ClSchSub& Instance();
    int Answer(int left, int right) const override;
    void Step(ClSchNode& node, ClDocId from, bool orEqual) const override;
    int Check(ClSchNode& node, ClDocId& pos) const override;
    // Combine without its virtual calls.
    static void CombineSub(ClSchNode& node) { CombineWith(node, SchSubAnswer, Left(node).CanEnumerate()); }

protected:
    bool Enumerates(const ClSchNode& node) const override;
};
