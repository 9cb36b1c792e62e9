// ClSchNode: one node of the evaluation tree that a find object builds from
// its query. Inner nodes combine two operands with AND, OR or SUB (and-not);
// leaf nodes stand on a leaf (search/schleaf.h); constant nodes are TRUE and
// FALSE. Every node keeps a current position, the answer that belongs to it
// (its state) and whether it can enumerate documents at all: candidates come
// from the operands that can, the others are only checked.
//
// Each operation's stepping and checking lives in its own small class
// (search/schoperation.h); the node holds what they share. An OR over three
// or more word streams holds them as one list of operands in place of two
// children (search/schormany.h). A node owns its children and operands,
// never its leaf (the context does). Nodes are not copied.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model/docid.h"
#include "common/model/query.h"
#include "search/schcontext.h"

class ClSchLeaf;

class ClSchNode {
public:
    // A new node is TRUE: operation 17, no leaf, no children.
    ClSchNode() = default;
    virtual ~ClSchNode();
    ClSchNode(const ClSchNode&) = delete;
    ClSchNode& operator=(const ClSchNode&) = delete;

    // Forgets the position and takes the state of a fresh evaluation; deep
    // resets the children first. False on failure (the error is recorded).
    virtual bool Reset(bool deep);
    // The next candidate after from (at it with orEqual); 0 at the end.
    virtual ClDocId GetNext(ClDocId from, bool orEqual);
    // GetNext for an operand of a list OR, a stream leaf's node that can
    // enumerate and stands on a document at or before from (not 0): the
    // same answer without the checks that cannot fail for it.
    ClDocId StepStream(ClDocId from, bool orEqual);
    // The answer for pos; may move pos forward to the next position worth
    // a check.
    virtual int Check(ClDocId& pos);
    // The node's state and enumerability from its children's.
    virtual bool Combine();
    virtual void CombineAnd();
    virtual void CombineOr();
    virtual void CombineSub();
    // Inline: every step asks it twice.
    bool ShouldStop() const { return m_pContext->ShouldStop(); }
    void StepLeaf(ClDocId from, bool orEqual);
    ClDocId Settled(ClDocId from, bool orEqual);
    virtual void StepOr(ClDocId from, bool orEqual);
    virtual void StepAnd(ClDocId from, bool orEqual);
    virtual void StepSub(ClDocId from, bool orEqual);
    virtual int CheckLeaf(ClDocId& pos);
    virtual int CheckOr(ClDocId& pos);
    virtual int CheckAnd(ClDocId& pos);
    virtual int CheckSub(ClDocId& pos);

    // Mirrors query below this node. NOT x becomes SUB(all documents of the
    // base, x). False when the tree cannot be built: error 1 for a NOT
    // without operand; no error when a leaf object answers no search
    // interface (the node then stays an empty leaf).
    bool Build(const ClQuery& query, ClSchContext* context, int depth);

    int GetOperation() const { return m_nOperation; }
    ClSchLeaf* GetLeaf() const { return m_pLeaf; }
    ClSchNode* GetLeft() const { return m_pLeft; }
    ClSchNode* GetRight() const { return m_pRight; }
    // An OR's streams when it holds them as one list (no children then).
    const std::vector<ClSchNode*>& GetOperands() const { return m_operands; }
    // Builds every OR of three or more streams as a tree of two-operand ORs
    // from now on (false, the default, gathers them): the tests' oracle.
    static void TestKeepTwoOperandOrs(bool keep);
    const ClDocId& GetCurrent() const { return m_current; }
    int GetState() const { return m_nState; }
    bool CanEnumerate() const { return m_bCanEnumerate; }
    int GetDepth() const { return m_nDepth; }
    // What the monitor knows the node by: its leaf for a leaf node.
    const void* GetMonitorKey() const { return m_pLeaf ? static_cast<const void*>(m_pLeaf) : this; }

private:
    friend class ClSchOperation;
    friend class ClSchAnd;
    friend class ClSchOr;
    friend class ClSchSub;
    friend class ClSchOrMany;

    void SetError(int error);
    void DeleteChildren();
    // An OR whose operands, through ORs below it, are three or more stream
    // leaves takes those leaves as its operands and drops the ORs between.
    void GatherStreams();
    bool HasOperands() const { return (m_pLeft && m_pRight) || !m_operands.empty(); }

    ClSchLeaf* m_pLeaf = nullptr;
    ClSchNode* m_pLeft = nullptr;
    ClSchNode* m_pRight = nullptr;
    std::vector<ClSchNode*> m_operands;
    // A list OR's operands that can enumerate; valid while m_bQueued,
    // which a reset clears. Each entry keeps its operand's position as one
    // number, so a step compares numbers instead of calling back into the
    // operands; the least position last.
    struct Queued {
        uint64_t m_key;
        ClSchNode* m_pNode;
    };
    std::vector<Queued> m_queue;
    bool m_bQueued = false;
    int m_nOperation = FND_OP_TRUE;
    ClSchContext* m_pContext = nullptr;
    ClDocId m_current;
    int m_nState = 0;
    bool m_bCanEnumerate = false;
    int m_nDepth = 0;
};
