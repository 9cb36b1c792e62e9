#include "search/scharrayleaf.h"


ClSchArrayLeaf::ClSchArrayLeaf(ISchDateFind* dateFind, const ClSchOrder* order)
    : ClSchStreamLeaf(order), m_pDateFind(dateFind)
{
    m_pDateFind->AddRef();
    (void)Reset();
}

ClSchArrayLeaf::~ClSchArrayLeaf()
{
    m_pDateFind->Release();
}

HRESULT ClSchArrayLeaf::ObjectReset()
{
    m_bExhausted = false;
    m_pArray = nullptr;
    m_nIndex = 0;
    return m_pDateFind->Reset();
}

bool ClSchArrayLeaf::FetchArray()
{
    if (!m_pArray) {
        m_pArray = m_pDateFind->GetArray();
        m_nIndex = 0;
    }
    return m_pArray != nullptr;
}

HRESULT ClSchArrayLeaf::ObjectCheck(ClDocId* pos, int* answer)
{
    if (!FetchArray())
        return E_FAIL;
    HRESULT hr = m_pDateFind->CheckAt(&m_nIndex, answer);
    if (FAILED(hr))
        return hr;
    if (m_nIndex == -1) {
        pos->SetUndef();
        return hr;
    }
    // An index outside the array is the object's failure, not a read.
    if (m_nIndex < 0 || m_nIndex >= m_pArray->GetSize())
        return E_FAIL;
    // CheckAt answers about the element, which stands for any position of
    // its field: a check inside that field stays on the position asked, as
    // a node that answers at once from its state leaves it. Only a move to
    // another field takes the element's position.
    const ClDocId& element = m_pArray->GetAt(m_nIndex);
    if (m_pOrder->Compare(*pos, element) != 0)
        *pos = element;
    return hr;
}

HRESULT ClSchArrayLeaf::Walk(ClDocId* pos, bool orEqual)
{
    if (!FetchArray())
        return E_FAIL;
    const LONG count = static_cast<LONG>(m_pArray->GetSize());
    if (count == 0 || m_nIndex >= count || m_nIndex < 0) {
        pos->SetUndef();
        return S_OK;
    }
    if (pos->IsUndef()) {
        m_nIndex = 0;
        *pos = m_pArray->GetAt(0);
        return S_OK;
    }
    auto order = [&](LONG i) { return m_pOrder->Compare(m_pArray->GetAt(i), *pos); };
    LONG found;
    const int here = order(m_nIndex);
    if (here == 0 && orEqual) {
        return S_OK;  // the element stood on is the position itself
    } else if (here == 0) {
        // Equal elements (fields of one document without precision, or
        // repeats) are stepped over one by one.
        found = m_nIndex;
        while (found < count && order(found) == 0)
            ++found;
    } else {
        // The first element after pos (or at it) on pos's side of the index.
        LONG low = here > 0 ? 0 : m_nIndex + 1;
        LONG high = here > 0 ? m_nIndex : count;
        while (low < high) {
            LONG middle = low + (high - low) / 2;
            int cmp = order(middle);
            if (cmp < 0 || (cmp == 0 && !orEqual))
                low = middle + 1;
            else
                high = middle;
        }
        found = low;
    }
    m_nIndex = found;
    if (found >= count) {
        pos->SetUndef();
        return S_OK;
    }
    *pos = m_pArray->GetAt(found);
    return S_OK;
}
