// ClSchOrder: the order in which one evaluation compares positions. With
// sub-document precision a position's whole field id counts; without it a
// document's fields (their sub-positions cleared) are one position each
// and the sub-position is not handed to the objects.
//
// One per evaluation (the context holds it); the leaves keep a pointer to
// it, so a change of precision reaches them all.
#pragma once

#include "common/model/docid.h"
#include "search/schanswer.h"

struct ClSchOrder {
    int Compare(const ClDocId& a, const ClDocId& b) const { return ClDocId::Compare(a, b, m_bPrecision); }
    ClDocId GetMin(const ClDocId& a, const ClDocId& b) const { return ClDocId::GetMin(a, b, m_bPrecision); }
    // The lesser of two positions, one with document number 0 not counting.
    ClDocId GetMinSet(const ClDocId& a, const ClDocId& b) const
    {
        if (a.IsUndef())
            return b;
        if (b.IsUndef())
            return a;
        return GetMin(a, b);
    }
    // The answer a check of pos gets at once from a node (or operator) in
    // state at current: a final state stands; nothing, or a position it has
    // passed, is no; where it stands its state answers when known. kAsk:
    // the node's own check must decide.
    static constexpr int kAsk = 100;
    int AnswerAtOnce(int state, const ClDocId& pos, const ClDocId& current) const
    {
        if (SchIsFinal(state))
            return state;
        if (pos.IsUndef())
            return -2;
        if (!current.IsUndef()) {
            const int order = Compare(pos, current);
            if (order < 0)
                return -2;
            if (order == 0 && state != 0)
                return state;
        }
        return kAsk;
    }
    // Unless precise, positions are handed to objects without sub-position.
    void ClearSubPosition(ClDocId& pos) const
    {
        if (!m_bPrecision)
            pos.RefineFieldId();
    }

    bool m_bPrecision = false;
};
