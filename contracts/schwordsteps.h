// ISchWordSteps: an optional interface of an ordered stream (ISchIterator)
// whose object cannot check a position (its Check always answers
// E_NOTIMPL) and evaluates nothing inside itself (GetFind gives null), as
// a word of a text query. The evaluator then steps it through Step alone,
// a call that leaves out what a published method costs on entry, and
// answers its checks itself. Reset stays ISchIterator's.
//
// Two words of the same kind may also be leapfrogged together in one call
// (Leapfrog): an AND of two words then crosses into the words' module once
// a found position, not once a word's step.
//
// The id is an inline constant, as those of the other search-object
// interfaces (contracts/schinterfaces.h).
#pragma once

#include "common/model/docid.h"
#include "contracts/schinterfaces.h"

// {6A2F1C37-94E0-4B8D-A1C5-3D07E2B95F41}
inline constexpr IID IID_ISchWordSteps = {0x6A2F1C37, 0x94E0, 0x4B8D, {0xA1, 0xC5, 0x3D, 0x07, 0xE2, 0xB9, 0x5F, 0x41}};

// One step of an AND of two words at sub-document precision, leapfrogged
// by ISchWordSteps::Leapfrog: word 0 is the one asked, word 1 the other.
// The lead steps from m_from (at it with m_orEqual, else past it); then,
// from each answer, the other word steps at or past it, in turn, until one
// answers a position in the field the other stands on. Each word steps as
// its evaluator's leaf would step it through Step and takes the answer;
// a word that stands past the position it is asked for answers where it
// stands, and one in the same field answers there, without a step. The
// leapfrog goes on over the words' short steps (the answer among their
// decoded entries); the answer of any other step it hands back for the
// leaf to take under its own rules.
struct ClSchLeapfrog {
    // What a leapfrog ended with (m_outcome).
    enum Outcome : int {
        // The AND stands at m_pos: word m_word's step met the other (m_word
        // -1: the lead's first answer met where the other stands, and
        // m_takesMeeting ended the step there).
        kMet = 1,
        // Word m_word's step from m_pos (at or past it: m_orEqual for the
        // lead's first step, m_first, else at) was not a short one and
        // answered m_answer (m_result): the leaf takes that answer, and the
        // walk goes on from it.
        kAnswered = 2,
    };

    // In: the lead (0 or 1) and its step.
    int m_lead;
    ClDocId m_from;
    BOOL m_orEqual;
    // In: whether the lead's first answer, met where the other word stands,
    // is the step's answer (both words take every position there), not a
    // step of the other's.
    BOOL m_takesMeeting;
    // In and out: where each word stands, its leaf's own position
    // (defined), written in place.
    ClDocId* m_at[2];
    // Out.
    int m_outcome;
    int m_word;
    ClDocId m_pos;
    BOOL m_first;
    ClDocId m_answer;
    HRESULT m_result;
};

struct ISchWordSteps : public IUnknown {
    // 3: as ISchIterator's GetNextOrEqual (orEqual) or GetNext, with the
    // same answers.
    STDMETHOD(Step)(ClDocId* pos, BOOL orEqual) = 0;
    // 4: S_OK when Leapfrog takes other with this word; E_NOTIMPL when
    // other is not a word of its kind, or is this one.
    STDMETHOD(Pairs)(ISchWordSteps* other) = 0;
    // 5: the step frog asks, of this word (0) and other (1), which Pairs
    // accepted, each word standing where its leaf stands: S_OK, the outcome
    // in frog; E_NOTIMPL, nothing moved, where the implementation
    // leapfrogs nothing.
    STDMETHOD(Leapfrog)(ISchWordSteps* other, ClSchLeapfrog* frog) = 0;
};
