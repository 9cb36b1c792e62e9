// DB_QUERY: one proximity group of a query: a chain (CHAIN_CONJUNCTION)
// per word, and the distance check that tells whether every word of the
// group occurs in a document and, with two or more words, whether
// positions of all of them fall within one window.
//
// The window: with n the chains that have coordinates and d the distance
// (at most 12), n * (d / 6 + 1) + d - 1 positions; two words at distance
// 0 must be adjacent.
//
// Ownership: the query holds two chain lists (the distance check uses the
// first). A list holds copies of the chains it is given, which point at
// connections owned elsewhere (a parsed query's word leaves), and owns the
// word leaves it makes for chains built from input chains. Neither the
// query nor its lists are copied. The filter fields (attribute store,
// status mask, date range) are kept for callers; the distance check does
// not look at them. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "classlib/services/sfcdate.h"
#include "engine/query/chainconj.h"

class ACCESS_DOC_ATTRIBUTES;
class SRCH_INPT_CHAIN;

class CHAIN_CONJ_LIST {
public:
    CHAIN_CONJ_LIST();
    CHAIN_CONJ_LIST(const CHAIN_CONJ_LIST&) = delete;
    CHAIN_CONJ_LIST& operator=(const CHAIN_CONJ_LIST&) = delete;
    ~CHAIN_CONJ_LIST();

    // Appends a copy of chain; its number of connections.
    int Add(const CHAIN_CONJUNCTION& chain);
    // A chain made from input with connections this list owns, appended:
    // its number of connections, 0 when making it failed (nothing kept).
    int Add(const SRCH_INPT_CHAIN& input);
    void RemoveAll();
    // Marks the forms' connections of a list of two chains or more to ask
    // ahead for their positions (SEARCH_CONECTION::SetCoordsAhead), but for
    // the chains whose lists are many times longer than the shortest.
    void ReadCoordsAhead();

    // Does every chain find the document at pos? 0 yes, 1 no, -1 a stream
    // failed; 1 with no chains. The list's current becomes pos.
    int Check(const ClDocId& pos);
    // Whether the chains' positions in the current document fall within
    // distance of each other (after a successful Check).
    int CheckCoords(uint32_t distance);
    // Check for a list of one chain that finds pos where it stands (as the
    // search's walk mostly leaves a single word's stream): the same effects,
    // and true for Check's 0; false, nothing done, when it is not so.
    bool FoundAloneWhereItStands(const ClDocId& pos)
    {
        if (m_chains.size() != 1 || !m_chains[0].FoundWhereItStands(pos))
            return false;
        m_current = pos;
        return true;
    }
    // Check and CheckCoords at once for the two chains of a list of two (not
    // for another list) when both find pos where they stand (as the
    // search's walk mostly leaves a near pair's streams): the same answer
    // and the same effects, without either's general pass; -1, with nothing
    // done that Check would not do the same way, when the chains are not so.
    // Inline (below): DB_QUERY::CheckDistance asks it at every document.
    int CheckStandingPair(const ClDocId& pos, uint32_t distance);

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_chains.size()); }
    int GetTotal() const { return m_total; }
    int GetWithCoords() const { return m_withCoords; }
    const ClDocId& GetCurrent() const { return m_current; }

private:
    // CheckCoords for two chains of one form each, both the word index's
    // streams, both standing on the current document: the same answer and
    // the same reads, without the general pass's room; -1 (nothing done)
    // for a pair that is not so.
    int CheckPair(uint32_t window);
    // CheckPair's read of the two forms' positions, once it found them
    // standing on the current document.
    int ReadPair(MORPH_FILE_CON* const forms[2], uint32_t window);
    // Sizes the general pass's room for the chains added.
    void SizeRooms();

    std::vector<CHAIN_CONJUNCTION> m_chains;
    ClFndWordObjPool m_pool;  // the word leaves made for input chains
    int m_total = 0;
    int m_withCoords = 0;
    ClDocId m_current;
    // The coordinate pass's room, sized by the first pass that needs it
    // (SizeRooms), so that later passes allocate nothing and a list whose
    // checks all take the pair's path, or that is never checked, allocates
    // none: the connections it loads that are not the word
    // index's, in reading order (their handles'), and each chain's forms
    // standing on the chain's current position, chain after chain,
    // m_chainEnds[k] ending chain k's; and the word index's streams it
    // loads, in the order met; and the standing forms' word index streams
    // (null for a form that has none).
    std::vector<SEARCH_CONECTION*> m_work;
    std::vector<MORPH_FILE_CON*> m_words;
    std::vector<SEARCH_CONECTION*> m_standing;
    std::vector<MORPH_FILE_CON*> m_standingWords;
    std::vector<size_t> m_chainEnds;
};

