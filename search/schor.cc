/*
 * Steps and checks an OR of two operands: a step merges the answers of whichever sides can
 * enumerate, while a check may settle on the left side alone.
 */
#include "search/schor.h"

#include "search/schfinderror.h"

void ClSchOr::Step(ClDocId from, bool orEqual)
{
    ClSchNode& left = *m_pLeft;
    ClSchNode& right = *m_pRight;
    if (!left.CanEnumerate() && !right.CanEnumerate()) {
        SetError(ClFindError::ERR_OUT_OF_ORDER);
        return;
    }
    ClDocId fromLeft, fromRight;
    if (left.CanEnumerate())
        fromLeft = left.GetNextFrom(from, orEqual);
    if (right.CanEnumerate())
        fromRight = right.GetNextFrom(from, orEqual);
    // A side that was not asked leaves its id undefined, which GetMinSet skips.
    m_current = m_pContext->GetMinSet(fromLeft, fromRight);
    Combine();
}

int ClSchOr::CheckHere(ClDocId& pos)
{
    m_current = pos;
    // The left check moves m_current, not pos, which keeps the asked position for the right
    // operand.
    const int first = CheckOperand(*m_pLeft, m_current);
    if (first == 0)
        return 0;
    if (m_nState == 1 || first > 0) {
        pos = m_current;
        return m_nState == 1 ? 1 : first;
    }
    // The right operand is asked about the position the caller asked.
    const int second = CheckOperand(*m_pRight, pos);
    if (second == 0)
        return 0;
    m_current = pos = m_pContext->GetMinSet(pos, m_current);
    return SchOrAnswer(first, second);
}
