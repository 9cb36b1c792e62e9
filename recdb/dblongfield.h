// DB_LONG_FIELD: a value of any length attached to a record, kept as a
// chain of chunk records. For a long field NAME of an owner record type
// the dictionary defines:
//   NAME_Rec  the chunk record type
//   NAME_Fld  its byte field holding one chunk (at most its maximum length)
//   NAME_Ord  its 32-bit order number, the key of the index NAME_Set
//   NAME_Set  the index over the chunks of one owner record
//   NAME_Len  the owner's 32-bit field holding the value's total length
// Chunks are numbered 1, 2, 3, ... so that index order is value order; a
// value stored with every chunk numbered 1 reads back in the order of the
// chunks' addresses, which is the index's order for equal keys.
//
// The owner record is the caller's and must outlive this object, and this
// object must outlive the owner record's destructor (it writes back
// through NAME_Len): declare the long field before the owner record. Bind
// (InitLongField) before positioning the owner: adding NAME_Len to it
// clears its address. Never copied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recdb/dbfieldtyped.h"
#include "recdb/dbindexclass.h"

enum DB_LONG_FIELD_ERROR : uint16_t {
    kDblfLength = 2959,
    kDblfInit = 2970,
    kDblfAssign = 2971,
};

class DB_LONG_FIELD {
public:
    explicit DB_LONG_FIELD(const char* name);
    DB_LONG_FIELD(const DB_LONG_FIELD&) = delete;
    DB_LONG_FIELD& operator=(const DB_LONG_FIELD&) = delete;

    // 1, or 0 after reporting 2970 "DB_INIT_LONG_FIELD_ERROR - " + NAME.
    int InitLongField(DB_DATA_BASE* database, DB_RECORD* owner);
    // The owner's NAME_Len; -1 after reporting 2959.
    int GetLength();
    // Stores a value for an owner that has none: 1, or 0 after reporting
    // 2971 "DB_ASSIGN_LONG_FIELD_ERROR", with every chunk made by the
    // failed call deleted again. The owner is modified, not written.
    int AssignField(const void* value, int length);
    // The whole value into buffer, which holds GetLength() bytes; with a
    // null buffer a new one of that size (zero-filled, the caller's to
    // delete[]). Null on failure (2959 when the chunks hold more than the
    // length says), an allocated buffer freed.
    unsigned char* GetField(unsigned char* buffer);

protected:
    DB_DATA_BASE* GetDb() const { return m_database; }

private:
    bool Bind();
    bool StoreChunks(const uint8_t* value, uint32_t length, std::vector<uint32_t>* created);
    // Deletes the chunks made by a failed AssignField.
    void DeleteChunks(const std::vector<uint32_t>& created);
    bool CollectChunks(std::vector<uint32_t>* chunks);
    std::string Part(const char* suffix) const { return std::string(m_name) + suffix; }

    char m_name[kDbvNameBytes] = {};
    DB_DATA_BASE* m_database = nullptr;
    DB_RECORD* m_owner = nullptr;
    DB_BYTE_FIELD m_chunkField;
    DB_ULONG_FIELD m_orderField;
    DB_RECORD m_chunkRecord;
    DB_ULONG_FIELD m_lengthField;
    DB_ULONG_FIELD m_orderKeyField;
    DB_INDEX m_index;
    std::vector<uint8_t> m_chunkBuffer;
};
