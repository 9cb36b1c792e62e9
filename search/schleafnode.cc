#include "search/schleafnode.h"

#include "search/schfinderror.h"
#include "search/schmonitor.h"

bool ClSchLeafNode::Reset(bool /*deep*/)
{
    m_current.SetUndef();
    if (m_nOperation == FND_OP_TRUE || m_nOperation == FND_OP_FALSE) {
        m_nState = m_nOperation == FND_OP_TRUE ? 1 : -1;
        m_bCanEnumerate = false;
        return true;
    }
    m_nState = 0;
    if (!m_pLeaf->Reset()) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
        return false;
    }
    m_bCanEnumerate = m_pLeaf->IsStream();
    return true;
}

ClDocId ClSchLeafNode::StepStream(ClDocId from, bool orEqual)
{
    if (!ShouldStop()) {
        if (orEqual && m_pContext->Compare(from, m_current) == 0)
            return m_pContext->GetMin(from, m_current);
        ClSchMonitor::OnEnter(GetMonitorKey(), m_current, from, orEqual ? 1 : 0);
        Step(from, orEqual);
        ClSchMonitor::OnLeave(GetMonitorKey(), m_current, m_current);
    }
    return Settled(from, orEqual);
}

void ClSchLeafNode::Step(ClDocId from, bool orEqual)
{
    // Only the node of a stream leaf can enumerate (see Reset), and
    // GetNext steps only a node that can.
    // Within the field the node stands on, the later of its sub-position
    // and the one asked holds: the node never goes back inside its field,
    // and a caller that asks from the field's last sub-position moves the
    // stream past the field's other entries in one step.
    if (from.GetArtId() == m_current.GetArtId() && from.GetRefineFieldId() == m_current.GetRefineFieldId() &&
        (from.GetFieldId() & 0xFFFFu) < (m_current.GetFieldId() & 0xFFFFu))
        from = m_current;
    m_current = m_pLeaf->Advance(from, m_nState, orEqual);
    if (ShouldStop())
        return;
    if (!m_current.IsUndef()) {
        // A candidate needs its check, unless the leaf already vouches
        // for it: a stream whose object cannot check takes every position
        // it delivers, and a check would only say so again.
        if (m_nState != 2)
            m_nState = 0;
    } else if (m_pLeaf->IsExhausted()) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
    } else {
        m_nState = -1;
        m_bCanEnumerate = false;
    }
}

int ClSchLeafNode::CheckHere(ClDocId& pos)
{
    ClSchMonitor::OnEnter(GetMonitorKey(), m_current, pos, 2);
    const int answer = m_pLeaf->Check(pos);
    int result = answer;
    if (answer == 0) {
        SetError(ClFindError::ERR_OBJECT_FAILED);
    } else if (ShouldStop()) {
        result = 0;
    } else if (SchIsFinal(answer) || pos.IsUndef()) {
        m_nState = SchIsFinal(answer) ? answer : -1;
        m_bCanEnumerate = false;
    } else {
        const int order = m_pContext->Compare(m_current, pos);
        if (order > 0) {
            SetError(ClFindError::ERR_OBJECT_FAILED);
            result = 0;
        } else {
            m_nState = order == 0 ? answer : 2;
        }
    }
    ClSchMonitor::OnLeave(GetMonitorKey(), m_current, pos);
    return result;
}
