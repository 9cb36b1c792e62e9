// ClSchFilterLeaf: the leaf of an object that can only check (ISchFilter).
// It never enumerates: Next gives position 0 and NextOrEqual its argument.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schleaf.h"

class ClSchFilterLeaf : public ClSchLeaf {
public:
    // Takes its own reference on filter and resets it.
    ClSchFilterLeaf(ISchFilter* filter, ClSchContext* context);
    ~ClSchFilterLeaf() override;

    int Check(ClDocId& pos) override;

    IUnknown* GetObject() const override { return m_pFilter; }

protected:
    HRESULT ObjectCheck(ClDocId* pos, int* answer) override { return m_pFilter->Check(pos, answer); }
    HRESULT ObjectReset() override { return m_pFilter->Reset(); }

private:
    ISchFilter* m_pFilter;
};
