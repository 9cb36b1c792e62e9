// ClSchLeaf: the adapter between one search object and the evaluation tree.
// It turns the object's own interface (filter, iterator, forward iterator or
// date find) into one vocabulary: step to the next position, step to the
// next position at or after one, check a position, reset.
//
// One leaf per distinct object, owned by the context and shared by every
// tree node that names the object, so all of them see one current position.
// The leaf holds one reference on the interface it was built over, and
// compares positions in the evaluation's order (search/schorder.h).
#pragma once

#include "common/model/docid.h"
#include "platform/com/unknwn.h"
#include "search/schorder.h"

class ClSchLeaf {
public:
    explicit ClSchLeaf(const ClSchOrder* order) : m_pOrder(order) {}
    virtual ~ClSchLeaf() = default;
    ClSchLeaf(const ClSchLeaf&) = delete;
    ClSchLeaf& operator=(const ClSchLeaf&) = delete;

    // The answer for the document at pos; may move pos forward to the next
    // position worth a check.
    virtual int Check(ClDocId& pos) { return 1; }
    // Whether the leaf can deliver positions (a filter cannot).
    virtual bool IsStream() const { return false; }
    // A stream that failed or went backwards.
    virtual bool IsExhausted() const { return false; }
    // The next position after from (orEqual: at it or after it), with
    // state the answer that belongs to it; document number 0 at the end.
    virtual ClDocId Advance(ClDocId from, int& state, bool orEqual);
    ClDocId Next(ClDocId from, int& state) { return Advance(from, state, false); }
    ClDocId NextOrEqual(ClDocId from, int& state) { return Advance(from, state, true); }
    // Forgets the position and resets the object; true on success. An
    // object not asked anything since its last reset is not reset again, so
    // each object is reset once when its leaf is built, however many nodes
    // name it, and again only when it has to start over.
    virtual bool Reset();
    // Stands as a leaf made anew over the same object would: nothing
    // learned, and the object reset whether or not it was asked anything
    // (its answer ignored, as a new leaf ignores it).
    void Restart()
    {
        m_bNoCheck = false;
        m_bFresh = false;
        (void)Reset();
    }

    const ClDocId& GetCurrent() const { return m_current; }
    // The interface the leaf was built over (no reference added).
    virtual IUnknown* GetObject() const = 0;

protected:
    // The object's own calls.
    virtual HRESULT ObjectCheck(ClDocId* pos, int* answer) = 0;
    virtual HRESULT ObjectReset() = 0;
    // Checks pos through the object, which may move it forward.
    int CheckCurrent(ClDocId& pos);

    const ClSchOrder* m_pOrder;   // the evaluation's, not owned
    ClDocId m_current;            // document number 0: none
    int m_nState = 0;             // the answer that belongs to m_current
    bool m_bNoCheck = false;      // the object's check answered E_NOTIMPL once
    bool m_bFresh = false;        // reset, and asked nothing since
};
