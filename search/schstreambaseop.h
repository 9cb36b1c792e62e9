// ClSchStreamBaseOp: what the two leaf operators over an ordered stream
// share, the general one (search/schstreamop.h) and the word's
// (search/schwordop.h), which must walk alike: the stream with its rewind,
// the position a check was asked about, and the rules a step keeps on the
// way to the stream and about its answer. Each leaf keeps its own hot step
// (the stream's usual answer, a later document, taken at once), since a
// call there would cost every found position.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/schoperator.h"

class ClSchStreamBaseOp : public ClSchOperator {
public:
    bool Rewind() override;
    bool IsStream() const override { return true; }

protected:
    // stream: as it was just rewound; the leaf holds one reference on it.
    ClSchStreamBaseOp(ClSchContext* context, ISchIterator* stream);
    ~ClSchStreamBaseOp() override;

    // A step's start from from: inside the field the leaf stands on the
    // later sub-position holds, a position at the one a check was asked
    // about answers there, and one before it or none rewinds. False when
    // that ends the step (answered, or a rewind failed); else the stream
    // is to be stepped from from.
    bool StartStep(ClDocId& from, bool orEqual);
    // The id a step from from asks its stream: without precision, without
    // the sub-position. Made whole: a field id written on its own and read
    // back with its document number holds the read up.
    static ClDocId AskedFrom(const ClDocId& from, bool precise)
    {
        return ClDocId(from.GetArtId(), precise ? from.GetFieldId() : from.GetRefineFieldId());
    }
    // The stream's usual answer pos (hr) to a step from from: a later
    // document, or, for a step at or after from, a position in its document
    // at or after its field. It keeps every rule and is taken at once.
    [[gnu::always_inline]] static bool AnswersOnward(const ClDocId& from, bool orEqual, const ClDocId& pos, HRESULT hr)
    {
        return SUCCEEDED(hr) &&
               (pos.GetArtId() > from.GetArtId() ||
                (orEqual && pos.GetArtId() == from.GetArtId() && pos.GetRefineFieldId() >= from.GetRefineFieldId()));
    }
    // The rules for a stream's answer pos (hr) to a step asked from asked
    // (from without its sub-position unless precise) other than a later
    // document: without precision the stream steps on, by askNext(pos),
    // past a part of the document at or before from; a failure fails the
    // leaf, the end ends it, and an answer that goes back, or a step that
    // answers the position asked, breaks it. True when pos is to be taken.
    template <class AskNext>
    bool KeepsRules(const ClDocId& from, bool orEqual, ClDocId asked, ClDocId& pos, HRESULT hr, AskNext askNext)
    {
        while (!orEqual && SUCCEEDED(hr) && !pos.IsUndef() && asked < pos && !(from < pos)) {
            asked = pos;
            hr = askNext(pos);
        }
        if (FAILED(hr)) {
            Fail();
            return false;
        }
        if (pos.IsUndef()) {
            End();
            return false;
        }
        // A stream never goes back; at or after a position it may answer
        // the document's whole-document entry. A step past a position that
        // answers the position itself would be asked again for ever.
        if (ClDocId::Compare(pos, from, orEqual ? FALSE : m_pContext->GetPrecision()) < 0 ||
            (!orEqual && !(asked < pos))) {
            Fail();
            return false;
        }
        return true;
    }
    // Error 4, and the leaf ends.
    void Fail();

    ISchIterator* m_pStream;
    // Where the checking tree's leaf would stand when that is not where
    // the operator stands: the position its first check was asked about
    // (equal to the operator's in the order but not the same id), which
    // then answers a step at it. Undefined otherwise.
    ClDocId m_leafAt;
    bool m_bFresh = true;  // rewound, and neither stepped nor checked since
};
