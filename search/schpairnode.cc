/*
 * Resets a two-operand node and supplies the check steps its operations share; the base step,
 * check and non-final combine only record ERR_BAD_TREE.
 */
#include "search/schpairnode.h"

#include "search/schfinderror.h"

bool ClSchPairNode::Reset(bool deep)
{
    m_current.SetUndef();
    if (m_nOperation == FND_OP_TRUE || m_nOperation == FND_OP_NONE) {
        m_nState = 1;
        m_bCanEnumerate = false;
        return true;
    }
    if (m_nOperation == FND_OP_FALSE) {
        m_nState = -1;
        m_bCanEnumerate = false;
        return true;
    }
    m_nState = 0;
    if (!IsComplete()) {
        SetError(ClFindError::ERR_BAD_TREE);
        return false;
    }
    // Operands reset first because Combine reads their states.
    if (deep && (!m_pLeft->Reset(true) || !m_pRight->Reset(true)))
        return false;
    return Combine();
}

bool ClSchPairNode::Combine()
{
    if (SchIsFinal(m_nState))
        return true;
    SetError(ClFindError::ERR_BAD_TREE);
    return false;
}

void ClSchPairNode::Step(ClDocId /*from*/, bool /*orEqual*/)
{
    SetError(ClFindError::ERR_BAD_TREE);
    m_current.SetUndef();
}

int ClSchPairNode::CheckHere(ClDocId& /*pos*/)
{
    SetError(ClFindError::ERR_BAD_TREE);
    return 0;
}

int ClSchPairNode::CheckOperand(ClSchNode& operand, ClDocId& pos)
{
    const int answer = operand.Check(pos);
    if (answer == 0)
        return 0;
    (void)Combine();
    // The operand's own answer goes back; the combined one stays in m_nState.
    return ShouldStop() ? 0 : answer;
}

bool ClSchPairNode::LeftDecides(ClDocId& pos, int& first)
{
    // Combine views the operands from m_current, so it must stand at pos beforehand.
    m_current = pos;
    first = CheckOperand(*m_pLeft, m_current);
    // A failed check counts as decided, with first 0 and pos unmoved.
    if (first == 0)
        return true;
    // With first 2 but the node at -1, first becomes -1; with first -2 and the node not final, it
    // stays -2.
    if (m_nState == -1 || first < 0) {
        pos = m_current;
        if (m_nState == -1)
            first = -1;
        return true;
    }
    return false;
}
