/*
 * Answers a check from the state kept for the current position where it can, else asks the filter,
 * on which it holds one reference.
 */
#include "search/schfilterleaf.h"

#include "search/schanswer.h"

ClSchFilterLeaf::ClSchFilterLeaf(ISchFilter* filter, const ClSchOrder* order) : ClSchLeaf(order), m_pFilter(filter)
{
    m_pFilter->AddRef();
    (void)Reset();
}

ClSchFilterLeaf::~ClSchFilterLeaf()
{
    m_pFilter->Release();
}

int ClSchFilterLeaf::Check(ClDocId& pos)
{
    if (pos.IsUndef())
        return 0;
    if (!m_current.IsUndef()) {
        int order = m_pOrder->Compare(pos, m_current);
        if (order < 0) {
            // Positions only ascend between resets: going back starts over.
            if (!Reset())
                return 0;
        } else if (order == 0) {
            // The same position again: a nonzero state is its answer, 0 means the check is still
            // to be made.
            return m_nState != 0 ? m_nState : CheckCurrent(pos);
        }
    }
    if (SchIsFinal(m_nState))
        return m_nState;
    return CheckCurrent(pos);
}
