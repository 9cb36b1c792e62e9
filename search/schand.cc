#include "search/schanswer.h"
#include "search/schcontext.h"
#include "search/schoperation.h"

const ClSchAnd& ClSchAnd::Instance()
{
    static const ClSchAnd instance;
    return instance;
}

int ClSchAnd::Answer(int left, int right) const
{
    return SchAndAnswer(left, right);
}

void ClSchAnd::Step(ClSchNode& node, ClDocId from, bool orEqual) const
{
    ClSchContext& context = Context(node);
    ClDocId& current = Current(node);
    ClSchNode& left = Left(node);
    ClSchNode& right = Right(node);
    current = from;
    if (!left.CanEnumerate()) {
        if (!right.CanEnumerate()) {
            SetError(node, 3);
            return;
        }
        current = right.GetNext(current, orEqual);
        CombineAnd(node);
        return;
    }
    // Leapfrog: each operand in turn steps to at least where the other
    // stands, until both stand on one document (or one runs out).
    auto settled = [&] {
        CombineAnd(node);
        return node.ShouldStop() || State(node) > 0 || !node.CanEnumerate() || current.IsUndef();
    };
    ClDocId pass;
    for (bool first = true;; first = false) {
        current = left.GetNext(current, first ? orEqual : true);
        if (settled() || (!first && context.Compare(current, pass) == 0))
            return;
        pass = current;
        if (!right.CanEnumerate())
            return;
        current = right.GetNext(current, true);
        if (settled() || context.Compare(current, pass) == 0)
            return;
        pass = current;
    }
}

int ClSchAnd::Check(ClSchNode& node, ClDocId& pos) const
{
    int first = 0;
    if (LeftDecides(node, pos, first))
        return first;
    ClDocId& current = Current(node);
    int second = CheckOperand(node, Right(node), current);
    if (second == 0)
        return 0;
    pos = current;
    return SchAndAnswer(first, second);
}
