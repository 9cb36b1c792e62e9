// Word entries and glossaries.
//
// MORPH_INFO is one word of a document (or one form of a query word): its
// text, word id, part of speech and the positions at which it stands.
// ART_GLOSS is the growable list of them; compressing it sorts the entries
// and merges repeated words with their coordinates. Entries are stored by
// value; PTR_ART_GLOSS points at them to sort without moving them.
#pragma once

#include "common/model/coord.h"
#include "engine/store/refbookid.h"
#include "platform/framework/carray.h"
#include "platform/framework/cstring.h"
#include "platform/wordforms/wfkit.h"

class DB_MORPH;

// A word id as the word-form side names it: the parts of a REF_BOOK_ID.
using IDLEX = sBOOK_ID;

// How CompressArray orders and merges: by word (ties by id) or by id
// (ties by word).
enum COMPRESS_TYPE { COMPRESS_BY_WORD = 0, COMPRESS_BY_IDL = 1 };

class MORPH_INFO {
public:
    MORPH_INFO() = default;
    // A whole copy, the not-actual flag included.
    MORPH_INFO(const MORPH_INFO& other);
    ~MORPH_INFO() = default;

    // Copy the word, part of speech, id and coordinates; the target keeps
    // its not-actual flag.
    MORPH_INFO& operator=(const MORPH_INFO& other);
    MORPH_INFO& operator=(const MORPH_INFO* other) { return *this = *other; }
    // Sets the word only.
    MORPH_INFO& operator=(LPCSTR word);

    // -1, 0 or 1 comparing the words byte by byte as unsigned values.
    int CompareWord(const MORPH_INFO& other) const;
    int CompareWord(const MORPH_INFO* other) const { return CompareWord(*other); }
    int CompareIdl(const MORPH_INFO* other) const { return m_idl.Compare(&other->m_idl); }

    void SetIdl(DWORD low) { m_idl.SetId(sBOOK_ID{0, low}); }
    void SetIdl(WORD high, DWORD low) { m_idl.SetId(sBOOK_ID{high, low}); }
    void SetIdl(const IDLEX& id) { m_idl.SetId(id); }
    const REF_BOOK_ID& GetIdl() const { return m_idl; }
    void SetPartOfSpeech(WFPOS pos) { m_partOfSpeech = pos; }
    WFPOS GetPartOfSpeech() const { return m_partOfSpeech; }
    const CString& GetWord() const { return m_word; }

    INT_PTR AddCoordinate(DWORD position) { return m_coord.AddCoordinate(position); }
    INT_PTR SetCoordinate(const CDWordArray* source) { return m_coord.SetCoordinate(source); }
    // Appends all of other's coordinates.
    void MergeCoordinate(const MORPH_INFO& other) { m_coord.Append(other.m_coord); }
    INT_PTR GetSizeCoordArr() const { return m_coord.GetSize(); }
    void AllocCoordArr(INT_PTR count) { m_coord.AllocCoordArr(count); }
    A_COORD& rGetArrayCoord() { return m_coord; }
    const A_COORD& rGetArrayCoord() const { return m_coord; }
    A_COORD* pGetArrayCoord() { return &m_coord; }

    void SetFlgNotActual() { m_notActual = 1; }
    bool IsNotActual() const { return m_notActual != 0; }
    // Lower-cases the word in Windows-1251.
    void LowerWord();

private:
    LONG m_notActual = 0;
    CString m_word;
    WFPOS m_partOfSpeech = WFPOS_UNKNOWN;
    REF_BOOK_ID m_idl;
    A_COORD m_coord;
};

class PTR_ART_GLOSS : public CArray<MORPH_INFO*, MORPH_INFO*> {};

class ART_GLOSS {
public:
    ART_GLOSS() { m_array.SetSize(0, 1000); }
    ART_GLOSS(const ART_GLOSS&) = delete;
    ART_GLOSS& operator=(const ART_GLOSS&) = delete;

    INT_PTR GetSize() const { return m_array.GetSize(); }
    static int GetSizeElement() { return static_cast<int>(sizeof(MORPH_INFO)); }
    // growBy -1 keeps the grow step.
    void SetSize(INT_PTR count, INT_PTR growBy = -1) { m_array.SetSize(count, growBy); }
    MORPH_INFO& GetMorphInfo(INT_PTR index) { return m_array.ElementAt(index); }
    // The entry AddNewWord copies.
    MORPH_INFO& GetTemplate() { return m_template; }

    // Appends a copy; its index.
    INT_PTR Add(const MORPH_INFO& info) { return m_array.Add(info); }
    // Appends copies of other's entries; the index of the first (the old size).
    INT_PTR Append(const ART_GLOSS& other);
    // Appends a copy of the template with this word and this one position;
    // the new size. The last argument is not used.
    INT_PTR AddNewWord(LPCSTR word, DWORD position, int unused = 0);
    // Sorts and merges equal entries (see the source); drops every entry
    // marked not actual. The size afterwards, or -1 for an unknown type.
    // The last argument is not used.
    INT_PTR CompressArray(COMPRESS_TYPE type, int unused = 0);

    // Writes the entries, in order, as the glossary of the store's current
    // document record: true when every entry was added and the glossary
    // closed.
    int StoreGlossary(DB_MORPH* store);
    // Replaces the entries with the glossary of the store's current
    // document record. 0 when it cannot be opened or its count read (the
    // glossary is then empty), or when an error is left after reading;
    // else 1 with the entries read up to the count or to the first that
    // cannot be read. The error chain is cleared on success.
    int ReStoreGlossary(DB_MORPH* store);

private:
    CArray<MORPH_INFO, const MORPH_INFO&> m_array;
    MORPH_INFO m_template;
};
