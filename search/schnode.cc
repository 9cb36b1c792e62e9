/*
 * Runs the gates common to all nodes before the kind's own Step or CheckHere. GetNext answers from
 * the position already held where that suffices, and otherwise steps and ends in Settled. Check
 * first looks for an answer that needs no operand.
 */
#include "search/schnode.h"

#include "search/schfinderror.h"
#include "search/schmonitor.h"

const std::vector<ClSchNode*>& ClSchNode::GetOperands() const
{
    static const std::vector<ClSchNode*> none;
    return none;
}

ClDocId ClSchNode::GetNext(ClDocId from, bool orEqual)
{
    if (ShouldStop()) {
        m_current.SetUndef();
        return m_current;
    }
    // A leaf node that has reached its end has state -1, so asking it for another position without
    // a Reset ends here.
    if (!m_bCanEnumerate || SchIsFinal(m_nState)) {
        SetError(ClFindError::ERR_OUT_OF_ORDER);
        m_current.SetUndef();
        return m_current;
    }
    if (!from.IsUndef() && !m_current.IsUndef()) {
        const int order = m_pContext->Compare(from, m_current);
        // With from on document 5 and the node on 8, 8 is returned without a step; only within one
        // document can an operand still need moving.
        if (order < 0 && !MayHideWhole(from))
            return m_current;  // already past from
        if (orEqual && order == 0)
            return m_pContext->GetMin(from, m_current);
    }
    if (!IsComplete()) {
        // A tree whose build failed part-way.
        SetError(ClFindError::ERR_BAD_TREE);
        m_current.SetUndef();
        return m_current;
    }
    ClSchMonitor::OnEnter(GetMonitorKey(), m_current, from, orEqual ? 1 : 0);
    Step(from, orEqual);
    ClSchMonitor::OnLeave(GetMonitorKey(), m_current, m_current);
    return Settled(from, orEqual);
}

ClDocId ClSchNode::Settled(ClDocId from, bool orEqual)
{
    if (ShouldStop()) {
        m_current.SetUndef();
        return m_current;
    }
    if (orEqual && m_pContext->Compare(from, m_current) == 0)
        return m_pContext->GetMin(from, m_current);
    return m_current;
}

int ClSchNode::Check(ClDocId& pos)
{
    if (ShouldStop())
        return 0;
    const int atOnce = Order().AnswerAtOnce(m_nState, pos, m_current);
    if (atOnce != ClSchOrder::kAsk)
        return atOnce;
    // Tested after the immediate answers, so an incomplete node can still give one of those.
    if (!IsComplete()) {
        SetError(ClFindError::ERR_BAD_TREE);
        return 0;
    }
    return CheckHere(pos);
}
