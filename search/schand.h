// ClSchAnd: both operands. Steps leapfrog the two streams to the first
// document in both: each operand in turn steps to at least where the other
// stands; an operand that cannot enumerate is only checked. Of two streams
// the sparser leads: where they meet, the operand whose skip landed on the
// other's document is the denser one, so the node counts at each meeting
// which one it was and lets the other lead. The two meet on the same
// documents whichever starts.
#pragma once

#include "search/schleadscore.h"
#include "search/schpairnode.h"

class ClSchAnd : public ClSchPairNode {
public:
    ClSchAnd(ClSchContext* context, int depth) : ClSchPairNode(context, FND_OP_AND, depth) {}

    bool Combine() override
    {
        CombineWith(SchAndAnswer, m_pLeft->CanEnumerate() || m_pRight->CanEnumerate());
        return true;
    }
    bool Reset(bool deep) override;

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;

private:
    ClSchLeadScore m_score;
    // The left operand always leads, and no score is kept (see Reset).
    bool m_bLeftLeads = true;
};
