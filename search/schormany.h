// ClSchOrMany: an OR over many word streams at once. A word's forms,
// templates and synonyms come from the query text as a balanced tree of
// two-operand ORs; every document found through them climbed that tree,
// one node call per level on the way down and again on the way up. The
// builder makes this node of such a tree instead: it holds the streams'
// leaf nodes as one list of operands (GetOperands) and steps and checks
// them directly.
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

#include <cstdint>
#include <memory>
#include <vector>

#include "search/schleafnode.h"
#include "search/schnode.h"

class ClSchOrMany : public ClSchNode {
public:
    // operands: three or more nodes of stream leaves, taken over.
    ClSchOrMany(ClSchContext* context, int depth, std::vector<std::unique_ptr<ClSchLeafNode>> operands);
    ~ClSchOrMany() override;

    bool Reset(bool deep) override;
    const std::vector<ClSchNode*>& GetOperands() const override { return m_operands; }
    // The operands given up, for an OR over this one and more streams.
    std::vector<std::unique_ptr<ClSchLeafNode>> TakeOperands();
    // operands after the node's own, the node and every operand moved to
    // depth and the level below it: the OR over this one and more streams.
    // The node wants a reset afterwards.
    void Append(int depth, std::vector<std::unique_ptr<ClSchLeafNode>> operands);
    // The OR of the operands' states seen from the node's position.
    void Combine();

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;
    bool IsComplete() const override { return !m_operands.empty(); }

private:
    // An operand that can enumerate with its position as one number, so a
    // step compares numbers instead of calling back into the operands.
    struct Queued {
        uint64_t m_key;
        ClSchLeafNode* m_pNode;
    };
    // The queue's order: the later position first.
    static bool Later(const Queued& a, const Queued& b) { return a.m_key > b.m_key; }
    // Steps only the operands at or before from, the queue's tail.
    void StepQueued(ClDocId from, bool orEqual);

    std::vector<ClSchNode*> m_operands;  // owned; each a ClSchLeafNode
    // The operands that can enumerate, valid while m_bQueued, which a
    // reset or a check clears; the least position last.
    std::vector<Queued> m_queue;
    bool m_bQueued = false;
};
