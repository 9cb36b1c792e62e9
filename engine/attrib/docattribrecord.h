// The records of the attributes store's record database:
//
// DOC_ATTRIB_RECORD, the document record "Field" extended with the part's
// source path "DocSourcePath" (stored in lower case with "/") and, per
// attribute with values, one attribute record "RecAttrField" ("TypeId",
// "AttrField" with the values, attrfield.h) under the record's index
// "Doc2Attr" (key "TypeId"). The path "PATH" (attribute 4) is the source
// path itself unless the record has an attribute record for it.
//
// SYS_FIELD_PATH, the path index "SysFieldPath": every document record by
// its source path, owned by the SYSTEM record.
//
// Ownership: DOC_ATTRIB_BASE (docattribbase.h) makes and deletes both;
// the document record owns its attribute record and index. The path index
// the record keeps up to date is not owned. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/store/docrecords.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbindexclass.h"

class ClAttribBase;

// A source path in its stored form: lower case (StrLower), "/" for "\".
std::string AttrStoredPath(const char* path);

struct REC_ATTR_FIELDS {
    DB_USHORT_FIELD m_typeId{"TypeId"};
    DB_BYTE_FIELD m_attrField{"AttrField"};
};

class REC_ATTR_FIELD : public REC_ATTR_FIELDS, public DB_RECORD {
public:
    REC_ATTR_FIELD() : DB_RECORD("RecAttrField") {}
    // Binds and adds the fields: 0, or -1 after 8560.
    int InitObject(DB_DATA_BASE* database, const char* name) override;
};

struct DOC2ATTR_KEY {
    DB_USHORT_FIELD m_keyTypeId{"TypeId"};
};

class DOC2ATTR_INDEX : public DOC2ATTR_KEY, public DB_INDEX {
public:
    DOC2ATTR_INDEX() : DB_INDEX("Doc2Attr", "Field", "RecAttrField") {}
    int Bind(DB_DATA_BASE* database);
};

struct SYS_FIELD_PATH_KEY {
    DB_STRING_FIELD m_keyPath{"DocSourcePath"};
};

class SYS_FIELD_PATH : public SYS_FIELD_PATH_KEY, public DB_INDEX {
public:
    SYS_FIELD_PATH() : DB_INDEX("SysFieldPath", "SYSTEM", "Field") {}
    // Binds the index and opens it at the system record: 0, or -1.
    int Init(DB_DATA_BASE* database);
    // The record whose stored path is path (in its stored form): 0 found
    // and current, 1 none, -1 a failure.
    int FindPath(const char* path);
};

struct DOC_ATTRIB_FIELDS {
    DB_STRING_FIELD m_sourcePath{"DocSourcePath"};
};

class DOC_ATTRIB_RECORD : public DOC_ATTRIB_FIELDS, public DOC_RECORD {
public:
    explicit DOC_ATTRIB_RECORD(DOC_SYSTEM_RECORD* system) : DOC_RECORD(system) {}
    ~DOC_ATTRIB_RECORD() override;

    // The document record, its attribute record and "Doc2Attr": 0, or -1
    // after 8200 (the attribute record's own failure 8560 before it).
    int InitObject(DB_DATA_BASE* database, const char* name) override;
    // Deletes the record, then its attribute records: 0, or -1 after 8206.
    int DeleteRecord(uint16_t mode) override;

    // Value i, inside the record's buffer; null when none.
    virtual const void* GetRecValue(ClAttribBase* attrib, int i);
    // The count; -1 when unreadable; without an attribute record 1 for
    // attribute 4, else 0.
    virtual int GetRecValueNum(ClAttribBase* attrib);
    // Sets value i: 1, or 0 (8563 when the values would outgrow the field,
    // which then keeps the old ones).
    virtual int SetRecValue(const void* value, ClAttribBase* attrib, int i);
    // i < 0, or i = 0 of a single value: removes every value; another i
    // clears that value to an empty text or zero. Attribute 4 empties the
    // path. True, also when there is nothing to clear.
    virtual int ClearRecValue(ClAttribBase* attrib, int i);

    // The path in its stored form: lower case, "/" between names. False
    // after 8410 when it is longer than the field.
    bool AssignSourcePath(const char* path);
    // The stored path; null when unreadable.
    const char* GetSourcePath();
    void SetPathIndex(SYS_FIELD_PATH* index) { m_pathIndex = index; }
    // Forgets the attribute record found last (after an undo).
    void ForgetAttr() { m_lastType = -1; }

protected:
    int AddOwnFields() override;

private:
    // The attribute record of type id t made current: 1 found, 0 none, -1
    // after 8550.
    int FindAttr(int t);
    // Writes the record with its new path and indexes it by path: 1, or 0
    // after 8301.
    int WritePath(const char* path);

    REC_ATTR_FIELD* m_attr = nullptr;
    DOC2ATTR_INDEX* m_doc2Attr = nullptr;
    SYS_FIELD_PATH* m_pathIndex = nullptr;
    int m_lastType = -1;
};
