// ClSchStreamOp: the leaf operator over an ordered stream (ISchIterator),
// stepped with the stream's own GetNext and GetNextOrEqual. A stream that
// fails, or answers a position before the one asked (or, stepping past a
// position, the position itself), is broken: error 4, and the operator
// ends. The stream is rewound only when it has moved (or checked) since
// its last rewind; a rewind it cannot do (E_NOTIMPL) it does not need.
//
// Holds one reference on the stream. The checking evaluation's leaf of the
// same object (search/schiteratorleaf.h) shares the stream: the find object
// rewinds whichever walked it last before the other steps it.
//
// A stream whose object checks is asked where it stands; a yes or a no
// about that position is kept as the operator's state until it steps (the
// checking tree's leaf keeps it alike), anything else is the tree's.
//
// A text object's steps are its own find's (ClFind::DeliversFields): the
// operator steps that find directly, forward, so a found document crosses
// one find's walk, not the object and then its find; when that find's
// operators are one stream leaf, the operator steps that leaf itself, with
// the find's bookkeeping of the step. Rewinds and checks still go to the
// object. Where such a leaf leads the outer find's AND with the base's
// leaf, that find gathers its documents through the leaf (NextOverBaseMany):
// the AND's step, the leaf's and its find's in one loop.
#pragma once

#include "contracts/schinterfaces.h"
#include "search/find.h"
#include "search/schstreambaseop.h"

class ClSchAndOp;

class ClSchStreamOp : public ClSchStreamBaseOp {
public:
    // stream: as it was just rewound; base: it is the base object's
    // (ClSchContext::BaseHolds).
    ClSchStreamOp(ClSchContext* context, ISchIterator* stream, bool base = false);

    bool Rewind() override;
    bool IsBase() const { return m_bBase; }
    int State() const override { return m_bEnded ? -1 : m_bTakesAll ? 2 : m_nChecked; }
    bool Takes() const override { return m_bTakesAll; }
    bool DecidesByPosition() const override { return m_bTakesAll; }
    int CheckStanding(ClDocId& /*pos*/) override { return 2; }

    ClDocId Next(const ClDocId& from, bool orEqual) override;
    int Check(ClDocId& pos) override;
    // Whether the leaf stands at pos itself with nothing learnt there: it
    // has not ended, checked there, or said that it cannot check. Check of
    // pos then answers nothing at once, and is CheckUnchecked while the
    // evaluation goes on.
    bool UncheckedAt(const ClDocId& pos) const
    {
        return !m_bEnded && !m_bTakesAll && m_nChecked == 0 && pos == m_current;
    }
    int CheckUnchecked(ClDocId& pos);
    // Whether the leaf steps as its stream's own find (a text object's
    // leaf), which it does from its making on.
    bool StepsFields() const { return m_pFields != nullptr; }
    // Next(from, kOrEqual) of a leaf that StepsFields, for an operator that
    // knows its operand is one: no call through the operator's table, and
    // each kind of step a call of its own, which keeps only the registers
    // its own path needs.
    template <bool kOrEqual>
    [[gnu::noinline]] ClDocId NextOfFields(const ClDocId& from);
    // over.Next(from, false) for over, the AND whose GetFieldsOverBase this
    // leaf is: the AND's short path with this leaf's step put in whole, one
    // call for a found document where it would be three. kPasses: this
    // leaf is a passing leaf (search/schpassingop.h, the AND's
    // FieldsOverBasePass), whose checks of the step's answers are put in.
    template <bool kPasses>
    [[gnu::noinline]] ClDocId NextOverBase(ClSchAndOp& over, const ClDocId& from);
    // NextOverBase from last on, again and again, into out: up to room
    // positions, or until a step answers the end or the evaluation must
    // stop (ended is then set, and that answer, not stored, is in last).
    // last is the position the last step answered. The count stored.
    template <bool kPasses>
    INT_PTR NextOverBaseMany(ClSchAndOp& over, ClDocId& last, ClDocId* out, INT_PTR room, bool& ended);
    // Next(from, true) of the base's leaf (IsBase) standing before from's
    // document when the base holds that document: the leaf stands where the
    // object would put it (the document, the field asked) without asking
    // it. False, with nothing changed, otherwise.
    [[gnu::always_inline]] bool NextHeld(const ClDocId& from, ClDocId& next)
    {
        if (m_current.IsUndef() || m_current.GetArtId() >= from.GetArtId() || !m_leafAt.IsUndef() ||
            !m_pContext->BaseHolds(from.GetArtId()))
            return false;
        // As Take, with nothing kept from a check (m_leafAt) to drop.
        m_current = from;
        m_pContext->MeetClearedPosition(m_current);
        m_nChecked = 0;
        next = from;
        return true;
    }

private:
    // The kind's own step (see Next), made only through Next and put into
    // it whole: a call of its own would cost every found position.
    [[gnu::always_inline]] inline void Step(ClDocId from, bool orEqual);
    // Step from its prologue on: the stream's step from from, and the
    // rules its answer must keep. kFieldsHere: Ask's.
    template <bool kFieldsHere>
    [[gnu::always_inline]] inline void StepFrom(const ClDocId& from, bool orEqual);
    // StepFrom once the stream has answered pos (hr) to the step asked
    // from asked: the rules its answer must keep, for an answer other than
    // a later document. A call of its own: a found position rarely needs it.
    // Every id by value, so that the step that calls it keeps its own in
    // registers (search/findfieldsteps.h, SchStepCopy).
    [[gnu::noinline]] void TakeAnswer(ClDocId from, ClDocId asked, ClDocId pos, HRESULT hr, bool orEqual);
    // Stands at pos, a step's answer that kept the rules.
    [[gnu::always_inline]] inline void Take(const ClDocId& pos);
    // The kind's own check (see Check), alike.
    [[gnu::always_inline]] inline int CheckHere(ClDocId& pos);

