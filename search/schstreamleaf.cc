#include "search/schstreamleaf.h"

#include "search/schanswer.h"

bool ClSchStreamLeaf::Rewind()
{
    if (Reset())
        return true;
    m_bExhausted = true;
    return false;
}

int ClSchStreamLeaf::Check(ClDocId& pos)
{
    if (pos.IsUndef())
        return 0;
    if (!m_current.IsUndef()) {
        int order = m_pOrder->Compare(pos, m_current);
        if (order < 0) {
            if (!Rewind())
                return 0;
        } else if (order == 0) {
            return m_nState != 0 ? m_nState : CheckCurrent(pos);
        } else if (SchIsFinal(m_nState)) {
            return m_nState;
        }
    }
    ClDocId next = NextOrEqual(pos, m_nState);
    if (next.IsUndef())
        return m_bExhausted ? 0 : m_nState;
    int order = m_pOrder->Compare(pos, next);
    if (order < 0) {
        // The stream does not hold pos; its next document is the next
        // position worth a check.
        m_nState = 0;
        pos = next;
        return -2;
    }
    if (order == 0)
        return CheckCurrent(pos);
    return 0;
}

ClDocId ClSchStreamLeaf::Advance(ClDocId from, int& state, bool orEqual)
{
    bool rewind = from.IsUndef();
    if (!rewind && !m_current.IsUndef()) {
        int order = m_pOrder->Compare(from, m_current);
        if (order < 0) {
            rewind = true;
        } else if (orEqual && order == 0) {
            state = m_nState;
            return m_current;
        }
    }
    if (rewind) {
        if (!Rewind())
            return ClDocId();
    } else if (SchIsFinal(m_nState)) {
        // The stream has answered for good (its end, or a constant). It
        // keeps the furthest position asked: a leaf shared by several
        // operands is asked again from an earlier one, and must rewind.
        state = m_nState;
        if (m_pOrder->Compare(from, m_current) > 0)
            m_current = from;
        return ClDocId();
    }
    m_current = from;
    m_pOrder->ClearSubPosition(m_current);
    ClDocId asked = m_current;
    m_bFresh = false;
    HRESULT hr;
    if (m_pDirect)
        hr = orEqual ? m_pDirect->GetNextOrEqual(&m_current) : m_pDirect->GetNext(&m_current);
    else
        hr = orEqual ? ObjectGetNextOrEqual(&m_current) : ObjectGetNext(&m_current);
    // Asked without its sub-position, the stream may answer a part of the
    // document at or before the one given (a word in two parts of a
    // page): step on, each step strictly forward, until past it.
    while (!orEqual && SUCCEEDED(hr) && !m_current.IsUndef() && asked < m_current && !(from < m_current)) {
        asked = m_current;
        hr = ObjectGetNext(&m_current);
    }
    if (FAILED(hr)) {
        m_bExhausted = true;
        state = 0;
        return ClDocId();
    }
    if (m_current.IsUndef()) {
        m_current = from;
        state = -1;
        if (orEqual)
            m_nState = -1;
        return ClDocId();
    }
    // A stream never goes back; without precision NextOrEqual may answer
    // another field of the same document. A GetNext that answers the very
    // position it was given would be asked again for ever.
    if (ClDocId::Compare(m_current, from, orEqual ? FALSE : m_pOrder->m_bPrecision) < 0 ||
        (!orEqual && !(asked < m_current))) {
        m_bExhausted = true;
        state = 0;
        return ClDocId();
    }
    m_nState = m_bNoCheck ? 2 : 0;
    state = m_nState;
    return m_current;
}
