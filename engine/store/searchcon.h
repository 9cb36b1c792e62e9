// SEARCH_CON: a store's stream of document entries for one reference-book
// id (a word's documents, a folder's documents, all documents of a
// store), walked by the search connections. Entries are in (document
// number, field id) order. A stream is made by the store's
// CreateSearchCon and deleted through this interface by whoever holds it.
#pragma once

#include <cstdint>

#include "common/model/docid.h"

class SEARCH_CON {
public:
    virtual ~SEARCH_CON() = default;
    // Moves to an entry: mode 8 the first entry not below (document,
    // field), mode 9 the first entry after it. 0 found; above 0 none, the
    // stream staying where it was; below 0 a failure.
    virtual int Find(uint32_t document, uint32_t field, int16_t mode) = 0;
    // The current entry; false when there is none.
    virtual bool GetDocId(ClDocId& id) = 0;
    // A handle of the current entry's coordinates, 0xFFFFFFFF when none.
    virtual uint32_t GetCoordHandle() = 0;
    // The first loaded coordinate not below x; 0xFFFFFFFF when none is left.
    virtual uint32_t GetNextCoord(uint32_t x) = 0;
    virtual void LoadCoords() = 0;
    virtual void FreeCoords() = 0;
    // Non-zero when the stream has coordinates.
    virtual int WithCoords() = 0;
    // Back to the first entry; non-zero on success.
    virtual int Reset() = 0;
};
