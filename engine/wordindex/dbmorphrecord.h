// The record database of the word dictionary's record form:
//
// MORPH_GLOSS_RECORD, the document record "Field" with the document's
// glossary: the long field "Gloss" holding the blob (engine/wordindex/dbmorphgloss.h)
// and "NumElementGloss", the number of entries in it. The glossary is
// written and read through one blob at a time, on the record where the
// store stands (a record handle's GetDocId positions it): open it for
// writing or reading, add or read entries in order, close it. Writing
// stores the blob only at the close, and the record reaches the file with
// the store's next flush (or when the record moves on).
//
// MORPH_DATA_BASE, the reference-book database whose document record is
// the glossary record.
//
// The record is owned by the database that made it. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/wordindex/dbmorphgloss.h"
#include "engine/store/docrecords.h"
#include "engine/folders/dbrefbook.h"
#include "recdb/dblongfield.h"

class MORPH_INFO;

struct MORPH_GLOSS_FIELDS {
    DB_LONG_FIELD m_gloss{"Gloss"};
    DB_ULONG_FIELD m_numElementGloss{"NumElementGloss"};
};

class MORPH_GLOSS_RECORD : public MORPH_GLOSS_FIELDS, public DOC_RECORD {
public:
    explicit MORPH_GLOSS_RECORD(DOC_SYSTEM_RECORD* system) : DOC_RECORD(system) {}

    // The document record with "NumElementGloss" and "Gloss": 0, or -1
    // after 7104 when either cannot be bound.
    int InitObject(DB_DATA_BASE* database, const char* name) override;

    // Write mode starts an empty blob; read mode reads "Gloss" whole
    // (7461 and 0 when it cannot be read). 1.
    int OpenGlossary(int write);
    // Appends the word (7463 and 0 when its positions cannot be packed) and
    // counts it in "NumElementGloss" when the chain is empty: true when the
    // chain is still empty afterwards.
    int AddElementGlossary(const MORPH_INFO& word);
    // The next entry into word: 0 at the end; 7460 and 0 for a damaged
    // entry; true when read and the chain is empty.
    int GetNextElementGlossary(MORPH_INFO* word);
    // "NumElementGloss"; -1 after 2959 when it cannot be read.
    int32_t GetNumElemenGloss();
    // With the cursor at the blob's end a written blob is stored as
    // "Gloss": true when the chain is empty. Otherwise 7462 and 0.
    int CloseGlossary();

protected:
    int AddOwnFields() override;

private:
    MORPH_GLOSS_BLOB m_blob;
};

class MORPH_DATA_BASE : public REF_BOOK_DATA_BASE {
public:
    using REF_BOOK_DATA_BASE::REF_BOOK_DATA_BASE;

    DOC_RECORD* NewDocRecord() override;
    MORPH_GLOSS_RECORD* GetGlossRecord() const { return static_cast<MORPH_GLOSS_RECORD*>(GetDocRecord()); }
};