class DB_QUERY {
public:
    static constexpr uint32_t kMaxDistance = 12;

    explicit DB_QUERY(ACCESS_DOC_ATTRIBUTES* filterStore);
    DB_QUERY(const DB_QUERY&) = delete;
    DB_QUERY& operator=(const DB_QUERY&) = delete;
    ~DB_QUERY();

    // Appends a copy of chain (or a chain made from input) to the first
    // list, or to the second when second is non-zero: its number of
    // connections, 0 when making it failed.
    int AddChainConjunction(const CHAIN_CONJUNCTION* chain, int second);
    int AddChainConjunction(const SRCH_INPT_CHAIN* input, int second);
    // ClearFilter and both lists emptied.
    void ClearQuery();
    // For a group checked at nearly every document the search's walk
    // stops its words on (a query of this group alone): the first list's
    // word streams ask ahead for the positions the check reads, so that
    // the check does not wait on memory; a word whose list is many times
    // longer than another's, whose blocks the check mostly skips, does
    // not. A hint only: no answer changes.
    void ReadCoordsAhead() { m_first->ReadCoordsAhead(); }

    // 1 when the first list's words occur in the document at pos within
    // distance, else 0 (also when a stream fails). When the check at a
    // field fails it is made again for the whole document.
    int CheckDistance(const ClDocId* pos, uint32_t distance);
    // CheckDistance's answer 1 for a group of one chain that finds pos where
    // it stands, with the same effects; false, nothing done, otherwise.
    bool FoundAloneWhereItStands(const ClDocId& pos) { return m_first->FoundAloneWhereItStands(pos); }
    // The window of n chains with coordinates at distance.
    static uint32_t Window(uint32_t n, uint32_t distance);

    void ClearFilter();
    void SetFilterDB(ACCESS_DOC_ATTRIBUTES* store) { m_filterStore = store; }
    void SetFilterStatus(uint32_t mask);
    void SetFilterDateRange(const clDATE& from, const clDATE& to);
    int IsEmptyFilter() const { return m_filterEmpty; }
    ClDocId& GetFoundDocId() { return m_found; }
    int GetNumberChain(int second) const;

private:
    CHAIN_CONJ_LIST* List(int second) const { return second ? m_second : m_first; }

    CHAIN_CONJ_LIST* m_first;   // owned
    CHAIN_CONJ_LIST* m_second;  // owned
    ClDocId m_found;
    ACCESS_DOC_ATTRIBUTES* m_filterStore;  // not owned
    int m_filterEmpty = 1;
    uint32_t m_statusMask = 0;
    int m_noDateRange = 1;
    clDATE m_from;
    clDATE m_to;
};

inline int CHAIN_CONJ_LIST::CheckStandingPair(const ClDocId& pos, uint32_t distance)
{
    // Check asks the chains in order and stops at the first that does not
    // find pos: asking the first again there finds it the same way.
    if (!m_chains[0].FoundWhereItStands(pos) || !m_chains[1].FoundWhereItStands(pos))
        return -1;
    m_current = pos;
    // Both chains stand on pos, as CheckPair asks of them, and are not
    // empty: the pair is read when both forms load there, that is when
    // pos's sub-position is each form's filter field's (a form standing on
    // pos stands on pos with its own sub-position exactly then).
    SEARCH_CONECTION* const cons[2] = {m_chains[0].GetAt(0), m_chains[1].GetAt(0)};
    MORPH_FILE_CON* const forms[2] = {cons[0]->GetWordStream(), cons[1]->GetWordStream()};
    const DWORD sub = pos.GetFieldId() & 0xFFFF;
    if (!forms[0] || !forms[1] || forms[0] == forms[1] || (cons[0]->GetFilterField() & 0xFFFF) != sub ||
        (cons[1]->GetFilterField() & 0xFFFF) != sub)
        return CheckCoords(distance);
    return ReadPair(forms, DB_QUERY::Window(static_cast<uint32_t>(m_withCoords), distance));
}
