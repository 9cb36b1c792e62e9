#include "search/schand.h"

#include "search/schfinderror.h"

bool ClSchAnd::Reset(bool deep)
{
    // Only two streams of their own trade the lead: under an AND of others
    // the left operand is already their meeting points, the sparser side;
    // the base, every document, is the densest stream there is.
    m_bLeftLeads = !m_pLeft || !m_pRight || !m_pLeft->GetLeaf() || !m_pRight->GetLeaf() ||
                   m_pContext->IsBaseLeaf(m_pRight->GetLeaf());
    return ClSchPairNode::Reset(deep);
}

void ClSchAnd::Step(ClDocId from, bool orEqual)
{
    ClSchNode& left = *m_pLeft;
    ClSchNode& right = *m_pRight;
    m_current = from;
    if (!left.CanEnumerate()) {
        if (!right.CanEnumerate()) {
            SetError(ClFindError::ERR_OUT_OF_ORDER);
            return;
        }
        m_current = right.GetNext(m_current, orEqual);
        Combine();
        return;
    }
    // Leapfrog: each operand in turn steps to at least where the other
    // stands, until both stand on one document (or one runs out). Which one
    // starts does not change where they meet.
    const bool rightLeads = m_score.RightLeads() && !m_bLeftLeads && right.CanEnumerate();
    ClSchNode& lead = rightLeads ? right : left;
    ClSchNode& follow = rightLeads ? left : right;
    auto settled = [&] {
        Combine();
        return ShouldStop() || m_nState > 0 || !m_bCanEnumerate || m_current.IsUndef();
    };
    // A skip that lands where it was aimed counts for the other operand
    // leading.
    auto score = [&](const ClSchNode& stepped, const ClDocId& aim) {
        if (m_bLeftLeads || m_pContext->Compare(m_current, aim) != 0)
            return;
        m_score.Met(&stepped == &right);
    };
    ClDocId pass;
    for (bool first = true;; first = false) {
        m_current = lead.GetNext(m_current, first ? orEqual : true);
        if (settled() || (!first && m_pContext->Compare(m_current, pass) == 0)) {
            if (!first)
                score(lead, pass);
            return;
        }
        pass = m_current;
        if (!follow.CanEnumerate())
            return;
        m_current = follow.GetNext(m_current, true);
        if (settled() || m_pContext->Compare(m_current, pass) == 0) {
            score(follow, pass);
            return;
        }
        pass = m_current;
    }
}

int ClSchAnd::CheckHere(ClDocId& pos)
{
    int first = 0;
    if (LeftDecides(pos, first))
        return first;
    const int second = CheckOperand(*m_pRight, m_current);
    if (second == 0)
        return 0;
    pos = m_current;
    return SchAndAnswer(first, second);
}
