/*
 * Fills one owned id array for the object's whole life, refusing unusable ids on entry, and files
 * search errors under the module's own number.
 */
#include "engine/query/srchinptchain.h"

#include "classlib/services/errchain.h"
#include "engine/store/accessdocbase.h"

SRCH_INPT_CHAIN::SRCH_INPT_CHAIN(int growBy) : m_chain(new INPT_CHAIN_CONJ), m_growBy(growBy)
{
    m_chain->SetSize(0, growBy);
}

SRCH_INPT_CHAIN::~SRCH_INPT_CHAIN() { delete m_chain; }

INT_PTR SRCH_INPT_CHAIN::AddNewElement(const FULL_REF_BOOK_ID& id, int check)
{
    ACCESS_DOC_BASE* store = id.GetAccDocBase();
    // The store is tested first because CheckId is called through it.
    if (!store || (check && !store->CheckId(id)))
        return -1;
    return m_chain->Add(id);
}

void SRCH_INPT_CHAIN::CleareChain() { m_chain->SetSize(0, m_growBy); }

WORD SrchSetErrorCode(WORD code, const char* text)
{
    return SetError(code, kSrchErrorModule, ERROR_LEVEL_ERROR, text);
}
