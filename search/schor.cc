#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schoperation.h"

const ClSchOr& ClSchOr::Instance()
{
    static const ClSchOr instance;
    return instance;
}

ClDocId ClSchOr::Next(ClSchNode& operand, ClDocId from, bool orEqual)
{
    // Of a word's many forms most stand past the position asked: the answer
    // the operand's GetNext would give at once, without the call.
    const ClDocId& current = operand.GetCurrent();
    if (!from.IsUndef() && !current.IsUndef() && !SchIsFinal(operand.GetState()) && !operand.ShouldStop() &&
        Context(operand).Compare(from, current) < 0)
        return current;
    return operand.GetNext(from, orEqual);
}

int ClSchOr::Answer(int left, int right) const
{
    return SchOrAnswer(left, right);
}

void ClSchOr::Step(ClSchNode& node, ClDocId from, bool orEqual) const
{
    ClSchNode& left = Left(node);
    ClSchNode& right = Right(node);
    if (!left.CanEnumerate() && !right.CanEnumerate()) {
        SetError(node, 3);
        return;
    }
    ClDocId fromLeft, fromRight;
    if (left.CanEnumerate())
        fromLeft = Next(left, from, orEqual);
    if (right.CanEnumerate())
        fromRight = Next(right, from, orEqual);
    Current(node) = Context(node).GetMinSet(fromLeft, fromRight);
    CombineOr(node);
}

int ClSchOr::Check(ClSchNode& node, ClDocId& pos) const
{
    ClDocId& current = Current(node);
    current = pos;
    int first = CheckOperand(node, Left(node), current);
    if (first == 0)
        return 0;
    if (State(node) == 1 || first > 0) {
        pos = current;
        return State(node) == 1 ? 1 : first;
    }
    // The right operand is asked about the position the caller asked.
    int second = CheckOperand(node, Right(node), pos);
    if (second == 0)
        return 0;
    current = pos = Context(node).GetMinSet(pos, current);
    return SchOrAnswer(first, second);
}
