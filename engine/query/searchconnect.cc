#include "engine/query/searchconnect.h"

#include "engine/store/accessdocbase.h"

namespace {

// The greatest position, as one number.
constexpr uint64_t kUnknownKey = UINT64_MAX;

}  // namespace

SEARCH_CONECTION::~SEARCH_CONECTION() { DeleteCon(); }

void SEARCH_CONECTION::DeleteCon()
{
    delete m_stream;
    m_stream = nullptr;
    m_word = nullptr;
    m_stepWord = nullptr;
}

int SEARCH_CONECTION::CreateCon(ACCESS_DOC_BASE* store, const REF_BOOK_ID& id, uint32_t filterField, void* context)
{
    DeleteCon();
    m_clear = kUnknownKey;
    if (!store)
        return 0;
    m_stream = store->CreateSearchCon(id, context);
    if (!m_stream)
        return 0;
    m_word = dynamic_cast<MORPH_FILE_CON*>(m_stream);
    if (m_word)
        m_word->SetCoordsAhead(m_coordsAhead);
    m_filterField = filterField;
    m_stepWord = filterField == 0 ? m_word : nullptr;
    return 1;
}

int SEARCH_CONECTION::FindArticle(const ClDocId* pos, uint16_t mode)
{
    if (!pos)
        return -1;
    const ClDocId copy = *pos;
    return FindArticleField(&copy, mode);
}

int SEARCH_CONECTION::FindArticleFieldOn(const ClDocId* pos, uint16_t mode)
{
    if (!pos || !m_stream)
        return -1;
    const ClDocId asked = *pos;
    const uint64_t target = KeyOf(asked);
    const uint64_t current = KeyOf(m_current);
    if (target < current) {
        // Rewound, the stream would search from its first entry and come
        // back to the current one when it holds nothing from the document
        // asked up to it (a whole-document entry of that document
        // included): the same answer without the rewind. That is the
        // common case of a word whose forms the near check asks about a
        // document they have already passed.
        if (m_filterField == 0 && (mode == kNextOrEqual || mode == kNext) &&
            KeyOf(ClDocId(asked.GetArtId(), 0)) >= m_clear)
            return 0;
        if (!SearchReset())
            return -1;
    } else if (target == current && target != 0) {
        if (mode == kNextOrEqual)
            return 0;
        if (mode != kNext)
            return -1;
    }
    int r = StreamFind(asked.GetArtId(), asked.GetFieldId(), static_cast<int16_t>(mode));
    // The stream searched from at most the first entry not below target
    // (the current position was below it, or it was rewound): it holds no
    // entry from target (after it, in mode 9) to the one it answers, unless
    // it answered an entry below target (a document's whole-document entry
    // standing for its part).
    const uint64_t unknown = kUnknownKey;
    uint64_t clear = mode == kNext ? (target == unknown ? unknown : target + 1) : mode == kNextOrEqual ? target : unknown;
    while (r == 0) {
        if (!(m_word ? m_word->GetDocId(m_current) : m_stream->GetDocId(m_current)))
            return -1;
        if (m_filterField == 0 || m_filterField == (m_current.GetFieldId() & 0xFFFF)) {
            m_clear = KeyOf(m_current) < clear ? kUnknownKey : clear;
            return 0;
        }
        // The next entry of another field: strictly after this one.
        clear = unknown;
        r = StreamFind(m_current.GetArtId(), m_current.GetFieldId(), static_cast<int16_t>(kNext));
    }
    m_clear = kUnknownKey;
    return r > 0 ? r : -1;
}

int SEARCH_CONECTION::SearchReset()
{
    m_current.SetUndef();
    m_clear = kUnknownKey;
    return m_stream ? m_stream->Reset() : 0;
}

void SEARCH_CONECTION::LoadCoords()
{
    if (m_stream)
        m_stream->LoadCoords();
}

int SEARCH_CONECTION::WithCoords() { return m_stream ? m_stream->WithCoords() : 0; }

void SEARCH_CONECTION::LoadCoordHandle()
{
    m_coordHandle = m_word ? m_word->GetCoordHandle() : m_stream ? m_stream->GetCoordHandle() : kNoCoord;
}
