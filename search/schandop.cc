#include "search/schandop.h"

#include <algorithm>

ClSchAndOp::ClSchAndOp(ClSchContext* context, std::unique_ptr<ClSchOperator> left,
                       std::unique_ptr<ClSchOperator> right, bool leftLeads)
    : ClSchOperator(context), m_pLeft(std::move(left)), m_pRight(std::move(right)), m_bLeftLeads(leftLeads)
{
}

bool ClSchAndOp::Rewind()
{
    m_current.SetUndef();
    m_bEnded = false;
    // Both operands are rewound, even when the first fails.
    const bool left = m_pLeft->Rewind();
    const bool right = m_pRight->Rewind();
    return left && right;
}

void ClSchAndOp::Step(ClDocId from, bool orEqual)
{
    const bool rightLeads = m_nRightLeads > 0 && !m_bLeftLeads;
    ClSchOperator& lead = rightLeads ? *m_pRight : *m_pLeft;
    ClSchOperator& follow = rightLeads ? *m_pLeft : *m_pRight;
    // A skip that lands where it was aimed counts for the other operand
    // leading.
    auto score = [&](const ClSchOperator& stepped) {
        if (m_bLeftLeads)
            return;
        if (&stepped == m_pRight.get())
            m_nRightLeads = std::max(m_nRightLeads - 1, -kLeadBound);
        else
            m_nRightLeads = std::min(m_nRightLeads + 1, kLeadBound);
    };
    ClDocId at = lead.Next(from, orEqual);
    if (!at.IsUndef() && m_pContext->Compare(at, follow.GetCurrent()) == 0) {
        m_current = at;
        if (State() > 0)
            return;
    }
    for (;;) {
        if (at.IsUndef())
            break;
        const ClDocId pass = at;
        at = follow.Next(pass, true);
        if (at.IsUndef())
            break;
        if (m_pContext->Compare(at, pass) == 0) {
            score(follow);
            m_current = at;
            return;
        }
        const ClDocId aim = at;
        at = lead.Next(aim, true);
        if (at.IsUndef())
            break;
        if (m_pContext->Compare(at, aim) == 0) {
            score(lead);
            m_current = at;
            return;
        }
    }
    End();
}

int ClSchAndOp::CheckHere(ClDocId& pos)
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
    const int second = m_pRight->Check(m_current);
    if (second == 0 || second == kNeedsTree)
        return second;
    if (m_pContext->ShouldStop())
        return 0;
    pos = m_current;
    return SchAndAnswer(first, second);
}
