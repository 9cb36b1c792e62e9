// ClSchBuilder: makes the evaluation tree of a query (search/schnode.h):
// a node of its own kind for each node of the query, the leaves from the
// context. NOT x becomes SUB(all documents of the base, x), and an OR
// whose operands are, through ORs below it, three or more stream leaves
// becomes one OR over their list (search/schormany.h).
#pragma once

#include <memory>

#include "common/model/query.h"
#include "search/schcontext.h"
#include "search/schnode.h"

class ClSchBuilder {
public:
    explicit ClSchBuilder(ClSchContext* context) : m_pContext(context) {}

    // The tree of query at depth into root, reset. False when it cannot be
    // built: error 1 for a NOT without operand; no error when a leaf object
    // answers no search interface. A failed build leaves in root the tree
    // as far as it got (its unbuilt operands missing, the object's node as
    // the empty query), which the find object may still be asked about.
    bool Build(const ClQuery& query, int depth, std::unique_ptr<ClSchNode>* root);
    // Build of left AND right at depth 0, without a query that joins them
    // (which would copy both).
    bool BuildAnd(const ClQuery& left, const ClQuery& right, std::unique_ptr<ClSchNode>* root);

    // Builds every OR of three or more streams as a tree of two-operand ORs
    // from now on (false, the default, gathers them): the tests' oracle.
    static void TestKeepTwoOperandOrs(bool keep);

private:
    // Build, leaving an OR over a list of streams unreset when settle is
    // false: the OR above it takes its streams over and resets only its own
    // list, so a chain of ORs over a template's thousand words is built in
    // one pass, not reset and copied again at every link.
    bool Build(const ClQuery& query, int depth, std::unique_ptr<ClSchNode>* root, bool settle);
    // The node of operation over op1 and op2 (either may be missing), as
    // Build makes it for a query of that operation.
    bool BuildPair(int operation, const ClQuery* op1, const ClQuery* op2, int depth, std::unique_ptr<ClSchNode>* root,
                   bool settle);
    // A failed build: what was built of the operands stays in a node of the
    // query's own operation. False.
    bool Failed(int operation, int depth, std::unique_ptr<ClSchNode> left, std::unique_ptr<ClSchNode> right,
                std::unique_ptr<ClSchNode>* root);
    // The node of an OR over left and right; left may be unsettled.
    std::unique_ptr<ClSchNode> MakeOr(std::unique_ptr<ClSchNode> left, std::unique_ptr<ClSchNode> right, int depth);

    ClSchContext* m_pContext;  // not owned
};
