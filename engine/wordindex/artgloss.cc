/*
 * Collects words with their positions, merges repeated entries and moves the result to and from a
 * DB_MORPH. AddNewWord makes one entry per occurrence, so the same word can stand in the array
 * many times until CompressArray folds equal entries into one that takes over their coordinates.
 * StoreGlossary and ReStoreGlossary write or read the array entry by entry, after OpenGlossary and
 * before CloseGlossary.
 */
#include "engine/wordindex/artgloss.h"

#include <algorithm>
#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/wordindex/dbmorph.h"

// The assignment in the body does not carry m_notActual over, so only this initialiser copies the
// mark.
MORPH_INFO::MORPH_INFO(const MORPH_INFO& other) : m_notActual(other.m_notActual)
{
    *this = other;
}

MORPH_INFO& MORPH_INFO::operator=(const MORPH_INFO& other)
{
    if (this != &other) {
        m_word = other.m_word;
        m_partOfSpeech = other.m_partOfSpeech;
        m_idl = other.m_idl;
        m_coord.Copy(other.m_coord);
    }
    return *this;
}

MORPH_INFO& MORPH_INFO::operator=(LPCSTR word)
{
    m_word = word;
    return *this;
}

int MORPH_INFO::CompareWord(const MORPH_INFO& other) const
{
    // strcmp compares as unsigned char.
    const int order = std::strcmp(m_word.GetString(), other.m_word.GetString());
    return (order > 0) - (order < 0);
}

void MORPH_INFO::LowerWord()
{
    const int length = m_word.GetLength();
    StrLower(m_word.GetBuffer(length));
    m_word.ReleaseBuffer(length);
}

INT_PTR ART_GLOSS::Append(const ART_GLOSS& other)
{
    const INT_PTR first = m_array.GetSize();
    for (INT_PTR i = 0; i < other.m_array.GetSize(); ++i)
        m_array.Add(other.m_array[i]);
    return first;
}

INT_PTR ART_GLOSS::AddNewWord(LPCSTR word, DWORD position, int)
{
    // The entry starts as a copy of m_template and then gets its word and position. The result is
    // the new size, not the index.
    const INT_PTR index = m_array.Add(m_template);
    MORPH_INFO& info = m_array.ElementAt(index);
    info = word;
    info.AddCoordinate(position);
    return m_array.GetSize();
}

INT_PTR ART_GLOSS::CompressArray(COMPRESS_TYPE type, int)
{
    auto compare = [type](const MORPH_INFO* a, const MORPH_INFO* b) {
        // Word and id both count for equality in either type; the type only decides which is
        // compared first, and so the final order. One word with two different ids stays two
        // entries.
        const int first = type == COMPRESS_BY_WORD ? a->CompareWord(b) : a->CompareIdl(b);
        return first ? first : type == COMPRESS_BY_WORD ? a->CompareIdl(b) : a->CompareWord(b);
    };
    if (type != COMPRESS_BY_WORD && type != COMPRESS_BY_IDL)
        return -1;
    if (m_array.GetSize() < 2)
        return m_array.GetSize();

    PTR_ART_GLOSS sorted;
    sorted.SetSize(m_array.GetSize());
    // These pointers lead into m_array, so it must not grow or be emptied until the kept entries
    // have been copied out.
    for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
        sorted[i] = &m_array.ElementAt(i);
    MORPH_INFO** begin = sorted.GetData();
    std::sort(begin, begin + sorted.GetSize(),
              [&compare](const MORPH_INFO* a, const MORPH_INFO* b) { return compare(a, b) < 0; });

    // Runs of equal entries, found from the end: the first of each run
    // takes the others' coordinates in sorted order; the others are marked.
    for (INT_PTR last = sorted.GetSize() - 1; last >= 0;) {
        // For sorted entries A, A, B with ids the scan takes B alone, then both A as one run with
        // first = 0 and last = 1.
        INT_PTR first = last;
        // By id, entries without an id are words apart, never one run.
        const bool alone = type == COMPRESS_BY_IDL && sorted[last]->GetIdl().IsEmpty();
        while (!alone && first > 0 && compare(sorted[first - 1], sorted[last]) == 0)
            --first;
        if (first < last) {
            MORPH_INFO* head = sorted[first];
            INT_PTR total = 0;
            for (INT_PTR i = first; i <= last; ++i)
                total += sorted[i]->GetSizeCoordArr();
            // The total includes the head's own coordinates: entries with 2, 1 and 3 of them ask
            // for 6 once, before the two merges.
            head->AllocCoordArr(total);
            for (INT_PTR i = first + 1; i <= last; ++i) {
                head->MergeCoordinate(*sorted[i]);
                sorted[i]->SetFlgNotActual();
            }
        }
        last = first - 1;
    }

    CArray<MORPH_INFO, const MORPH_INFO&> kept;
    kept.SetSize(0, 1000);
    for (INT_PTR i = 0; i < sorted.GetSize(); ++i)
        if (!sorted[i]->IsNotActual())
            kept.Add(*sorted[i]);
    m_array.RemoveAll();
    m_array.Copy(kept);
    return m_array.GetSize();
}

int ART_GLOSS::StoreGlossary(DB_MORPH* store)
{
    if (!store || !store->OpenGlossary(1))
        return 0;
    for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
        if (!store->AddElementGlossary(m_array[i]))
            return 0;
    return store->CloseGlossary();
}

int ART_GLOSS::ReStoreGlossary(DB_MORPH* store)
{
    if (!store || !store->OpenGlossary(0) || IsError())
        return 0;
    // Emptied only once the store has opened, so a failed opening leaves the glossary as it was.
    m_array.RemoveAll();
    const int32_t count = store->GetNumElemenGloss();
    if (IsError())
        return 0;
    // The stored count is outside data: entries are added as they are
    // read, so a count beyond the blob reserves nothing.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        MORPH_INFO word;
        // A failed read ends the loop but keeps the words read so far; the error test after the
        // loop decides whether that counts as failure.
        if (!store->GetNextElementGlossary(&word))
            break;
        m_array.Add(word);
    }
    if (IsError())
        return 0;
    m_array.FreeExtra();
    (void)store->CloseGlossary();
    // The words are already in memory, so the result of closing and any error it raised are
    // dropped.
    CleareError();
    return 1;
}
