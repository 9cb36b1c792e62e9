// ClSchOr: either operand. A step gives the lesser of the two streams'
// next documents; a check asks the left operand first and the right one
// only when the left one does not match.
#pragma once

#include "search/schpairnode.h"

class ClSchOr : public ClSchPairNode {
public:
    ClSchOr(ClSchContext* context, int depth) : ClSchPairNode(context, FND_OP_OR, depth) { m_bLeastOfOperands = true; }

    bool Combine() override
    {
        CombineWith(SchOrAnswer, m_pLeft->CanEnumerate() || m_pRight->CanEnumerate());
        return true;
    }

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;
};
