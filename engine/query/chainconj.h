// CHAIN_CONJUNCTION: one word of a proximity group with all its forms and
// synonyms: the search connections of its word-index items, stepped
// together to tell whether a document holds any form, and merged for the
// word's positions in that document.
//
// Ownership: a chain points at connections and owns none of them; copying
// a chain copies the pointers. A parsed query's connections live in its
// word leaves; the connections made for an input chain live in the word
// leaves of the ClFndWordObjPool given to CreateChain (a DB_QUERY's list
// keeps that pool). Whoever holds the chain keeps the connections alive.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/model/docid.h"
#include "engine/query/searchconnect.h"

class FULL_REF_BOOK_ID;
class INPT_CHAIN_CONJ;
class ClFndWordObj;

// Word leaves made to own the connections of input chains.
using ClFndWordObjPool = std::vector<std::unique_ptr<ClFndWordObj>>;

class CHAIN_CONJUNCTION {
public:
    CHAIN_CONJUNCTION() = default;
    CHAIN_CONJUNCTION(const CHAIN_CONJUNCTION&) = default;
    CHAIN_CONJUNCTION& operator=(const CHAIN_CONJUNCTION&) = default;

    // Appends con; a connection without a stream is first bound to id's
    // store, id and field. One that cannot be bound is removed again: 0
    // when the error chain then holds an error, else 1 (a word without
    // documents is left out). A connection with coordinates marks the
    // chain as having them.
    int AddNewElement(const FULL_REF_BOOK_ID& id, SEARCH_CONECTION* con);
    // Copies other's connection pointers, current position and flag; 1.
    int CreateChain(const CHAIN_CONJUNCTION* other);
    // One connection per id of input, made in a word leaf appended to pool
    // and added as by AddNewElement: 0 when one failed with an error
    // recorded, else 1. Leaves whose connection was left out are dropped.
    int CreateChain(const INPT_CHAIN_CONJ* input, ClFndWordObjPool* pool);
    // Empties the chain (pointers only).
    void RemoveAll();

    // Is the document at pos in any form? 0 yes, 1 no, 2 every form is
    // exhausted, -1 a stream failed. Connections found at their end are
    // marked empty; the chain's current becomes the least position its
    // connections stand on.
    int GetNextRecord(const ClDocId* pos);
    // GetNextRecord between two ResetAllMarkEmpty where the answer is known
    // without a search: a chain of one form that stands on pos already (as
    // the search's walk leaves it) is found there, becomes current there
    // and moves nothing. True when so; false, nothing done, otherwise.
    // Inline: the near check asks it of every chain at every document.
    bool FoundWhereItStands(const ClDocId& pos)
    {
        if (m_cons.size() != 1)
            return false;
        SEARCH_CONECTION* con = m_cons[0];
        if (!StandsAlready(*con, pos))
            return false;
        con->UnMarkAsEmpty();
        m_current = pos;
        return true;
    }
    // Inline: the near check clears the marks twice for every chain it asks.
    void ResetAllMarkEmpty()
    {
        for (SEARCH_CONECTION* con : m_cons)
            con->UnMarkAsEmpty();
    }
    // The least position not below x of the forms standing on the chain's
    // current position (see Stands); 0xFFFFFFFF when none.
    uint32_t GetNextCoord(uint32_t x);
    void LoadCoords();
    void FreeCoords();
    int WithCoords() const { return m_hasCoords; }
    const ClDocId& GetCurrentDocId() const { return m_current; }

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_cons.size()); }
    SEARCH_CONECTION* GetAt(INT_PTR i) const { return m_cons[static_cast<size_t>(i)]; }

    // True when con stands on at with at's sub-position (the low 16 bits
    // of its field id) replaced by con's filter field.
    static bool Stands(const SEARCH_CONECTION& con, const ClDocId& at);

private:
    // Whether con's stream stands on pos already, as the search's walk
    // mostly leaves it: it answers a next-or-equal search with its current
    // position and does not move (a defined position only: at the
    // undefined one a stream stands before its first entry).
    static bool StandsAlready(const SEARCH_CONECTION& con, const ClDocId& pos)
    {
        return con.HasStream() && !pos.IsUndef() && con.GetCurrentId() == pos;
    }

    std::vector<SEARCH_CONECTION*> m_cons;  // not owned
    ClDocId m_current;
    int m_hasCoords = 0;
};
