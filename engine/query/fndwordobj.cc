/*
 * Builds query word leaves from a word id or a synonym leaf, and compares them by id.
 */
#include "engine/query/fndwordobj.h"

ClFndWordObj::ClFndWordObj(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store, uint32_t refine, bool exact)
    : m_id(id, store), m_exact(exact ? 1 : 0)
{
    // ClSchIWord::Init hands this field to CreateCon when it opens the word's connection.
    m_id.SetField(refine);
}

ClFndWordObj::ClFndWordObj(const ClFndSynObj& syn, ACCESS_DOC_BASE* store, uint32_t refine)
    : m_id(syn.m_high, syn.m_low, store), m_exact(syn.m_exact)
{
    m_id.SetField(refine);
}

ClFndWordObj::~ClFndWordObj() = default;

int ClFndWordObj::IsEqual(const ClFndLogicObj& other) const
{
    const auto* word = dynamic_cast<const ClFndWordObj*>(&other);
    // The exact flag is not compared; a leaf of another type is unequal.
    return word && word->m_id == m_id;
}

ClFndSynObj* ClFndWordObj::NewSynObj() const
{
    return new ClFndSynObj(m_id.GetHightId(), m_id.GetLowId(), m_exact != 0);
}
