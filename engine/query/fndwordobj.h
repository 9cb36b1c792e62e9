// ClFndWordObj: a query word as a leaf of the parsed query and of its near
// trees: one word-index item (its full id: the word's id, the word index
// store and, as the id's field, the query's refinement value), the search
// connection over that item's documents, and the exact flag carried over
// from and back to the synonym leaf.
//
// Ownership: the query text owns its word leaves; near trees, word
// iterators and proximity chains only point at them, and must be gone (or
// no longer used) before the leaf is deleted. Destroying a leaf deletes its
// connection's stream first, then lets go of the store. Not copied.
#pragma once

#include <cstdint>

#include "engine/wordindex/fndsynobj.h"
#include "engine/store/refbookid.h"
#include "engine/query/searchconnect.h"

class ClFndWordObj : public ClFndLogicObj {
public:
    ClFndWordObj(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store, uint32_t refine, bool exact);
    // The synonym leaf's id and exact flag in store.
    ClFndWordObj(const ClFndSynObj& syn, ACCESS_DOC_BASE* store, uint32_t refine);
    ClFndWordObj(const ClFndWordObj&) = delete;
    ClFndWordObj& operator=(const ClFndWordObj&) = delete;
    ~ClFndWordObj() override;

    // Equal when other is a word of the same store with an equal id; the
    // refinement value is not compared.
    bool operator==(const ClFndLogicObj& other) const { return IsEqual(other) != 0; }
    int IsEqual(const ClFndLogicObj& other) const override;
    uint64_t GetKey() const override { return uint64_t{m_id.GetHightId()} << 32 | m_id.GetLowId(); }

    // A new synonym leaf of this word's id and exact flag.
    ClFndSynObj* NewSynObj() const;

    const FULL_REF_BOOK_ID& GetId() const { return m_id; }
    SEARCH_CONECTION& GetCon() { return m_con; }
    const SEARCH_CONECTION& GetCon() const { return m_con; }
    bool IsExact() const { return m_exact != 0; }

private:
    // Declared in this order so that the connection (whose stream belongs
    // to the store) is destroyed before the id lets go of the store.
    FULL_REF_BOOK_ID m_id;
    SEARCH_CONECTION m_con;
    BYTE m_exact = 0;
};
