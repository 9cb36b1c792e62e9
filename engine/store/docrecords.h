// The two record classes every store's record database has:
//
// DOC_SYSTEM_RECORD, the store's one "SYSTEM" record, always standing on
// the database's system record address, with the base's parameters
// (flags, project id and name, the counts of documents and of document
// records, the versions, the comment, the store type, reserved bytes).
//
// DOC_RECORD, the document record "Field": one per document part, keyed by
// "ArticleID" (document number) and "FieldID" (field number in the high 16
// bits, sub-position in the low 16). Creating and deleting one keeps the
// SYSTEM record's "NumberFields" up to date.
//
// Stores derive from both to add fields of their own: override
// AddOwnFields, call the base version first, then add theirs; fields must
// be added before the record is positioned.
//
// The fields live in a base class placed before DB_RECORD, so that they
// outlive DB_RECORD's destructor, which writes a changed record back
// through them. Neither class owns its database; both are owned by the
// DOC_BASE that made them.
#pragma once

#include <cstdint>

#include "common/model/docid.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbrecordclass.h"

struct DOC_SYSTEM_FIELDS {
    DB_FLAGS16_FIELD m_flags{"Flags"};
    DB_USHORT_FIELD m_projectId{"ProjectID"};
    DB_STRING_FIELD m_projectName{"ProjectName"};
    DB_ULONG_FIELD m_numberArt{"NumberArt"};
    DB_ULONG_FIELD m_numberFields{"NumberFields"};
    DB_ULONG_FIELD m_version{"Version"};
    DB_ULONG_FIELD m_verPrivate{"VerPrivate"};
    DB_BYTE_FIELD m_comment{"Comment"};
    DB_USHORT_FIELD m_typeDb{"TypeDB"};
    DB_BYTE_FIELD m_reserved{"Reserved"};
};

class DOC_SYSTEM_RECORD : public DOC_SYSTEM_FIELDS, public DB_RECORD {
public:
    DOC_SYSTEM_RECORD() : DB_RECORD("SYSTEM") {}

    // Binds to "SYSTEM", adds the fields, stands on the system record
    // address and reads it: 0, or -1 after recording 4051.
    int InitObject(DB_DATA_BASE* database, const char* name) override;
    // Reads itself again at the system record address (the address given
    // is not used): 0, or -1.
    int Melt(uint32_t address) override;

    // A 32-bit field's value, or all ones when it cannot be read (the cause
    // is then on the error chain).
    static uint32_t ReadU32(DB_ULONG_FIELD& field);
    static uint16_t ReadU16(DB_USHORT_FIELD& field);
    // Adds delta to "NumberFields": 0, or -1.
    int AddNumberFields(int delta);

protected:
    // Adds the SYSTEM fields: 0, or -1.
    virtual int AddOwnFields();
};

struct DOC_RECORD_FIELDS {
    DB_ULONG_FIELD m_articleId{"ArticleID"};
    DB_ULONG_FIELD m_fieldId{"FieldID"};
};

class DOC_RECORD : public DOC_RECORD_FIELDS, public DB_RECORD {
public:
    // system: the SYSTEM record whose "NumberFields" follows creations and
    // deletions (not owned; may be null for a record that never creates).
    explicit DOC_RECORD(DOC_SYSTEM_RECORD* system) : DB_RECORD("Field"), m_system(system) {}

    // Binds to "Field" and adds the fields: 0, or -1 after recording 4002.
    int InitObject(DB_DATA_BASE* database, const char* name) override;
    // The id the next CreateRecord gives the new record.
    void Stage(const ClDocId& id) { m_staged = id; }
    // Creates the record, counts it in "NumberFields", gives it the staged
    // id and writes it; a record that cannot be written is deleted again
    // and 4004 recorded. 0, or -1.
    int CreateRecord() override;
    // Deletes the record and uncounts it: 0, or -1 after recording 4005
    // (also on a database open for reading, where nothing can be deleted).
    int DeleteRecord(uint16_t mode) override;

    // The current record's id; the zero id when it cannot be read.
    ClDocId GetDocId();

protected:
    // Adds "ArticleID" and "FieldID": 0, or -1.
    virtual int AddOwnFields();

private:
    DOC_SYSTEM_RECORD* m_system;
    ClDocId m_staged;
};
