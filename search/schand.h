// ClSchAnd: both operands. Steps leapfrog the two streams to the first
// document in both: each operand in turn steps to at least where the other
// stands; an operand that cannot enumerate is only checked.
#pragma once

#include "search/schpairnode.h"

class ClSchAnd : public ClSchPairNode {
public:
    ClSchAnd(ClSchContext* context, int depth) : ClSchPairNode(context, FND_OP_AND, depth) {}

    bool Combine() override
    {
        CombineWith(SchAndAnswer, m_pLeft->CanEnumerate() || m_pRight->CanEnumerate());
        return true;
    }

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;
};
