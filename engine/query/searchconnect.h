// SEARCH_CONECTION: one reference-book id of a store (a word of the word
// index, a folder, the documents of a store) bound to the store's document
// stream (SEARCH_CON), walked forward document by document, rewound, and
// for word streams asked for the positions of the word in the current
// document.
//
// Positions compare exactly: document number, then the whole field id,
// both unsigned. A filter field other than 0 lets only positions whose
// field id holds it in its low 16 bits count.
//
// Ownership: the connection owns its stream and deletes it before binding
// another one and when it is destroyed; the stream must go before its
// store closes. Connections are not copied. The word iterator and the
// proximity chains of a parsed query hold pointers to one connection, so
// stepping by one moves the other. GUI thread only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/model/docid.h"
#include "engine/wordindex/morphfilecon.h"
#include "platform/framework/cstring.h"

class ACCESS_DOC_BASE;
class REF_BOOK_ID;

class SEARCH_CONECTION {
public:
    // The stream modes FindArticle takes: the first position not below
    // the given one, and the first position after it.
    static constexpr uint16_t kNextOrEqual = 8;
    static constexpr uint16_t kNext = 9;
    // The coordinate and handle that mean "none".
    static constexpr uint32_t kNoCoord = 0xFFFFFFFF;

    SEARCH_CONECTION() = default;
    SEARCH_CONECTION(const SEARCH_CONECTION&) = delete;
    SEARCH_CONECTION& operator=(const SEARCH_CONECTION&) = delete;
    ~SEARCH_CONECTION();

    // Deletes a previous stream and asks store for the stream of id: 1,
    // keeping filterField; 0 when the store has none (the store recorded
    // why). The current position stays where it was.
    int CreateCon(ACCESS_DOC_BASE* store, const REF_BOOK_ID& id, uint32_t filterField, void* context);

    // FindArticleField on a copy of pos (pos may be this connection's own
    // current position).
    int FindArticle(const ClDocId* pos, uint16_t mode);
    // 0: the connection stands on a qualifying position (GetCurrentId);
    // above 0: none is left; -1: a failure, or a mode other than 8 or 9 on
    // the current position, or no stream.
    [[gnu::always_inline]] int FindArticleField(const ClDocId* pos, uint16_t mode)
    {
        if (pos && (mode == kNext || mode == kNextOrEqual) && StepOn(*pos, mode == kNextOrEqual))
            return 0;
        return FindArticleFieldOn(pos, mode);
    }
    // FindArticleField's short step, mode 8 (orEqual) or 9, from pos: true
    // when it answered (0, the connection standing on its answer); false,
    // with nothing moved that an answer depends on, when FindArticleField
    // would search. A walk steps past the current position or past the
    // rest of its field, a seek of the search mostly a document or two on:
    // a word's stream mostly has the answer among the decoded entries that
    // follow its current one, at hand. Put whole into each caller: a word
    // leapfrog (ClSchIWord) steps by it alone.
    [[gnu::always_inline]] bool StepOn(const ClDocId& pos, bool orEqual)
    {
        uint64_t answer;
        return StepOn(KeyOf(pos), orEqual, &answer);
    }
    // StepOn from the position of key target (KeyOf), its answer's key in
    // *answer.
    [[gnu::always_inline]] bool StepOn(uint64_t target, bool orEqual, uint64_t* answer)
    {
        // Past target the answer lies above it, which is then below the
        // greatest position: past the greatest, least wraps to 0, below
        // which no entry lies, and the stream does not step.
        if (!m_stepWord)
            return false;
        const uint64_t current = KeyOf(m_current);
        if (target < current || (target == current && orEqual))
            return false;
        const uint64_t least = orEqual ? target : target + 1;
        const MORPH_CON_ENTRY* next = m_stepWord->StepTo(least, orEqual);
        if (!next)
            return false;
        m_current.SetValue(next->m_document, next->m_field);
        m_clear = least;
        *answer = uint64_t{next->m_document} << 32 | next->m_field;
        return true;
    }
    // FindArticleField from the position of key target (KeyOf), mode 8
    // (orEqual) or 9, where StepOn did not answer: its search. The key of
    // the position the connection then stands on in *answer.
    int FindArticleKeyOn(uint64_t target, bool orEqual, uint64_t* answer)
    {
        const ClDocId pos = IdOf(target);
        const int r = FindArticleFieldOn(&pos, orEqual ? kNextOrEqual : kNext);
        *answer = KeyOf(m_current);
        return r;
    }
    // Current (0, 0) and the stream rewound: the stream's answer, 0
    // without a stream.
    int SearchReset();

