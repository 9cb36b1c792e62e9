// Name vocabularies: the lists of names read from NAME.DBV, one for record
// types (each with the names of its fields), one for indexes and one for
// links. The class layer builds them right after a successful open and
// owns them; failures are handed to its error sink as the class codes
// 2701-2706, and a failed reader leaves the entries read so far in its list.
//
// Lists hold the file's entries in reverse order (each new entry goes in
// front), so of two equal names the later one in the file is found first.
// Deleting an entry deletes the rest of its chain behind it; a record-type
// entry owns its field list.
#pragma once

#include <cstdint>
#include <memory>

struct DB_CONTEXT;

constexpr int kDbvNameBytes = 33;

// Class codes of the name-file readers.
enum DBV_READ_ERROR : int {
    kDbvErrIo = 2701,            // a seek or read failed (or an entry was cut short)
    kDbvErrRecordType = 2702,    // a record type cannot be completed
    kDbvErrTypeVoc = 2703,       // the record-type vocabulary is incomplete
    kDbvErrFieldMissing = 2704,  // a field is not in the dictionary
    kDbvErrFieldVoc = 2705,      // the field list is incomplete
    kDbvErrChain = 2706,         // the index or link vocabulary is incomplete
};

// The entries' destructors free the rest of a chain one by one, so that a
// long list never recurses deeply.
struct DB_FIELD_HNDL {
    DB_FIELD_HNDL() = default;
    ~DB_FIELD_HNDL()
    {
        for (auto next = std::move(m_next); next;)
            next = std::move(next->m_next);
    }
    char m_name[kDbvNameBytes] = {};
    uint16_t m_number = 0;
    std::unique_ptr<DB_FIELD_HNDL> m_next;
    // Copied from the field's DBW_FIELD (0 when it is not in the dictionary).
    uint32_t m_maxLength = 0;
    uint16_t m_flags = 0;
    uint8_t m_type = 0;
};

struct DBV_FIELD_VOC {
    std::unique_ptr<DB_FIELD_HNDL> m_first;
    uint16_t m_count = 0;
};

struct DB_HNDL {
    DB_HNDL() = default;
    ~DB_HNDL()
    {
        for (auto next = std::move(m_next); next;)
            next = std::move(next->m_next);
    }
    char m_name[kDbvNameBytes] = {};
    uint16_t m_number = 0;
    std::unique_ptr<DB_HNDL> m_next;
    std::unique_ptr<DBV_FIELD_VOC> m_fields;  // record-type entries only
};

struct DBV_VOC_LIST {
    DB_CONTEXT* m_database = nullptr;
    std::unique_ptr<DB_HNDL> m_first;
    uint16_t m_count = 0;
};

// Where a reader reports its failures (the class layer's error chain).
class DbvErrorSink {
public:
    virtual ~DbvErrorSink() = default;
    virtual void Report(int code) = 0;
    // True while an error has been reported (the chain is not empty).
    virtual bool HasErrors() const = 0;
};

// Each reads through the name file of `_db_current`; true on success.
bool DbvReadRecordVoc(DBV_VOC_LIST* list, DbvErrorSink* errors);
// An empty chain (header offset 0) gives an empty list.
bool DbvReadIndexVoc(DBV_VOC_LIST* list, DbvErrorSink* errors);
bool DbvReadLinkVoc(DBV_VOC_LIST* list, DbvErrorSink* errors);

// The first entry whose name equals name byte for byte (with letter case), or null.
DB_HNDL* DbvFindName(const DBV_VOC_LIST& list, const char* name);
DB_FIELD_HNDL* DbvFindField(const DBV_FIELD_VOC& voc, const char* name);
