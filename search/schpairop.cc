#include "search/schpairop.h"

bool ClSchPairOp::Rewind()
{
    m_current.SetUndef();
    m_bEnded = false;
    // Both operands are rewound, even when the first fails.
    const bool left = m_pLeft->Rewind();
    const bool right = m_pRight->Rewind();
    return left && right;
}

bool ClSchPairOp::LeftDecides(ClDocId& pos, int& first)
{
    m_current = pos;
    first = m_pLeft->Check(m_current);
    return LeftAnswered(pos, first);
}

bool ClSchPairOp::LeftAnswered(ClDocId& pos, int& first)
{
    if (first == 0 || first == kNeedsTree)
        return true;
    first = Answer(first);
    if (first == 0)
        return true;
    // A check ends no operator, and a left operand that says yes is not at
    // its end: only the right one's final state can end the pair here, so
    // the pair's state need not be worked out again.
    const bool ended = m_pRight->State() == m_nEndingRight;
    if (!ended && first > 0)
        return false;
    pos = m_current;
    if (ended)
        first = -1;
    return true;
}
