// ClSchIteratorLeaf: the leaf of an ordered stream (ISchIterator).
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schstreamleaf.h"

class ClSchIteratorLeaf : public ClSchStreamLeaf {
public:
    // Takes its own reference on iterator and resets it.
    ClSchIteratorLeaf(ISchIterator* iterator, const ClSchOrder* order);
    ~ClSchIteratorLeaf() override;

    IUnknown* GetObject() const override { return m_pIterator; }
    // The stream (no reference added).
    ISchIterator* GetIterator() const { return m_pIterator; }

protected:
    HRESULT ObjectCheck(ClDocId* pos, int* answer) override { return m_pIterator->Check(pos, answer); }
    HRESULT ObjectReset() override;
    HRESULT ObjectGetNext(ClDocId* pos) override { return m_pIterator->GetNext(pos); }
    HRESULT ObjectGetNextOrEqual(ClDocId* pos) override { return m_pIterator->GetNextOrEqual(pos); }

private:
    ISchIterator* m_pIterator;
};
