// ClSchContext: the state that every node of one find object's evaluation
// shares: the error, the order of positions (the precision), the stop
// flags, the count of found documents, the object that stands for all
// documents of the base and the leaves, one per distinct search object.
//
// Owned by its ClFind. It holds one reference on the base object and owns
// the leaves; the leaves hold their objects and know only the order of
// positions, not the context.
#pragma once

#include <utility>
#include <vector>

#include "common/model/docid.h"
#include "platform/com/unknwn.h"
#include "search/schleaf.h"
#include "search/schorder.h"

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
    // Reset, then deletes every leaf. The base object's stream leaf is kept
    // aside instead: every build over the base asks for it again, and
    // GetLeaf then gives it restarted, as a new one.
    void ClearLeaves();
    // The leaf of object: the one built before for the same pointer, else a
    // new one over the first search interface the object answers (date
    // find, iterator, forward iterator, filter). Null when it answers none.
    ClSchLeaf* GetLeaf(IUnknown* object);

    // Every evaluation step gives up once a terminate is pending or an
    // error is recorded.
    bool ShouldStop() const { return m_bTerminate || m_nError != 0; }

    // Position order under the evaluation's precision (search/schorder.h).
    int Compare(const ClDocId& a, const ClDocId& b) const { return m_order.Compare(a, b); }
    ClDocId GetMin(const ClDocId& a, const ClDocId& b) const { return m_order.GetMin(a, b); }
    ClDocId GetMinSet(const ClDocId& a, const ClDocId& b) const { return m_order.GetMinSet(a, b); }
    const ClSchOrder& GetOrder() const { return m_order; }
    bool GetPrecision() const { return m_order.m_bPrecision; }
    void SetPrecision(bool precise)
    {
        if (m_order.m_bPrecision && !precise)
            m_nKindsMet = 3u;
        m_order.m_bPrecision = precise;
    }

    // The kinds of position the operators have met since they were built:
    // whole documents (field 0) and fields. Without precision a whole
    // document equals each of its fields while those differ from one
    // another, so once both kinds are met two positions equal to a third
    // may differ, and only the states on the way tell what the checking
    // tree answers. Streams note what they deliver, the find what it is
    // asked from; with precision nothing is noted, so turning it off counts
    // both kinds as met.
    [[gnu::always_inline]] void MeetPosition(const ClDocId& pos) { MeetPosition(pos, m_order.m_bPrecision); }
    // MeetPosition with the precision read already (GetPrecision).
    [[gnu::always_inline]] void MeetPosition(const ClDocId& pos, bool precise)
    {
        if (!precise && !pos.IsUndef())
            m_nKindsMet |= 1u << (pos.GetRefineFieldId() != 0);
    }
    // ClearSubPosition, then MeetPosition, of a defined position: the
    // precision asked once.
    void MeetClearedPosition(ClDocId& pos)
    {
        if (!m_order.m_bPrecision) {
            pos.RefineFieldId();
            m_nKindsMet |= 1u << (pos.GetFieldId() != 0);
        }
    }
    bool MetBothKinds() const { return m_nKindsMet == 3u; }
    void ForgetPositions() { m_nKindsMet = 0; }

    IUnknown* GetBase() const { return m_pBase; }
    // The base object's documents, sorted ascending: the very array its
    // steps read (not owned; null: not known). A step of the base object
    // to a document the array holds answers that document with the field
    // asked. run: the array holds one element for each document number
    // from its first element's to its last's, each number once.
    void SetBaseDocuments(const ClDocIdArr* docs, bool run)
    {
        m_pBaseDocs = docs;
        m_bBaseRun = run;
        TakeBaseArray();
    }
    // Whether the base object holds document art, by the array: false when
    // it does not or no array is known. An array that is one run answers by
    // its bounds, without reading an element (a read far from the last one
    // mostly waits for memory). Else a walk asks in ascending order, so the
    // element found last is the hint: in a run without gaps the one asked
    // stands as many elements ahead as its number is, else it lies in
    // between.
    bool BaseHolds(DWORD art)
    {
        if (m_nBaseRunSpan != kNoRun)
            return art - m_nBaseRunFirst <= m_nBaseRunSpan;
        const ClDocId* hint = m_pBaseHint;
        if (hint < m_pBaseEnd) {
            // For a number before the hint's, ahead wraps past the end of
            // the array (and a later element of a sorted array would not
            // hold it anyway).
            const DWORD ahead = art - hint->GetArtId();
            if (ahead < static_cast<DWORD>(m_pBaseEnd - hint) && hint[ahead].GetArtId() == art) {
                m_pBaseHint = hint + ahead;
                return true;
            }
        }
        return m_pBaseDocs && BaseHoldsBetween(art);
    }

    // Whether leaf is the base object's: every document of the base, the
    // densest stream there is.
    bool IsBaseLeaf(const ClSchLeaf* leaf) const
    {
        return m_pBase && leaf && FindLeaf(m_pBase) == leaf;
    }

    int m_nError = 0;            // a ClFindError code
    bool m_bTerminate = false;   // a terminate is requested
    bool m_bStopped = false;     // a step ended on a pending terminate
    bool m_bFinished = false;    // a full enumeration ended
    int m_nFound = 0;            // documents delivered since the last reset

private:
    // BaseHolds when the probe missed: a search from the hint, or from the
    // start for a document before it.
    bool BaseHoldsBetween(DWORD art);
    // Reads where the base's array keeps its elements now, which stays so
    // while a search runs, and starts the hint over; takes the run's
    // bounds when its element count still agrees with them.
    void TakeBaseArray();
    // The leaf built for object, or null.
    ClSchLeaf* FindLeaf(IUnknown* object) const;
    // Deletes every leaf but keep (null: all), and the one kept aside.
    void DeleteLeaves(const ClSchLeaf* keep);

    ClSchOrder m_order;          // sub-document precision off
    unsigned m_nKindsMet = 0;    // 1: a whole document, 2: a field
    IUnknown* m_pBase;
    const ClDocIdArr* m_pBaseDocs = nullptr;
    // The array's elements as the search found them (all null without an
    // array), and the hint: an element at or before the next one asked.
    const ClDocId* m_pBaseData = nullptr;
    const ClDocId* m_pBaseEnd = nullptr;
    const ClDocId* m_pBaseHint = nullptr;
    // Whether SetBaseDocuments was told the array is one run; and then its
    // first document and how far its last lies past it (kNoRun: not one).
    static constexpr DWORD kNoRun = 0xFFFFFFFF;
    bool m_bBaseRun = false;
    DWORD m_nBaseRunFirst = 0;
    DWORD m_nBaseRunSpan = kNoRun;
    // The leaves by object, sorted by the object's address. A query names
    // a handful of objects, mostly in the order they were made: a sorted
    // array finds them as fast as a tree, and a find that is reset for
    // the next query keeps its room instead of a node per leaf.
    std::vector<std::pair<IUnknown*, ClSchLeaf*>> m_leaves;
    static constexpr size_t kFirstLeaves = 8;
    ClSchLeaf* m_pAsideBase = nullptr;  // the base's leaf, unlisted till asked
};
