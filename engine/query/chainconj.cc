/*
 * Merges the streams of a word's forms into one. A step asks the forms not marked empty for the
 * sought position, and the least place they stand on becomes the shared current position. Loading,
 * reading and freeing coordinates choose their forms by that position, so a step has to come
 * first.
 */
#include "engine/query/chainconj.h"

#include "classlib/services/errchain.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/srchinptchain.h"

int CHAIN_CONJUNCTION::AddNewElement(const FULL_REF_BOOK_ID& id, SEARCH_CONECTION* con)
{
    m_cons.push_back(con);
    if (!con->HasStream() && !con->CreateCon(id.GetAccDocBase(), id, id.GetField(), nullptr)) {
        m_cons.pop_back();
        return IsError() ? 0 : 1;
    }
    if (con->WithCoords())
        m_hasCoords = 1;
    return 1;
}

int CHAIN_CONJUNCTION::CreateChain(const CHAIN_CONJUNCTION* other)
{
    *this = *other;
    return 1;
}

int CHAIN_CONJUNCTION::CreateChain(const INPT_CHAIN_CONJ* input, ClFndWordObjPool* pool)
{
    for (INT_PTR i = 0; i < input->GetSize(); ++i) {
        const FULL_REF_BOOK_ID& id = input->GetAt(i);
        auto leaf = std::make_unique<ClFndWordObj>(id, id.GetAccDocBase(), id.GetField(), false);
        // A grown chain points into the leaf, so the pool must take it; otherwise the leaf dies
        // with this pass.
        const INT_PTR before = GetSize();
        const int added = AddNewElement(leaf->GetId(), &leaf->GetCon());
        if (GetSize() > before)
            pool->push_back(std::move(leaf));
        if (!added)
            return 0;
    }
    return 1;
}

void CHAIN_CONJUNCTION::RemoveAll()
{
    m_cons.clear();
    m_current.SetUndef();
    m_hasCoords = 0;
}

int CHAIN_CONJUNCTION::GetNextRecord(const ClDocId* pos)
{
    int result = 1;
    bool left = false;
    ClDocId least(0xFFFFFFFF, 0xFFFFFFFF);
    for (SEARCH_CONECTION* con : m_cons) {
        if (con->IsEmpty())
            continue;
        const int r = StandsAlready(*con, *pos) ? 0 : con->FindArticleField(pos, SEARCH_CONECTION::kNextOrEqual);
        if (r < 0)
            return -1;
        if (r > 0) {
            con->MarkAsEmpty();
            continue;
        }
        left = true;
        // A whole-document position matches any field of its document.
        if (ClDocId::Compare(con->GetCurrentId(), *pos, FALSE) == 0)
            result = 0;
        if (con->GetCurrentId() < least)
            least = con->GetCurrentId();
    }
    // Also reached by a chain without connections; the current position then stays as it was.
    if (!left)
        return 2;
    m_current = least;
    return result;
}

bool CHAIN_CONJUNCTION::Stands(const SEARCH_CONECTION& con, const ClDocId& at)
{
    // For example, field 0x00020005 with filter field 3 gives 0x00020003.
    const ClDocId key(at.GetArtId(), at.GetRefineFieldId() | (con.GetFilterField() & 0xFFFF));
    return con.GetCurrentId() == key;
}

uint32_t CHAIN_CONJUNCTION::GetNextCoord(uint32_t x)
{
    uint32_t least = SEARCH_CONECTION::kNoCoord;
    for (SEARCH_CONECTION* con : m_cons) {
        if (con->IsEmpty() || !Stands(*con, m_current))
            continue;
        // A word-index stream's coordinate cursor only moves forward, so x must not fall between
        // calls on one load.
        const uint32_t c = con->GetNextCoord(x);
        if (c < least)
            least = c;
    }
    return least;
}

void CHAIN_CONJUNCTION::LoadCoords()
{
    for (SEARCH_CONECTION* con : m_cons)
        if (!con->IsEmpty() && con->GetCurrentId() == m_current)
            con->LoadCoords();
}

void CHAIN_CONJUNCTION::FreeCoords()
{
    // Free before stepping on: once the current position changes, the forms loaded for the old one
    // are no longer matched here.
    for (SEARCH_CONECTION* con : m_cons)
        if (!con->IsEmpty() && con->GetCurrentId() == m_current)
            con->FreeCoords();
}
