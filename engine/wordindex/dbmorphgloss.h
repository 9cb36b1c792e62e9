// The glossary blob: one document's words with their positions, as the
// record form of the word dictionary keeps it in the long field "Gloss" of
// the document's record. Entries stand back to back, each
//
//   OFFSET  SIZE  MEANING
//   0       6     the word id in key form (engine/store/refbookid.h): high part
//                 in 2 bytes, low part in 4, most significant first
//   6       n     the word's positions in the first packed form
//                 (common/model/coordpack.h), 2 * (blocks + count + 1)
//                 bytes; an empty list is the single word 0
//
// so the smallest entry takes 8 bytes. The blob carries no count of its
// own: the record's "NumElementGloss" says how many entries it holds.
//
// MORPH_GLOSS_BLOB is the blob being built or read, with its cursor. A
// stored blob is outside data: reading never passes its length, and an
// entry cut short or whose positions do not unpack is reported as damaged
// (the cursor stays on it). The buffer grows in steps of 102400 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MORPH_INFO;

inline constexpr size_t kGlossIdSize = 6;
inline constexpr size_t kGlossGrowStep = 102400;

class MORPH_GLOSS_BLOB {
public:
    enum class Next { kEnd, kDamaged, kRead };

    // Empties the blob for writing (write) or for reading length bytes,
    // which the caller then copies to Data(). The cursor starts at 0.
    void Reset(bool write, size_t length = 0);

    // Appends the word's id and packed positions at the cursor: false,
    // nothing appended, when the positions cannot be packed (not ascending,
    // or beyond the form).
    bool Append(const MORPH_INFO& word);
    // Reads the entry at the cursor into word: its id, both parts, and its
    // positions, which replace the word's. kEnd at the blob's end (nothing
    // read), kDamaged for an entry that does not hold a whole id and a
    // whole position list.
    Next ReadNext(MORPH_INFO* word);

    bool IsWrite() const { return m_write; }
    bool AtEnd() const { return m_cursor == m_bytes.size(); }
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Length() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_cursor = 0;
    bool m_write = false;
};
