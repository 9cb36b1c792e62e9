// DB_FIELD: one named field of a DB_RECORD. Bound to the record type's
// field vocabulary, it owns a slot in the record's field area and moves its
// value between that slot, the caller and the record's transfer buffer.
//
// Slot in the field area:
//   variable field:  2-byte length, then the maximum length of bytes
//   fixed field:     the maximum length of bytes
//   string (type 10) one more byte for the closing NUL
// The transfer buffer holds each field in the engine's caller form (see
// recdb/fieldcursor.h, transfer flags 0): the same bytes, with a variable
// field's value cut to its length.
//
// A field does not own its record, and the record does not own its fields.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "recdb/dictionaryvoc.h"

class DB_RECORD;
class DB_DATA_BASE;

enum DB_FIELD_ERROR : uint16_t {
    kDbfBadName = 2951,     // "DB_BAD_FIELD_NAME - " + name
    kDbfUnbound = 2952,     // module 0, level 2
    kDbfReadFailed = 2953,
    kDbfFixedError = 2954,  // "DB_FIELD_FIXED_ERROR - " + name
    kDbfFormatError = 2955, // "DB_FIELD_FORMAT_ERROR - " + name
    kDbfArrayError = 2956,
    kDbfCopyFailed = 2961,
};

class DB_FIELD {
public:
    DB_FIELD() = default;
    explicit DB_FIELD(const char* name) { InitMembers(name); }
    virtual ~DB_FIELD() = default;

    // Puts a value into the slot and marks the field and its record
    // modified; the address of the value in the slot, null when unbound.
    // A fixed field copies length bytes (0 or more than the maximum: the
    // maximum) and zeroes the rest; a string takes its text's length.
    virtual void* AssignField(const void* value, unsigned int length);
    // The value in the slot, reading the record first unless it holds a read copy.
    virtual void* GetField();
    // Copies the value out; size is the destination's capacity (0: the
    // whole value, and for a string one byte more for its NUL). The count
    // of value bytes copied.
    virtual unsigned int CopyField(void* destination, unsigned int size);
    // 0 when bound, -1 when the name is not a field of the record type.
    virtual int InitField(DB_RECORD* record);
    virtual unsigned int CopyField2Buffer(unsigned int position);
    // Takes the value at position of the transfer buffer; a stored length
    // that does not fit the slot or the buffer is cut and reported (2676).
    virtual unsigned int CopyBuffer2Field(unsigned int position);
    virtual void CleareField();

    void SetFieldName(const char* name) { InitMembers(name); }
    unsigned int GetLength();
    void SetModifyed();
    int IsModifyed() const { return m_modified; }
    void ResetModifyed() { m_modified = 0; }
    int IsInit() const { return m_bound; }
    void ReSetInit() { m_bound = 0; }
    uint16_t GetFieldType() const { return m_number; }
    uint16_t GetFieldFlags() const { return m_transferFlags; }
    unsigned int GetMaxLength() const { return m_maxLength; }
    const char* GetName() const { return m_name; }
    uint8_t GetDataType() const { return m_dataType; }
    bool IsVariable() const { return m_variable != 0; }

protected:
    virtual void InitMembers(const char* name);
    DB_RECORD* GetRecord() const { return m_record; }
    DB_DATA_BASE* GetDb() const;
    // The slot, or with a non-zero argument the value after a variable field's length word.
    uint8_t* pGetFieldArea(int value) const;
    // The typed classes' check after binding: the length kind (needFixed,
    // needVariable) and the accepted data types. 0, or 1 after reporting.
    int CheckKind(bool needFixed, bool needVariable, std::initializer_list<uint8_t> types);
    // Reports through the record's database.
    void Report(uint16_t code, const char* prefix) const;

private:
    uint32_t SlotSize() const;
    // Places the slot at the record's field-area length; false when the area would pass 64 KB.
    bool SetOffset();
    bool IsString() const { return m_dataType == 10; }

    uint16_t m_variable = 0;
    uint16_t m_transferFlags = 0;
    uint8_t m_dataType = 0;
    char m_name[kDbvNameBytes] = {};
    DB_RECORD* m_record = nullptr;
    DB_FIELD_HNDL* m_handle = nullptr;
    uint32_t m_length = 0;
    uint32_t m_maxLength = 0;
    uint16_t m_number = 0;
    uint32_t m_offset = 0;
    int32_t m_bound = 0;
    int32_t m_modified = 0;
};
