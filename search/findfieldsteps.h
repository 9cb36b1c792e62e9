// ClFind's steps over fields (search/find.h) as templates: for the find's
// own GetNextField and GetNextFieldForward (search/findfields.cc), and for
// an outer stream leaf that steps the find's lone leaf itself
// (search/schstreamop.cc), all of it inside its own step.
#pragma once

#include "search/find.h"
#include "search/schcontext.h"
#include "search/schoperator.h"

// step(copy) over a copy of pos, which then takes the answer: pos itself
// is never handed to a call, so that the steps that are put in whole keep
// it in registers. An id in memory whose field id is written on its own
// and then read with its document number holds the read up.
template <class Step>
[[gnu::always_inline]] inline HRESULT SchStepCopy(ClDocId& pos, Step step)
{
    ClDocId copy = pos;
    const HRESULT hr = step(copy);
    pos = copy;
    return hr;
}

template <class Step>
HRESULT ClFind::StepFields(ClDocId& pos, bool orEqual, Step step)
{
    pos.RefineFieldId();
    if (orEqual) {
        const HRESULT hr = step(pos, true);
        if (SUCCEEDED(hr))
            pos.SetFieldId(pos.GetRefineFieldId() | m_nRefine);
        return hr;
    }
    // Every delivered position carries the refinement in place of its
    // sub-position, so the other sub-positions of the field just delivered
    // would come out as that position again: the walk would stand still.
    // Asked from the field's last sub-position, the word streams step past
    // the field's other entries by themselves, in one step rather than one
    // for each entry.
    const ClDocId from = pos;
    if (!pos.IsUndef())
        pos.SetFieldId(pos.GetFieldId() | 0xFFFFu);
    return StepFieldsOn(pos, from, step(pos, false), step);
}

template <class Step>
HRESULT ClFind::StepFieldsOn(ClDocId& pos, const ClDocId& from, HRESULT hr, Step step)
{
    while (SUCCEEDED(hr) && !pos.IsUndef() && pos.GetArtId() == from.GetArtId() &&
           pos.GetRefineFieldId() == from.GetFieldId()) {
        pos.SetFieldId(pos.GetFieldId() | 0xFFFFu);
        hr = step(pos, false);
    }
    if (SUCCEEDED(hr))
        pos.SetFieldId(pos.GetRefineFieldId() | m_nRefine);
    return hr;
}

template <class OperatorsStep>
HRESULT ClFind::StepForward(ClDocId& at, bool equal, OperatorsStep& next)
{
    // Forward from the last position given, GetNext and GetNextOrEqual
    // neither rewind nor meet the last position again: what is left of
    // them is the operators' step. A step that is not (another walker
    // moved the find on) is theirs.
    if (!m_last.IsUndef() &&
        (at.IsUndef() || (equal ? m_pContext->Compare(at, m_last) <= 0 : ClDocId::Compare(at, m_last, FALSE) < 0)))
        return SchStepCopy(at, [this, equal](ClDocId& copy) { return equal ? GetNextOrEqual(copy) : GetNext(copy); });
    if (m_pContext->m_nError != 0)
        return E_FAIL;
    m_walker = Walker::kOperators;
    if (m_pOperators->AtEnd())
        at.SetUndef();
    else
        at = next(at, equal && !at.IsUndef());
    m_last = at;
    return m_pContext->m_nError != 0 ? E_FAIL : S_OK;
}

template <class OperatorsStep>
HRESULT ClFind::StepFieldsForward(ClDocId& pos, bool orEqual, OperatorsStep next)
{
    if (!m_pOperators || m_bTreeOnly || m_walker == Walker::kTree)
        return SchStepCopy(pos, [this, orEqual](ClDocId& copy) { return GetNextField(copy, orEqual); });
    // Only the sub-position changes on the way to the operators.
    m_pContext->MeetPosition(pos);
    return StepFields(pos, orEqual, [this, &next](ClDocId& at, bool equal) __attribute__((always_inline)) {
        return StepForward(at, equal, next);
    });
}

template <bool kStanding, class OperatorsStep>
bool ClFind::StepFieldOn(const ClDocId& from, ClDocId& pos, HRESULT& hr, OperatorsStep next)
{
    // From the field delivered last, while the operators walk and stand
    // where they stood: StepFieldsForward's checks all pass (the position
    // asked is not behind the last one given), so only the operators' step
    // is left, and a field of a later document ends it.
    if (!kStanding && (m_bTreeOnly || m_walker != Walker::kOperators))
        return false;
    if (m_pContext->m_nError != 0 || m_pOperators->AtEnd())
        return false;
    if (!kStanding &&
        (m_last.GetArtId() != from.GetArtId() || m_last.GetRefineFieldId() != from.GetRefineFieldId()))
        return false;
    m_pContext->MeetPosition(from);
    const ClDocId field(from.GetArtId(), from.GetRefineFieldId());
    pos = m_last = next(ClDocId(field.GetArtId(), field.GetFieldId() | 0xFFFFu), false);
    hr = m_pContext->m_nError != 0 ? E_FAIL : S_OK;
    if (SUCCEEDED(hr) && pos.GetArtId() == field.GetArtId() && pos.GetRefineFieldId() == field.GetFieldId())
        hr = SchStepCopy(pos, [this, &field, &next](ClDocId& copy) { return StepFieldOnAgain(copy, field, next); });
    else if (SUCCEEDED(hr))
        pos.SetFieldId(pos.GetRefineFieldId() | m_nRefine);
    return true;
}

template <class OperatorsStep>
HRESULT ClFind::StepFieldOnAgain(ClDocId& pos, const ClDocId& field, OperatorsStep next)
{
    // Stepped in registers and written back whole.
    return SchStepCopy(pos, [this, &field, &next](ClDocId& copy) __attribute__((always_inline)) {
        return StepFieldsOn(copy, field, S_OK, [this, &next](ClDocId& at, bool equal) __attribute__((always_inline)) {
            return StepForward(at, equal, next);
        });
    });
}

ClDocId ClFind::OperatorsNext(const ClDocId& at, bool equal)
{
    const ClDocId copy = at;
    return m_pOperators->Next(copy, equal);
}

template <bool kStanding>
bool ClFind::StepFieldOn(const ClDocId& from, ClDocId& pos, HRESULT& hr)
{
    return StepFieldOn<kStanding>(from, pos, hr,
                                  [this](const ClDocId& at, bool equal) { return OperatorsNext(at, equal); });
}
