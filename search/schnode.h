// ClSchNode: one node of the evaluation tree that a find object builds from
// its query (search/schbuilder.h). Each kind of node is a class of its own
// that holds its operands and knows its own step and check: the node of a
// leaf (search/schleafnode.h); AND, OR and SUB over two operands
// (search/schand.h, search/schor.h, search/schsub.h) and the constants
// (search/schpairnode.h); an OR over many word streams at once
// (search/schormany.h). What every node has is here: a current position,
// the answer that belongs to it (its state), whether it can enumerate
// documents at all, and the checks every step and every check of a node
// makes before the kind's own. Candidates come from the operands that can
// enumerate; the others are only checked.
//
// A node owns its operands, never its leaf (the context does). Nodes are
// not copied.
#pragma once

#include <vector>

#include "common/model/docid.h"
#include "common/model/query.h"
#include "search/schanswer.h"
#include "search/schcontext.h"

class ClSchLeaf;

class ClSchNode {
public:
    ClSchNode(ClSchContext* context, int operation, int depth)
        : m_pContext(context), m_nOperation(operation), m_nDepth(depth)
    {
    }
    virtual ~ClSchNode() = default;
    ClSchNode(const ClSchNode&) = delete;
    ClSchNode& operator=(const ClSchNode&) = delete;

    // Forgets the position and takes the state of a fresh evaluation; deep
    // resets the operands first. False on failure (the error is recorded).
    virtual bool Reset(bool deep) = 0;
    // The next candidate after from (at it with orEqual); 0 at the end.
    ClDocId GetNext(ClDocId from, bool orEqual);
    // GetNext, answered at once when the node stands past from on a
    // candidate it has not given yet: of a word's many forms most do.
    ClDocId GetNextFrom(ClDocId from, bool orEqual)
    {
        if (!from.IsUndef() && !m_current.IsUndef() && !SchIsFinal(m_nState) && !ShouldStop() &&
            m_pContext->Compare(from, m_current) < 0 && !MayHideWhole(from))
            return m_current;
        return GetNext(from, orEqual);
    }
    // The answer for pos; may move pos forward to the next position worth
    // a check.
    int Check(ClDocId& pos);

    // Every step asks it twice.
    bool ShouldStop() const { return m_pContext->ShouldStop(); }

    int GetOperation() const { return m_nOperation; }
    virtual ClSchLeaf* GetLeaf() const { return nullptr; }
    virtual ClSchNode* GetLeft() const { return nullptr; }
    virtual ClSchNode* GetRight() const { return nullptr; }
    // An OR's streams when it holds them as one list (no left and right).
    virtual const std::vector<ClSchNode*>& GetOperands() const;
    const ClDocId& GetCurrent() const { return m_current; }
    int GetState() const { return m_nState; }
    bool CanEnumerate() const { return m_bCanEnumerate; }
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int depth) { m_nDepth = depth; }
    // What the monitor knows the node by: its leaf for a leaf node.
    const void* GetMonitorKey() const { return m_pMonitorKey ? m_pMonitorKey : this; }

protected:
    // The kind's own step from from: the new position, state and
    // enumerability. Called only on a node that can enumerate and has all
    // its operands.
    virtual void Step(ClDocId from, bool orEqual) = 0;
    // The kind's own check of pos, after the answers every node gives at
    // once (a final state, no position, a position passed or decided).
    virtual int CheckHere(ClDocId& pos) = 0;
    // Whether the build gave the node every operand it needs.
    virtual bool IsComplete() const { return true; }

    // Whether a position past from may still leave an operand to step:
    // without precision a whole-document entry equals every field of its
    // document and loses to them, so a node over operands can stand on a
    // later field of from's document while one of its operands stands on
    // that document's whole entry, which a step from from must move.
    bool MayHideWhole(const ClDocId& from) const
    {
        return m_bLeastOfOperands && !Order().m_bPrecision && from.GetArtId() == m_current.GetArtId();
    }
    // Where a step ends: nowhere when the search was stopped meanwhile, and
    // on an equal position the lesser of the two, as GetMin orders them.
    ClDocId Settled(ClDocId from, bool orEqual);
    void SetError(int error) { m_pContext->m_nError = error; }
    const ClSchOrder& Order() const { return m_pContext->GetOrder(); }

    ClSchContext* m_pContext;  // not owned
    ClDocId m_current;         // document number 0: none
    int m_nState = 0;          // the answer that belongs to m_current
    bool m_bCanEnumerate = false;
    int m_nOperation;          // a FND_OP value
    int m_nDepth;              // nesting level, for the dump only
    bool m_bLeastOfOperands = false;  // an OR: the least of its operands
    const void* m_pMonitorKey = nullptr;  // null: the node itself
};
