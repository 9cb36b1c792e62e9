// ClSchOpBuilder: makes the operators of a find object's positional walk
// (search/schoperator.h) from its query, over the leaves the checking
// evaluation's build already made (search/schcontext.h). It makes them for
// a query of ANDs, ORs and SUBs over ordered streams (ISchIterator) only,
// each object named once; for any other query it makes nothing and the find
// walks its checking tree (search/schnode.h) instead.
#pragma once

#include <memory>
#include <vector>

#include "common/model/query.h"
#include "search/schcontext.h"
#include "search/schoperator.h"

class ClSchOpBuilder {
public:
    // Room for a few objects at once: a query's words would otherwise
    // regrow the array at every doubling.
    explicit ClSchOpBuilder(ClSchContext* context) : m_pContext(context) { m_objects.reserve(kFirstObjects); }

    // The operators of query, rewound; null when the query has a part
    // they do not cover.
    std::unique_ptr<ClSchOperator> Build(const ClQuery& query);
    // Build of left AND right, without a query that joins them (which
    // would copy both).
    std::unique_ptr<ClSchOperator> BuildAnd(const ClQuery& left, const ClQuery& right);

    // Builds no operators from now on (false, the default, builds them), so
    // every find walks its checking tree: the tests' oracle.
    static void TestBuildNone(bool none);

private:
    // Build of query, the walk's root or an operand of another operator;
    // overBase: the left operand of the find's AND of its query with the
    // base.
    std::unique_ptr<ClSchOperator> BuildAt(const ClQuery& query, bool root, bool overBase = false);
    // The AND (or SUB) of left and right.
    std::unique_ptr<ClSchOperator> BuildPair(int operation, const ClQuery& left, const ClQuery& right);
    // Notes object as given a leaf: false when it was given one before.
    bool NameOnce(IUnknown* object);
    // The operands of the ORs at and under query, in order, into out.
    bool BuildAlternatives(const ClQuery& query, std::vector<std::unique_ptr<ClSchOperator>>& out);

    ClSchContext* m_pContext;      // not owned
    // The objects given a leaf so far, sorted by address: a query names a
    // handful, and an array takes one allocation where a set takes one
    // per object.
    std::vector<IUnknown*> m_objects;
    static constexpr size_t kFirstObjects = 8;
};
