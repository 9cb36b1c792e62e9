// ClFndNearTree: a working copy of a parsed query's logic tree brought
// into the shape the distance check needs: every near node ('+', OP_PLUS,
// written in a query by putting words side by side) joins only simple
// members, a single word or an or of words. ConvertLT pushes near nodes
// below and nodes, and or nodes in near context below and and near nodes,
// by distribution; SimplifyNear drops near members that others make
// redundant; ReplaceAnd turns every and into or; SynToNear and NearToSyn
// convert from and to synonym expressions.
//
// A near tree never owns its leaf objects (ClFndWordObj, owned by the
// query text); copies share them, and leaf identity is what SimplifyNear
// compares. The nodes below the root are plain logic nodes.
//
// Distribution can grow a tree exponentially ("(a & b) (c & d) ..." gives
// 2^k terms): the rewriting stops, and ConvertLT answers 0, before the
// tree would pass kMaxNodes nodes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/model/fndlogicnode.h"
#include "common/model/docid.h"
#include "platform/framework/carray.h"

class ACCESS_DOC_BASE;
class ClFndSynTree;
class ClFndWordObj;

// The word leaves a query text owns.
using ClFndWordObjArr = CArray<ClFndWordObj*, ClFndWordObj*>;

class ClFndNearTree : public ClFndLogicNode {
public:
    static constexpr BYTE OP_NEAR = OP_PLUS;
    static constexpr LONG kMaxNodes = 10000;

    ClFndNearTree() = default;
    // Same shape and leaf objects as other.
    explicit ClFndNearTree(const ClFndLogicNode& other) : ClFndLogicNode(other) {}
    // Takes other's tree over, without a copy.
    explicit ClFndNearTree(ClFndLogicNode&& other) : ClFndLogicNode(std::move(other)) {}
    ClFndNearTree(const ClFndNearTree& other) : ClFndLogicNode(other) {}
    ClFndNearTree& operator=(const ClFndNearTree& other)
    {
        ClFndLogicNode::operator=(other);
        return *this;
    }

    // 1: the tree is in shape (rewritten, simplified, near members thinned);
    // 0: it holds a not node, a near member that is not simple, or would
    // grow past kMaxNodes.
    int ConvertLT();
    // Every and operator becomes or.
    void ReplaceAnd();

    // A new near tree of syn's shape whose leaves are new word leaves (the
    // synonym's id in store, refine as refinement value, its exact flag),
    // each appended to leaves, which owns it. Null when a leaf of syn is
    // not a synonym leaf.
    static ClFndNearTree* SynToNear(const ClFndSynTree* syn, ACCESS_DOC_BASE* store, uint32_t refine,
                                    ClFndWordObjArr* leaves);
    // A new synonym tree of near's shape whose leaves are new synonym
    // leaves of its words. Null when a leaf of near is not a word leaf.
    static ClFndSynTree* NearToSyn(const ClFndNearTree* near);

    // The operands of node's run of its own operator, in order, appended
    // to out (a near b near c gives a, b, c): what GetFirstChild and
    // GetNextChild list for a binary operator, without the navigation
    // object they make.
    static void CollectMembers(ClFndLogicNode* node, std::vector<ClFndLogicNode*>* out);

protected:
    // One rewriting step on node (see the source); flag in and out says
    // whether the node changed; near is the near-context flag; budget the
    // nodes the tree may still grow by. 0 when the tree cannot be brought
    // into shape.
    static int ConvertLT(ClFndLogicNode* node, int* flag, int near, LONG* budget);
    int SimplifyNear();
    static int SimplifyNear(ClFndLogicNode* node);
};

// One document id passed to the near filter as a logic object.
class ClFndDocObj : public ClFndLogicObj {
public:
    ClFndDocObj() = default;
    explicit ClFndDocObj(const ClDocId& id) : m_id(id) {}
    ClFndDocObj(const ClFndDocObj&) = default;
    ClFndDocObj& operator=(const ClFndDocObj&) = default;

    // Another document object of the same id.
    int IsEqual(const ClFndLogicObj& other) const override;
    uint64_t GetKey() const override { return uint64_t{m_id.GetArtId()} << 32 | m_id.GetFieldId(); }

    ClDocId m_id;
};
