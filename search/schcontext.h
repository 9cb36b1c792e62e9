// ClSchContext: the state that every node and leaf of one find object's
// evaluation shares: the error, the precision, the stop flags, the count of
// found documents, the object that stands for all documents of the base and
// the leaves, one per distinct search object.
//
// Owned by its ClFind. It holds one reference on the base object and owns
// the leaves; the leaves hold their objects.
#pragma once

#include <map>

#include "common/model/docid.h"
#include "platform/com/unknwn.h"

class ClSchLeaf;

class ClSchContext {
public:
    // Takes a reference on base (null allowed).
    explicit ClSchContext(IUnknown* base);
    ~ClSchContext();
    ClSchContext(const ClSchContext&) = delete;
    ClSchContext& operator=(const ClSchContext&) = delete;

    // Clears the error, the flags and the found count; the precision, the
    // base and the leaves stay.
    void Reset();
    // Reset, then deletes every leaf.
    void ClearLeaves();
    // The leaf of object: the one built before for the same pointer, else a
    // new one over the first search interface the object answers (date
    // find, iterator, forward iterator, filter). Null when it answers none.
    ClSchLeaf* GetLeaf(IUnknown* object);

    // Every evaluation step gives up once a terminate is pending or an
    // error is recorded.
    bool ShouldStop() const { return m_bTerminate || m_nError != 0; }

    // Position order under the evaluation's precision.
    int Compare(const ClDocId& a, const ClDocId& b) const { return ClDocId::Compare(a, b, m_bPrecision); }
    ClDocId GetMin(const ClDocId& a, const ClDocId& b) const { return ClDocId::GetMin(a, b, m_bPrecision); }
    // The lesser of two positions, one with document number 0 not counting.
    // Inline: an OR asks it for every operand it steps.
    ClDocId GetMinSet(const ClDocId& a, const ClDocId& b) const
    {
        if (a.IsUndef())
            return b;
        if (b.IsUndef())
            return a;
        return GetMin(a, b);
    }
    // Unless precise, positions are handed to objects without sub-position.
    // Inline: every step of a stream asks it.
    void ClearSubPosition(ClDocId& pos) const
    {
        if (!m_bPrecision)
            pos.RefineFieldId();
    }

    IUnknown* GetBase() const { return m_pBase; }

    int m_nError = 0;            // a ClFindError code
    bool m_bPrecision = false;   // sub-document precision
    bool m_bTerminate = false;   // a terminate is requested
    bool m_bStopped = false;     // a step ended on a pending terminate
    bool m_bFinished = false;    // a full enumeration ended
    int m_nFound = 0;            // documents delivered since the last reset

private:
    IUnknown* m_pBase;
    std::map<IUnknown*, ClSchLeaf*> m_leaves;
};
