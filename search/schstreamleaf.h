// ClSchStreamLeaf: what the leaves of the three enumerating kinds share
// (iterator, forward iterator, date-find array): checking a position by
// stepping the stream to it, and stepping with the object's GetNext and
// GetNextOrEqual. A stream that fails or goes backwards is exhausted until
// its next reset; the tree node turns that into an object failure.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schleaf.h"

class ClSchStreamLeaf : public ClSchLeaf {
public:
    using ClSchLeaf::ClSchLeaf;

    int Check(ClDocId& pos) override;
    bool IsStream() const override { return true; }
    bool IsExhausted() const override { return m_bExhausted; }
    // The object's step from from; orEqual picks GetNextOrEqual.
    ClDocId Advance(ClDocId from, int& state, bool orEqual) override;

protected:
    virtual HRESULT ObjectGetNext(ClDocId* pos) = 0;
    virtual HRESULT ObjectGetNextOrEqual(ClDocId* pos) = 0;
    // Reset, marking the stream exhausted when it fails.
    bool Rewind();

    bool m_bExhausted = false;
    // An ordered stream's own interface, called without the two virtual
    // layers of ObjectGetNext and ObjectGetNextOrEqual: a stream's step is
    // the walk's most frequent call. Null for the other kinds.
    ISchIterator* m_pDirect = nullptr;
};
