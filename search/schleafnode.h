// ClSchLeafNode: the node of a leaf (search/schleaf.h) in the evaluation
// tree: it steps and checks the leaf and turns what the leaf answers into
// the node's state, an exhausted stream into a search-object failure.
// Several nodes may stand on one leaf (the same object named twice in a
// query); each keeps its own position and state.
#pragma once

#include "search/schleaf.h"
#include "search/schnode.h"

class ClSchLeafNode : public ClSchNode {
public:
    // leaf stays the context's.
    ClSchLeafNode(ClSchContext* context, ClSchLeaf* leaf, int operation, int depth)
        : ClSchNode(context, operation, depth), m_pLeaf(leaf)
    {
        m_pMonitorKey = leaf;
    }

    bool Reset(bool deep) override;
    ClSchLeaf* GetLeaf() const override { return m_pLeaf; }
    // GetNext for an operand of a list OR: a node that can enumerate and
    // stands on a document at or before from (not 0) gets the same answer
    // without the checks that cannot fail for it.
    ClDocId StepStream(ClDocId from, bool orEqual);

protected:
    void Step(ClDocId from, bool orEqual) override;
    int CheckHere(ClDocId& pos) override;

private:
    ClSchLeaf* m_pLeaf;
};
