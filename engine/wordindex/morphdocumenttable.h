// ClMorphDocumentTable: for each document number up to the last of
// "Morph.di1" (engine/wordindex/morphfiles.h), the first entry of that
// document or of a later one, so that where a document's blocks begin in
// "Morph.crd" is known without a search of the entries. A seek of a word's
// stream compares the list's offsets with that bound alone.
//
// Built from entries the index's open checked (documents ascending, ends
// ascending): the table then holds entry numbers in [0, count]. Left empty
// when the documents are numbered so sparsely that the table would be far
// larger than the entries; its users then search the entries.
//
// Lifetime: owned by MORPH_FILE_INDEX, rebuilt at every open. GUI thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ClMorphDocumentTable {
public:
    // Sizes the table for count entries whose last document is last:
    // false, the table empty, when documents are too sparse for one.
    bool Size(size_t count, uint32_t last);
    // Fills the sized table from the count checked entries of di1. Reads
    // the view unguarded and allocates nothing: the caller runs it inside
    // a guarded read, which may run it again.
    void Fill(const uint8_t* di1, size_t count);
    void Clear() { m_first.clear(); }

    bool Empty() const { return m_first.empty(); }
    // The first entry of a document not below document; count when none.
    // For a built table.
    uint32_t FirstEntry(uint32_t document) const
    {
        return document < m_first.size() ? m_first[document] : m_first.back();
    }
    size_t Bytes() const { return m_first.capacity() * sizeof(uint32_t); }

private:
    // m_first[d] for d up to the last document + 1 (which holds count).
    std::vector<uint32_t> m_first;
};
