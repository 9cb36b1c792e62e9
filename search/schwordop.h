// ClSchWordOp: the leaf operator over a stream whose object cannot check
// and evaluates nothing inside itself (contracts/schwordsteps.h), a word
// of a text query. It walks as the general stream leaf
// (search/schstreamop.h) walks such a stream, step for step and answer for
// answer: the same positions, the same rules for a stream that goes wrong
// (error 4, the operator ends), the same state once a check has learnt
// that the object cannot check. What it leaves out is what that object
// never needs: a check's answer to keep, a find to step, the base's
// documents. Its steps go through ISchWordSteps, and the class is final,
// so that an AND of two words (search/schandop.h) steps them without a
// call through the operator's table.
//
// Holds one reference on each of the stream's two interfaces. The checking
// evaluation's leaf of the same object shares the stream, rewound by the
// find object as for the general leaf.
#pragma once

#include "contracts/schwordsteps.h"
#include "search/schstreambaseop.h"

class ClSchWordOp final : public ClSchStreamBaseOp {
public:
    // stream: as it was just rewound, answering steps.
    ClSchWordOp(ClSchContext* context, ISchIterator* stream, ISchWordSteps* steps);
    ~ClSchWordOp() override;

    int State() const override { return m_bEnded ? -1 : m_bTakesAll ? 2 : 0; }
    bool Takes() const override { return m_bTakesAll; }
    bool DecidesByPosition() const override { return m_bTakesAll; }
    int CheckStanding(ClDocId& /*pos*/) override { return 2; }

    ClDocId Next(const ClDocId& from, bool orEqual) override
    {
        return NextUnder(from, orEqual, [this] { return m_pContext->GetPrecision(); });
    }
    // Next with the evaluation's precision given by precise(), at each use,
    // and in *met, when asked, whether the answer stands at from in the
    // evaluation's order. An AND over words reads the precision once for
    // all the steps of its own and hands it on: after a word's step, a
    // call out, the context would be read anew at every use. Put whole
    // into that AND's step.
    template <class Precision>
    [[gnu::always_inline]] ClDocId NextUnder(const ClDocId& from, bool orEqual, Precision precise,
                                             bool* met = nullptr)
    {
        if (StepsOnFrom(from, orEqual)) {
            StepFrom(from, orEqual, precise);
            // Whether the answer stands at from, worked out only where it
            // is wanted.
            const bool here =
                (met || orEqual) && !m_current.IsUndef() && ClDocId::Compare(from, m_current, precise()) == 0;
            if (met)
                *met = here;
            if (orEqual && here)
                return ClDocId::GetMin(from, m_current, precise());
            return m_current;
        }
        if (!met)
            return NextApart(from, orEqual);
        const ClDocId at = NextApart(from, orEqual);
        *met = !at.IsUndef() && ClDocId::Compare(at, from, precise()) == 0;
        return at;
    }
    int Check(ClDocId& pos) override;

    // Whether a step from from is the stream's step alone: a walk mostly
    // steps the leaf on from where it stands, or asks for a later
    // document, with nothing kept from a check, and none of the rules for
    // other starting points applies.
    bool StepsOnFrom(const ClDocId& from, bool orEqual) const
    {
        return StandsOnStream() &&
               (from.GetArtId() > m_current.GetArtId() ||
                (!orEqual && from.GetArtId() == m_current.GetArtId() && from.GetFieldId() >= m_current.GetFieldId() &&
                 (from.GetFieldId() ^ m_current.GetFieldId()) <= 0xFFFFu));
    }
    // Whether the leaf stands where its stream's last answer left it, with
    // nothing kept from a check: a step of it from a later field is then
    // the stream's step alone.
    bool StandsOnStream() const { return m_leafAt.IsUndef() && !m_current.IsUndef(); }
    ISchWordSteps* GetSteps() const { return m_pSteps; }
    // Where a leapfrog of the stream with another word (ClSchLeapfrog)
    // reads and leaves the leaf's position: what its own steps, at
    // sub-document precision, leave.
    ClDocId* GetStanding() { return &m_current; }
    // The rest of a step from from (at it with orEqual, else past it) at
    // sub-document precision whose stream answered pos (hr) in a leapfrog:
    // the leaf takes the answer under its steps' rules. What NextUnder
    // answers, and in *met whether that stands at from.
    ClDocId TakeAnswer(const ClDocId& from, bool orEqual, const ClDocId& pos, HRESULT hr, bool* met)
    {
        if (AnswersOnward(from, orEqual, pos, hr))
            Take(pos, true);
        else
            Settle(from, orEqual, from, pos, hr);
        *met = !m_current.IsUndef() && ClDocId::Compare(from, m_current, TRUE) == 0;
        return orEqual && *met ? ClDocId::GetMin(from, m_current, TRUE) : m_current;
    }

private:
    // Next's other starting points, as a call of its own.
    [[gnu::noinline]] ClDocId NextApart(const ClDocId& from, bool orEqual);
    // The step from from, after the rules for where it starts.
    void Step(ClDocId from, bool orEqual);
    // The stream's step from from, with the precision given by precise(),
    // and the rules its answer must keep.
    template <class Precision>
    [[gnu::always_inline]] void StepFrom(const ClDocId& from, bool orEqual, Precision precise)
    {
        const ClDocId asked = AskedFrom(from, precise());
        ClDocId pos = asked;
        const HRESULT hr = m_pSteps->Step(&pos, orEqual);
        if (AnswersOnward(from, orEqual, pos, hr)) {
            Take(pos, precise());
            return;
        }
        Settle(from, orEqual, asked, pos, hr);
    }
    // StepFrom's answers besides the usual ones: a step past the position
    // asked that may answer a part of its document, a failure, the end,
    // and a stream that goes back.
    void Settle(const ClDocId& from, bool orEqual, ClDocId asked, ClDocId pos, HRESULT hr);
    void Take(const ClDocId& pos, bool precise)
    {
        m_pContext->MeetPosition(pos, precise);
        m_current = pos;
        m_leafAt.SetUndef();
    }

    ISchWordSteps* m_pSteps;
};
