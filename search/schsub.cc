#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schoperation.h"

const ClSchSub& ClSchSub::Instance()
{
    static const ClSchSub instance;
    return instance;
}

int ClSchSub::Answer(int left, int right) const
{
    return SchSubAnswer(left, right);
}

bool ClSchSub::Enumerates(const ClSchNode& node) const
{
    return Left(node).CanEnumerate();
}

void ClSchSub::Step(ClSchNode& node, ClDocId from, bool orEqual) const
{
    if (Left(node).CanEnumerate())
        Current(node) = Left(node).GetNext(from, orEqual);
    else
        SetError(node, 3);
    CombineSub(node);
}

int ClSchSub::Check(ClSchNode& node, ClDocId& pos) const
{
    int first = 0;
    if (LeftDecides(node, pos, first))
        return first;
    ClDocId& current = Current(node);
    ClSchNode& right = Right(node);
    // A right operand that can enumerate is stepped to the document: when
    // it does not stand on it, it does not hold it.
    if (right.CanEnumerate()) {
        ClDocId next = right.GetNext(pos, true);
        CombineSub(node);
        if (node.ShouldStop())
            return 0;
        if (Context(node).Compare(next, current) != 0)
            return 2;
    }
    int second = CheckOperand(node, right, pos);
    if (second == 0)
        return 0;
    pos = current;
    return SchSubAnswer(first, second);
}
