// ClSchArrayLeaf: the leaf of an object that hands over all its documents
// at once (ISchDateFind). The leaf walks the sorted array itself: binary
// search from the element it stands on; checks go to the object by index.
// The array stays the object's; the leaf fetches it on first use and
// forgets it on reset.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schstreamleaf.h"

class ClSchArrayLeaf : public ClSchStreamLeaf {
public:
    // Takes its own reference on dateFind and resets it.
    ClSchArrayLeaf(ISchDateFind* dateFind, const ClSchOrder* order);
    ~ClSchArrayLeaf() override;

    IUnknown* GetObject() const override { return m_pDateFind; }

protected:
    // The object's CheckAt on the element the leaf stands on; pos becomes
    // the element CheckAt leaves the index on (0 when none is left) unless
    // that element lies in pos's own field.
    HRESULT ObjectCheck(ClDocId* pos, int* answer) override;
    HRESULT ObjectReset() override;
    HRESULT ObjectGetNext(ClDocId* pos) override { return Walk(pos, false); }
    HRESULT ObjectGetNextOrEqual(ClDocId* pos) override { return Walk(pos, true); }

private:
    bool FetchArray();
    HRESULT Walk(ClDocId* pos, bool orEqual);

    ISchDateFind* m_pDateFind;
    ClDocIdArr* m_pArray = nullptr;  // the object's
    LONG m_nIndex = 0;
};
