#include "search/schsubop.h"

ClSchSubOp::ClSchSubOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left,
                       std::unique_ptr<ClSchOperator> right)
    : ClSchOperator(context), m_pLeft(std::move(left)), m_pRight(std::move(right))
{
}

bool ClSchSubOp::Rewind()
{
    m_current.SetUndef();
    m_bEnded = false;
    // Both operands are rewound, even when the first fails.
    const bool left = m_pLeft->Rewind();
    const bool right = m_pRight->Rewind();
    return left && right;
}

void ClSchSubOp::Step(ClDocId from, bool orEqual)
{
    m_current = m_pLeft->Next(from, orEqual);
    if (m_current.IsUndef())
        End();
}

int ClSchSubOp::CheckHere(ClDocId& pos)
{
    // The left operand first: a no there decides alone.
    m_current = pos;
    const int first = m_pLeft->Check(m_current);
    if (first == 0 || first == kNeedsTree)
        return first;
    if (m_pContext->ShouldStop())
        return 0;
    const bool ended = State() == -1;
    if (ended || first < 0) {
        pos = m_current;
        return ended ? -1 : first;
    }
    if (!m_pRight->AtEnd() && m_pRight->State() != -1) {
        const ClDocId next = m_pRight->Next(pos, true);
        if (m_pContext->ShouldStop())
            return 0;
        if (m_pContext->Compare(next, m_current) != 0)
            return 2;
    }
    const int second = m_pRight->Check(pos);
    if (second == 0 || second == kNeedsTree)
        return second;
    if (m_pContext->ShouldStop())
        return 0;
    pos = m_current;
    return SchSubAnswer(first, second);
}