    // The stream's coordinate operations; without a stream they do nothing
    // and answer "none". A word index stream is called directly: the near
    // check reads every form's positions in every document it checks.
    void LoadCoords();
    void FreeCoords()
    {
        if (m_word)
            m_word->FreeCoords();
        else if (m_stream)
            m_stream->FreeCoords();
    }
    int WithCoords();
    uint32_t GetNextCoord(uint32_t x)
    {
        return m_word ? m_word->GetNextCoord(x) : m_stream ? m_stream->GetNextCoord(x) : kNoCoord;
    }
    // Remembers the stream's handle of its current entry.
    void LoadCoordHandle();
    uint32_t GetCoordHandle() const { return m_coordHandle; }
    // The stream when it is a word index stream (for LoadCoordsTogether),
    // else null.
    MORPH_FILE_CON* GetWordStream() const { return m_word; }

    void MarkAsEmpty() { m_empty = 1; }
    void UnMarkAsEmpty() { m_empty = 0; }
    int IsEmpty() const { return m_empty; }
    const ClDocId& GetCurrentId() const { return m_current; }
    uint32_t GetFilterField() const { return m_filterField; }
    bool HasStream() const { return m_stream != nullptr; }

    // Whether a near check reads this connection's positions in most
    // documents a search's walk stops it on: its word index stream then
    // asks ahead for them (MORPH_FILE_CON::SetCoordsAhead), now and after
    // CreateCon. A hint only: what a step or a check answers is the same.
    void SetCoordsAhead(bool ahead)
    {
        m_coordsAhead = ahead;
        if (m_word)
            m_word->SetCoordsAhead(ahead);
    }

    // The word's text for diagnostics.
    void SetText(const char* text) { m_text = text; }
    const CString& GetText() const { return m_text; }

    // Positions in their exact order as one number: the document, then the
    // whole field id.
    // ClDocId holds the document, then the field: read as one 8-byte word
    // and turned, the document comes into the high half. Every step builds
    // two keys.
    static uint64_t KeyOf(const ClDocId& id)
    {
        static_assert(sizeof(ClDocId) == 8 && std::is_trivially_copyable_v<ClDocId> &&
                      std::endian::native == std::endian::little);
        uint64_t word;
        std::memcpy(&word, &id, sizeof word);
        return std::rotl(word, 32);
    }
    // The position of key.
    static ClDocId IdOf(uint64_t key)
    {
        return ClDocId(static_cast<DWORD>(key >> 32), static_cast<DWORD>(key));
    }

private:
    // FindArticleField where the stream's decoded entries do not answer.
    int FindArticleFieldOn(const ClDocId* pos, uint16_t mode);
    void DeleteCon();
    int StreamFind(uint32_t document, uint32_t field, int16_t mode)
    {
        return m_word ? m_word->Find(document, field, mode) : m_stream->Find(document, field, mode);
    }

    CString m_text;
    SEARCH_CON* m_stream = nullptr;  // owned
    MORPH_FILE_CON* m_word = nullptr;  // m_stream when it is a word index stream
    MORPH_FILE_CON* m_stepWord = nullptr;  // m_word when no filter field is set
    int m_empty = 0;
    ClDocId m_current;
    // The stream holds no entry from here to m_current (exclusive): what
    // the last search learned, so that a position asked below m_current
    // but not below here finds m_current again without a rewind. The
    // greatest position when nothing is known. Kept as a key (KeyOf), as
    // every step sets it.
    uint64_t m_clear = UINT64_MAX;
    uint32_t m_filterField = 0;
    uint32_t m_coordHandle = kNoCoord;
    bool m_coordsAhead = false;
};
