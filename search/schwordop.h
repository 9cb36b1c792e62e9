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

    // Put whole into the step of an AND of two words.
    [[gnu::always_inline]] ClDocId Next(const ClDocId& from, bool orEqual) override
    {
        // A walk mostly steps the leaf on from where it stands, or asks for
        // a later document, with nothing kept from a check: none of the
        // rules for other starting points applies.
        if (m_leafAt.IsUndef() && !m_current.IsUndef() &&
            (from.GetArtId() > m_current.GetArtId() ||
             (!orEqual && from.GetArtId() == m_current.GetArtId() && from.GetFieldId() >= m_current.GetFieldId() &&
              (from.GetFieldId() ^ m_current.GetFieldId()) <= 0xFFFFu))) {
            StepFrom(from, orEqual);
            if (orEqual && !m_current.IsUndef() && m_pContext->Compare(from, m_current) == 0)
                return m_pContext->GetMin(from, m_current);
            return m_current;
        }
        return NextApart(from, orEqual);
    }
    int Check(ClDocId& pos) override;

private:
    // Next's other starting points, as a call of its own.
    ClDocId NextApart(const ClDocId& from, bool orEqual);
    // The step from from, after the rules for where it starts.
    void Step(ClDocId from, bool orEqual);
    // The stream's step from from, and the rules its answer must keep.
    [[gnu::always_inline]] void StepFrom(const ClDocId& from, bool orEqual)
    {
        const ClDocId asked = AskedFrom(from, m_pContext->GetPrecision());
        ClDocId pos = asked;
        const HRESULT hr = m_pSteps->Step(&pos, orEqual);
        if (AnswersOnward(from, orEqual, pos, hr)) {
            Take(pos);
            return;
        }
        Settle(from, orEqual, asked, pos, hr);
    }
    // StepFrom's answers besides the usual ones: a step past the position
    // asked that may answer a part of its document, a failure, the end,
    // and a stream that goes back.
    void Settle(const ClDocId& from, bool orEqual, ClDocId asked, ClDocId pos, HRESULT hr);
    void Take(const ClDocId& pos)
    {
        m_pContext->MeetPosition(pos);
        m_current = pos;
        m_leafAt.SetUndef();
    }

    ISchWordSteps* m_pSteps;
};
