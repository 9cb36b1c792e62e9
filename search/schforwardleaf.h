// ClSchForwardLeaf: the leaf of a stream that can only step forward
// (ISchForwardIterator); it reaches the next position at or after one by
// stepping until it is there.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schstreamleaf.h"

class ClSchForwardLeaf : public ClSchStreamLeaf {
public:
    // Takes its own reference on iterator and resets it.
    ClSchForwardLeaf(ISchForwardIterator* iterator, ClSchContext* context);
    ~ClSchForwardLeaf() override;

    // GetNextOrEqual by repeated GetNext.
    ClDocId Advance(ClDocId from, int& state, bool orEqual) override;

    IUnknown* GetObject() const override { return m_pIterator; }

protected:
    HRESULT ObjectCheck(ClDocId* pos, int* answer) override { return m_pIterator->Check(pos, answer); }
    HRESULT ObjectReset() override;
    HRESULT ObjectGetNext(ClDocId* pos) override { return m_pIterator->GetNext(pos); }
    // Not asked: NextOrEqual steps with GetNext.
    HRESULT ObjectGetNextOrEqual(ClDocId* pos) override { return E_NOTIMPL; }

private:
    ISchForwardIterator* m_pIterator;
};
