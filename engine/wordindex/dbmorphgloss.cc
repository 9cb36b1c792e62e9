/*
 * Packs words into one byte buffer and reads them back through a single cursor. Reset fixes the
 * mode and length; Append then moves the cursor along with the growing end, while ReadNext moves
 * it over each entry it accepts.
 */
#include "engine/wordindex/dbmorphgloss.h"

#include <cstdlib>
#include <cstring>

#include "engine/wordindex/artgloss.h"

void MORPH_GLOSS_BLOB::Reset(bool write, size_t length)
{
    m_write = write;
    m_cursor = 0;
    m_bytes.clear();
    m_bytes.resize(length);
}

bool MORPH_GLOSS_BLOB::Append(const MORPH_INFO& word)
{
    WORD* packed = nullptr;
    const DWORD size = word.rGetArrayCoord().PackArrayCoord(&packed);
    if (size == 0 || !packed) {
        std::free(packed);
        return false;
    }
    const size_t needed = m_cursor + kGlossIdSize + size;
    // Rounds up to whole steps: 8 bytes needed reserve 102400, and exactly 102400 needed reserve
    // 204800.
    if (needed > m_bytes.capacity())
        m_bytes.reserve((needed / kGlossGrowStep + 1) * kGlossGrowStep);
    m_bytes.resize(needed);
    word.GetIdl().GetBuff(m_bytes.data() + m_cursor);
    std::memcpy(m_bytes.data() + m_cursor + kGlossIdSize, packed, size);
    std::free(packed);
    m_cursor = needed;
    return true;
}

MORPH_GLOSS_BLOB::Next MORPH_GLOSS_BLOB::ReadNext(MORPH_INFO* word)
{
    const size_t left = m_bytes.size() - m_cursor;
    if (left == 0)
        return Next::kEnd;
    // Exactly 6 bytes left is damaged too, as an id needs at least one position word after it.
    if (left <= kGlossIdSize)
        return Next::kDamaged;
    const uint8_t* entry = m_bytes.data() + m_cursor;
    REF_BOOK_ID id;
    id.SetId(entry, kGlossIdSize);
    // Unpacked into a local list first, so a damaged entry leaves the caller's word untouched.
    A_COORD positions;
    const DWORD consumed = positions.UnpackArrayCoord(entry + kGlossIdSize, left - kGlossIdSize);
    if (consumed == 0)
        return Next::kDamaged;
    // A lexeme (0, x) and a literal word (1, x) are different words: the
    // key form's high part is kept.
    word->SetIdl(id.GetBookId());
    word->rGetArrayCoord().Copy(positions);
    m_cursor += kGlossIdSize + consumed;
    return Next::kRead;
}
