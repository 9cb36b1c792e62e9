// The record database of the references store: REFERENCE_DATA_BASE, the
// reference book's folder database whose document record is a
// REFERENCE_RECORD, the document record "Field" with the reference type
// bits "TypeRef" (required: a dictionary without it fails the open with
// 7103) and the link's position in the text "RefPosition" (optional: a
// dictionary without it opens, and the record has no position).
//
// Lifetime as every folder database: made by the store's open, ended with
// Destroy; the database owns its record. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbrefbook.h"
#include "engine/store/docrecords.h"
#include "recdb/dbfieldtyped.h"

struct REFERENCE_FIELDS {
    DB_ULONG_FIELD m_typeRef{"TypeRef"};
    DB_STRING_FIELD m_refPosition{"RefPosition"};
};

class REFERENCE_RECORD : public REFERENCE_FIELDS, public DOC_RECORD {
public:
    explicit REFERENCE_RECORD(DOC_SYSTEM_RECORD* system) : DOC_RECORD(system) {}

    // Whether the dictionary gives the record a "RefPosition".
    bool HasPosition() const { return m_hasPosition; }

protected:
    // The document record's fields, "TypeRef" (7103 when it cannot be
    // added) and "RefPosition" when the record type has one: 0, or -1.
    int AddOwnFields() override;

private:
    bool m_hasPosition = false;
};

class REFERENCE_DATA_BASE : public REF_BOOK_DATA_BASE {
public:
    using REF_BOOK_DATA_BASE::REF_BOOK_DATA_BASE;

    DOC_RECORD* NewDocRecord() override;
    REFERENCE_RECORD* GetReferenceRecord() const { return static_cast<REFERENCE_RECORD*>(GetDocRecord()); }
};
