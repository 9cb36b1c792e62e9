#include "search/schleaf.h"

#include "search/schanswer.h"

ClDocId ClSchLeaf::Advance(ClDocId from, int& state, bool orEqual)
{
    state = 0;
    return orEqual ? from : ClDocId();
}

bool ClSchLeaf::Reset()
{
    m_current.SetUndef();
    m_nState = 0;
    if (m_bFresh)
        return true;
    HRESULT hr = ObjectReset();
    m_bFresh = SUCCEEDED(hr) || hr == E_NOTIMPL;
    return m_bFresh;
}

int ClSchLeaf::CheckCurrent(ClDocId& pos)
{
    m_current = pos;
    // An object that cannot check takes every position it is asked about.
    if (m_bNoCheck)
        return 2;
    int answer = 0;
    m_bFresh = false;
    HRESULT hr = ObjectCheck(&m_current, &answer);
    if (hr == E_NOTIMPL) {
        m_bNoCheck = true;
        m_nState = 2;
        return 2;
    }
    if (FAILED(hr))
        return 0;
    if (SchIsFinal(answer) || m_current.IsUndef()) {
        m_nState = m_current.IsUndef() && !SchIsFinal(answer) ? -1 : answer;
        pos = m_current;
        return answer;
    }
    int order = m_pOrder->Compare(pos, m_current);
    if (order > 0)
        return 0;  // the object went backwards
    // The answer is about the position asked; a position the object moved
    // forward to is one it declares worth taking.
    m_nState = order == 0 ? answer : 2;
    pos = m_current;
    return answer;
}
