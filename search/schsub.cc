#include "search/schsub.h"

#include "search/schfinderror.h"

void ClSchSub::Step(ClDocId from, bool orEqual)
{
    if (m_pLeft->CanEnumerate())
        m_current = m_pLeft->GetNext(from, orEqual);
    else
        SetError(ClFindError::ERR_OUT_OF_ORDER);
    Combine();
}

int ClSchSub::CheckHere(ClDocId& pos)
{
    int first = 0;
    if (LeftDecides(pos, first))
        return first;
    ClSchNode& right = *m_pRight;
    // A right operand that can enumerate is stepped to the document: when
    // it does not stand on it, it does not hold it.
    if (right.CanEnumerate()) {
        const ClDocId next = right.GetNext(pos, true);
        Combine();
        if (ShouldStop())
            return 0;
        if (m_pContext->Compare(next, m_current) != 0)
            return 2;
    }
    const int second = CheckOperand(right, pos);
    if (second == 0)
        return 0;
    pos = m_current;
    return SchSubAnswer(first, second);
}