    // The stream's step from pos, put in whole into the step that asks;
    // kFieldsHere: the leaf steps as its stream's own find, whose step is
    // put in whole too (a text object's leaf sought, where a call would
    // cost every found position), and pos is handed to no call.
    template <bool kFieldsHere>
    [[gnu::always_inline]] HRESULT Ask(ClDocId& pos, bool orEqual)
    {
        if constexpr (kFieldsHere) {
            return AskFieldsHere(pos, orEqual);
        } else {
            if (m_pFields)
                return AskFields(pos, orEqual);
            return orEqual ? m_pStream->GetNextOrEqual(&pos) : m_pStream->GetNext(&pos);
        }
    }
    // The step of the stream's own find, whose lone leaf, when it has one,
    // steps here without a call of its own.
    HRESULT AskFields(ClDocId& pos, bool orEqual);
    [[gnu::always_inline]] inline HRESULT AskFieldsHere(ClDocId& pos, bool orEqual);
    // A lone leaf's step from at, as its find's step hands it on.
    [[gnu::always_inline]] static inline ClDocId StepLone(ClSchStreamOp* lone, const ClDocId& at, bool equal);
    // Next(from, false) of a text object's leaf standing at from, the field
    // its find gave last, by the find's shortest step (ClFind::StepFieldOn):
    // the answer in next, and kOnward when it is a later document, taken at
    // once, kOther for any other; kNone, with nothing changed, when the
    // leaf or its find do not stand there. kStanding: both are known to
    // stand there (ClFind::StepFieldOn's kStanding).
    enum class FieldStep { kNone, kOnward, kOther };
    template <bool kStanding>
    [[gnu::always_inline]] inline FieldStep NextField(const ClDocId& from, ClDocId& next);
    // NextOverBase's step into next: true when the leaf took a later
    // document (NextField's kOnward) that the base held, and that passed
    // at once where the leaf stands when it is a passing leaf: the AND's
    // usual step, after which the AND, the leaf and its find stand at next
    // with nothing to ask before the next step (kStanding).
    template <bool kPasses, bool kStanding>
    [[gnu::always_inline]] inline bool StepOverBase(ClSchAndOp& over, const ClDocId& from, ClDocId& next);
    // Next's other cases, NextBy's.
    [[gnu::noinline]] ClDocId NextOther(const ClDocId& from, bool orEqual);
    // Next's step from where the operator stands or from a later document
    // (see Next): true with the answer in next, false for Next's other
    // cases. kFieldsHere: StepFrom's.
    template <bool kFieldsHere>
    [[gnu::always_inline]] inline bool NextAhead(const ClDocId& from, bool orEqual, ClDocId& next);

    ClFind* m_pFields = nullptr;  // the stream's own find, when it steps as its find
    bool m_bBase;           // the base object's leaf
    int m_nChecked = 0;     // the object's answer where the operator stands (0: not asked)
};
