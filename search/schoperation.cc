/*
 * Derives a node's state from its operands' states and positions, and recombines it after each
 * operand check so that LeftDecides can tell whether the left operand settles the matter alone.
 */
#include "search/schoperation.h"

#include "search/schanswer.h"
#include "search/schcontext.h"

void ClSchOperation::Combine(ClSchNode& node) const
{
    const ClSchContext& context = Context(node);
    node.m_nState = Answer(StateAt(Left(node), node.m_current, context), StateAt(Right(node), node.m_current, context));
    node.m_bCanEnumerate = !SchIsFinal(node.m_nState) && Enumerates(node);
}

bool ClSchOperation::Enumerates(const ClSchNode& node) const
{
    return Left(node).CanEnumerate() || Right(node).CanEnumerate();
}

int ClSchOperation::CheckOperand(ClSchNode& node, ClSchNode& operand, ClDocId& pos) const
{
    int answer = operand.Check(pos);
    if (answer == 0)
        return 0;
    Combine(node);
    return node.ShouldStop() ? 0 : answer;
}

bool ClSchOperation::LeftDecides(ClSchNode& node, ClDocId& pos, int& first) const
{
    node.m_current = pos;
    // Passing node.m_current lets the operand's forward move shift the node itself before Combine
    // compares positions with it.
    first = CheckOperand(node, *node.m_pLeft, node.m_current);
    if (first == 0)
        return true;
    // A left answer of 2 still becomes -1 when the combined state is -1. If undecided, pos is left
    // alone and the moved position stays in node.m_current.
    if (node.m_nState == -1 || first < 0) {
        pos = node.m_current;
        if (node.m_nState == -1)
            first = -1;
        return true;
    }
    return false;
}
