/*
 * Holds one reference on the stream for life; a reset clears the exhausted mark even when the
 * stream's own reset fails.
 */
#include "search/schiteratorleaf.h"

ClSchIteratorLeaf::ClSchIteratorLeaf(ISchIterator* iterator, const ClSchOrder* order)
    : ClSchStreamLeaf(order), m_pIterator(iterator)
{
    m_pIterator->AddRef();
    m_pDirect = m_pIterator;
    (void)Reset();
}

ClSchIteratorLeaf::~ClSchIteratorLeaf()
{
    m_pIterator->Release();
}

HRESULT ClSchIteratorLeaf::ObjectReset()
{
    m_bExhausted = false;
    return m_pIterator->Reset();
}
