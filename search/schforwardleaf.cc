#include "search/schforwardleaf.h"


ClSchForwardLeaf::ClSchForwardLeaf(ISchForwardIterator* iterator, const ClSchOrder* order)
    : ClSchStreamLeaf(order), m_pIterator(iterator)
{
    m_pIterator->AddRef();
    (void)Reset();
}

ClSchForwardLeaf::~ClSchForwardLeaf()
{
    m_pIterator->Release();
}

HRESULT ClSchForwardLeaf::ObjectReset()
{
    m_bExhausted = false;
    return m_pIterator->Reset();
}

ClDocId ClSchForwardLeaf::Advance(ClDocId from, int& state, bool orEqual)
{
    if (!orEqual)
        return ClSchStreamLeaf::Advance(from, state, false);
    if (!from.IsUndef() && !m_current.IsUndef()) {
        int order = m_pOrder->Compare(from, m_current);
        if (order == 0) {
            state = m_nState;
            return m_current;
        }
        if (order < 0 && !Rewind())
            return ClDocId();
    } else if (from.IsUndef() && !Rewind()) {
        return ClDocId();
    }
    // Step from where the stream stands until it reaches from (each step
    // moves on, or the stream counts as broken and ends).
    for (;;) {
        ClDocId next = Next(m_current, state);
        if (next.IsUndef() || m_pOrder->Compare(next, from) >= 0)
            return next;
    }
}
