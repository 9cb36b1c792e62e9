#include "search/schand.h"

#include "search/schfinderror.h"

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
    // stands, until both stand on one document (or one runs out).
    auto settled = [&] {
        Combine();
        return ShouldStop() || m_nState > 0 || !m_bCanEnumerate || m_current.IsUndef();
    };
    ClDocId pass;
    for (bool first = true;; first = false) {
        m_current = left.GetNext(m_current, first ? orEqual : true);
        if (settled() || (!first && m_pContext->Compare(m_current, pass) == 0))
            return;
        pass = m_current;
        if (!right.CanEnumerate())
            return;
        m_current = right.GetNext(m_current, true);
        if (settled() || m_pContext->Compare(m_current, pass) == 0)
            return;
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
