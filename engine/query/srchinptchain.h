// SRCH_INPT_CHAIN: the ids of one query word's forms, gathered before the
// search connections over them are made (CHAIN_CONJUNCTION::CreateChain),
// and SrchSetErrorCode, the search's own entry on the error chain.
#pragma once

#include <cstdint>

#include "engine/store/refbookid.h"

// The forms' full ids; each holds a reference on its store.
class INPT_CHAIN_CONJ : public FULL_REF_BOOK_ID_ARR {};

class SRCH_INPT_CHAIN {
public:
    // growBy: the array's growth step; -1 keeps the array's default.
    explicit SRCH_INPT_CHAIN(int growBy = 10);
    SRCH_INPT_CHAIN(const SRCH_INPT_CHAIN&) = delete;
    SRCH_INPT_CHAIN& operator=(const SRCH_INPT_CHAIN&) = delete;
    ~SRCH_INPT_CHAIN();

    // Appends a copy of id: its index, or -1 when id has no store or, with
    // check set, the store's CheckId refuses it.
    INT_PTR AddNewElement(const FULL_REF_BOOK_ID& id, int check);
    INT_PTR GetSize() const { return m_chain->GetSize(); }
    // Empties the array; the growth step stays.
    void CleareChain();
    INPT_CHAIN_CONJ* pGetChain() const { return m_chain; }

private:
    INPT_CHAIN_CONJ* m_chain;  // owned
    int m_growBy;
};

// The search's error module.
inline constexpr WORD kSrchErrorModule = 9000;

// Records code with module 9000 at level 3 and returns it; 0 when nothing
// was recorded (code 0, or errors ignored).
WORD SrchSetErrorCode(WORD code, const char* text);
