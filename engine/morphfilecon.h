// MORPH_FILE_CON: the document stream of one word of the compiled word
// index (engine/morphfileindex.h): one entry per document that holds the
// word, in (document, field) order, and the word's positions in the
// current document, decoded on demand into a buffer kept between entries.
//
// Lifetime: made by MORPH_FILE_INDEX::CreateWordCon, deleted by its holder
// before the index goes. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/morphfileindex.h"
#include "engine/searchcon.h"

class MORPH_FILE_CON : public SEARCH_CON {
public:
    // damaged: the index met damage building the entries; the stream fails.
    MORPH_FILE_CON(MORPH_FILE_INDEX* index, std::vector<MORPH_CON_ENTRY> entries, bool damaged = false);
    MORPH_FILE_CON(const MORPH_FILE_CON&) = delete;
    MORPH_FILE_CON& operator=(const MORPH_FILE_CON&) = delete;
    ~MORPH_FILE_CON() override;

    // Modes: 1 next, 2 previous, 3 first, 4 last, 7 equal to (document,
    // field), 8 next or equal (a whole-document entry of the document
    // counts, see the source), 9 strictly after; compared unsigned,
    // document first. 0 moved, 1 none (the cursor stays), -1 unknown mode,
    // or damage met building the stream or decoding a block of it.
    int Find(uint32_t document, uint32_t field, int16_t mode) override;
    bool GetDocId(ClDocId& id) override;
    // The current entry's offset in "Morph.crd"; 0xFFFFFFFF outside the
    // entries.
    uint32_t GetCoordHandle() override;
    uint32_t GetNextCoord(uint32_t x) override;
    void LoadCoords() override;
    void FreeCoords() override;
    int WithCoords() override { return 1; }
    // 1; 0 for a damaged stream.
    int Reset() override;

    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t GetCursor() const { return m_cursor; }

private:
    bool Inside() const { return m_cursor >= 0 && static_cast<size_t>(m_cursor) < m_entries.size(); }
    int FindNextOrEqual(uint32_t document, uint32_t field);

    std::vector<MORPH_CON_ENTRY> m_entries;
    int32_t m_cursor = -1;
    bool m_loaded = false;
    bool m_damaged;
    DWORD* m_coords = nullptr;  // malloc()ed, as the unpackers hand it out
    DWORD m_coordCount = 0;
    DWORD m_capacity = 0;
    DWORD m_coordCursor = 0;
    MORPH_FILE_INDEX* m_index;
};
