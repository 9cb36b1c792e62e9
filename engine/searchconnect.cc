/*
 * Walks a store's stream forward to the positions asked for, rewinding it when an earlier one is
 * wanted. CreateCon must bind a stream first; until then searches answer -1 and coordinate calls
 * answer "none". Each search leaves its result in m_current, which the next search compares with
 * to choose between staying, moving on and rewinding.
 */
#include "engine/searchconnect.h"

#include "engine/accessdocbase.h"
#include "engine/searchcon.h"

SEARCH_CONECTION::~SEARCH_CONECTION() { DeleteCon(); }

void SEARCH_CONECTION::DeleteCon()
{
    delete m_stream;
    m_stream = nullptr;
}

int SEARCH_CONECTION::CreateCon(ACCESS_DOC_BASE* store, const REF_BOOK_ID& id, uint32_t filterField, void* context)
{
    // The old stream goes before the checks, so a failed bind leaves the connection without one.
    DeleteCon();
    if (!store)
        return 0;
    m_stream = store->CreateSearchCon(id, context);
    if (!m_stream)
        return 0;
    m_filterField = filterField;
    return 1;
}

int SEARCH_CONECTION::FindArticle(const ClDocId* pos, uint16_t mode)
{
    if (!pos)
        return -1;
    const ClDocId copy = *pos;
    return FindArticleField(&copy, mode);
}

int SEARCH_CONECTION::FindArticleField(const ClDocId* pos, uint16_t mode)
{
    if (!pos || !m_stream)
        return -1;
    if (*pos < m_current && !SearchReset())
        return -1;
    // (0, 0) is also the rewound state, where the stream stands on no entry, so it must go on to a
    // real search.
    if (*pos == m_current && *pos != ClDocId(0, 0)) {
        if (mode == kNextOrEqual)
            return 0;
        if (mode != kNext)
            return -1;
    }
    int r = m_stream->Find(pos->GetArtId(), pos->GetFieldId(), static_cast<int16_t>(mode));
    while (r == 0) {
        if (!m_stream->GetDocId(m_current))
            return -1;
        // With filter 5, field id 0x00020005 passes (low half 5) and 0x00050002 does not.
        if (m_filterField == 0 || m_filterField == (m_current.GetFieldId() & 0xFFFF))
            return 0;
        // The next entry of another field: strictly after this one.
        r = m_stream->Find(m_current.GetArtId(), m_current.GetFieldId(), static_cast<int16_t>(kNext));
    }
    return r > 0 ? r : -1;
}

int SEARCH_CONECTION::SearchReset()
{
    m_current.SetUndef();
    return m_stream ? m_stream->Reset() : 0;
}

void SEARCH_CONECTION::LoadCoords()
{
    if (m_stream)
        m_stream->LoadCoords();
}

void SEARCH_CONECTION::FreeCoords()
{
    if (m_stream)
        m_stream->FreeCoords();
}

int SEARCH_CONECTION::WithCoords() { return m_stream ? m_stream->WithCoords() : 0; }

uint32_t SEARCH_CONECTION::GetNextCoord(uint32_t x) { return m_stream ? m_stream->GetNextCoord(x) : kNoCoord; }

void SEARCH_CONECTION::LoadCoordHandle() { m_coordHandle = m_stream ? m_stream->GetCoordHandle() : kNoCoord; }
