// ClSchSub: the left operand less the right. Only the left operand is
// enumerated; the right one is checked, or, when it can enumerate, stepped
// to the candidate (skipping what lies before it) and checked only when it
// stands there.
#pragma once

#include "search/schpairnode.h"

class ClSchSub : public ClSchPairNode {
public:
    ClSchSub(ClSchContext* context, int depth) : ClSchPairNode(context, FND_OP_SUB, depth) {}

    bool Combine() override
    {
        CombineWith(SchSubAnswer, m_pLeft->CanEnumerate());
        return true;
    }

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;
};
