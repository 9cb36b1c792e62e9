// ClSchOrMany: an OR over many word streams at once. A word's forms,
// templates and synonyms come from the query text as a balanced tree of
// two-operand ORs; every document found through them climbed that tree,
// one node call per level on the way down and again on the way up. The
// node built over such a tree takes its streams as one list of operands
// instead (ClSchNode::GetOperands) and this class steps and checks them
// directly.
//
// What each stream sees is what the tree gave it: it is stepped only when
// it stands at or before the position asked, and checked in the tree's
// left-to-right order until one operand answers a match. The node's
// position is the least of its operands', its state the OR of their states
// seen from there, as for two operands. With sub-document precision the
// operands that can enumerate are queued with their positions as numbers,
// in order of position, so a step looks only at those at or before the
// position asked, not at every form of the word.
//
// A check of a position none of the streams holds may move it less far
// than the tree did (the tree's inner ORs stop where their own last check
// left them); the answer is the same, and so are the positional steps and
// the checking enumeration (the tests compare the two).
#pragma once

#include <vector>

#include "search/schcontext.h"
#include "search/schnode.h"

class ClSchOrMany {
public:
    static const ClSchOrMany& Instance();

    void Combine(ClSchNode& node) const;
    void Step(ClSchNode& node, ClDocId from, bool orEqual) const;
    int Check(ClSchNode& node, ClDocId& pos) const;

private:
    using Queued = ClSchNode::Queued;
    // A position as one number in the order of positions under precision
    // (the document, then the field; the sub-position does not count).
    static uint64_t KeyOf(const ClDocId& pos)
    {
        return (static_cast<uint64_t>(pos.GetArtId()) << 32) | pos.GetRefineFieldId();
    }
    // The queue's order: the later position first.
    static bool Later(const Queued& a, const Queued& b) { return a.m_key > b.m_key; }
    // Steps only the operands at or before from, the queue's tail.
    void StepQueued(ClSchNode& node, ClDocId from, bool orEqual) const;
};
