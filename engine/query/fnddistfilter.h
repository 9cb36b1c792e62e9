// ClFndDistFilter: the distance test of one near group of a query: a
// proximity group (DB_QUERY) with a chain per member of the group, each
// member a word or an or of words whose leaves' search connections the
// chain steps. A filter stands as the leaf object of a filter tree
// (engine/query/fndfiltertree.h); filters are equal only to themselves.
//
// The connections belong to the query text's word leaves, which must
// outlive the filter.
#pragma once

#include <cstdint>

#include "common/model/fndlogicnode.h"
#include "engine/query/dbquery.h"

// Final: the near plan runs a filter's test at every document it checks,
// and calls it directly.
class ClFndDistFilter final : public ClFndLogicObj {
public:
    ClFndDistFilter();
    ClFndDistFilter(const ClFndDistFilter&) = delete;
    ClFndDistFilter& operator=(const ClFndDistFilter&) = delete;
    ~ClFndDistFilter() override;

    int IsEqual(const ClFndLogicObj& other) const override { return &other == this; }
    // Non-zero when the group's words occur in the document within distance.
    int Check(const ClDocId* id, uint32_t distance) { return m_query.CheckDistance(id, distance); }
    // Check's non-zero answer for a group of one word whose stream stands on
    // the document, as the search's walk mostly leaves it, known without a
    // call; false, nothing done, otherwise.
    bool FoundAlone(const ClDocId* id) { return m_bAlone && m_query.FoundAloneWhereItStands(*id); }
    // A chain per member of node: the members of a near node, or node
    // itself; a member is a word leaf or an or of word leaves, anything
    // else fails (0). An empty node gives an empty group (1).
    int Build(ClFndLogicNode* node);

    // Whether the filter is the test of word alone: a group of that one
    // word leaf, whose test passes wherever the word's stream finds the
    // document.
    bool IsTestOf(const ClFndLogicObj* word) const { return m_pWord != nullptr && m_pWord == word; }

    const DB_QUERY& GetQuery() const { return m_query; }
    // See DB_QUERY::ReadCoordsAhead.
    void ReadCoordsAhead() { m_query.ReadCoordsAhead(); }

private:
    // Adds one word leaf of node to chain: false when node is no word leaf
    // or the word's connection failed with an error recorded.
    static bool AddWord(const ClFndLogicNode* node, CHAIN_CONJUNCTION* chain);

    DB_QUERY m_query;
    bool m_bAlone = false;  // the group is one chain
    // The word leaf of a group of one word with one connection, else null.
    const ClFndLogicObj* m_pWord = nullptr;
};
