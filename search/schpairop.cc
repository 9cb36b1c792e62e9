/*
 * Rewinds a pair's operands together and starts its checks with the left one, asking the right
 * only for its state.
 */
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
    // Checking m_current instead of pos leaves pos as asked on 0, kNeedsTree or an undecided yes.
    m_current = pos;
    first = m_pLeft->Check(m_current);
    return LeftAnswered(pos, first);
}

bool ClSchPairOp::LeftAnswered(ClDocId& pos, int& first)
{
    return LeftAnsweredWith(pos, first, [this] { return m_pRight->State(); });
}
