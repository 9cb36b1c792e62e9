// DB_RECORD: one record of a named record type with its list of DB_FIELDs,
// its field area (the fields' slots, in the order bound), its transfer
// buffer for the engine and its address; read and written through the
// database's record operations. The record owns its buffers and requests
// but not its fields, and is never copied. Its fields must outlive it
// (declare them before the record): the destructor writes back through them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "recdb/dbfield.h"
#include "recdb/dbrecordclassbase.h"
#include "recdb/recordrequest.h"

enum DB_RECORD_ERROR : uint16_t {
    kDbrcBind = 2661,
    kDbrcNoMemory = 2662,
    kDbrcFieldOrRead = 2663,  // a field cannot be bound; reading is forbidden
    kDbrcNoDbaRead = 2664,
    kDbrcReadFailed = 2665,
    kDbrcWriteForbidden = 2666,  // also: an explicit write on a read-only database
    kDbrcNoDbaWrite = 2667,
    kDbrcWriteFailed = 2668,
    kDbrcCreateForbidden = 2669,
    kDbrcCreateFailed = 2670,
    kDbrcCreatePosition = 2671,
    kDbrcDeleteForbidden = 2672,
    kDbrcNoDbaDelete = 2673,
    kDbrcDeleteFailed = 2674,
    kDbrcWriteBack = 2675,
    kDbrcFieldValue = 2676,  // a field cannot take its stored value
};

// Special flags.
enum DB_RECORD_SPECIAL : uint16_t {
    kDbrcNoRead = 1,
    kDbrcNoWrite = 2,
    kDbrcNoCreate = 4,
    kDbrcNoDelete = 8,
    kDbrcWriteBackMode = 0x10,  // write back on destruction and before moving to another dba
};

class DB_RECORD : public DB_BASE_OBJECT {
public:
    explicit DB_RECORD(const char* typeName = nullptr) : DB_BASE_OBJECT(DB_OBJECT_RECORD, typeName) {}
    // Bound; reports 2661 when binding fails or the chain holds an error.
    DB_RECORD(DB_DATA_BASE* database, const char* typeName);
    ~DB_RECORD() override;

    virtual int WriteRecord(uint16_t mode);
    virtual int CreateRecord();
    virtual int DeleteRecord(uint16_t mode);
    virtual int SetDba(uint32_t address);
    virtual int Melt(uint32_t address) { return SetDba(address); }
    virtual int Freez() { return WriteRecord(kDbrcWriteBackMode); }

    // Binds the fields, stopping at a null; 0, or -1 (2662, 2663, or no
    // room left in the record type's field list).
    int AddFields(std::initializer_list<DB_FIELD*> fields);
    int ReadRecord(int force);
    void CleareRecord();
    void ResetRecord();

    // The field-value buffer of an index key (recdb/dbi.h): every field's
    // slot in the transfer buffer, packed in the order bound. The length used.
    unsigned int CopyFieldsToBuffer();
    // The reverse: every field takes its value from the packed transfer
    // buffer and the record counts as read. 0, or -1 after reporting 2676.
    int CopyBufferToFields();

    DBV_FIELD_VOC* GetFieldVoc() const;
    DB_FIELD_HNDL* GetFieldHndl(const char* name) const;
    uint32_t GetDba() const { return m_dba; }
    void SetSpesialFlags(uint16_t flags) { m_special = flags; }
    uint16_t GetSpesialFlags(uint16_t mask) const { return m_special & mask; }
    void SetModFlag() { m_modified = 1; }
    void ReSetModFlag() { m_modified = 0; }
    void SetReadFlag() { m_read = 1; }
    void ReSetReadFlag() { m_read = 0; }
    int GetReadFlag() const { return m_read; }
    int GetModFlag() const { return m_modified; }

    uint16_t GetRecordLength() const { return m_recordLength; }
    void SetRecordLength(uint16_t length) { m_recordLength = length; }
    uint8_t* GetRecordArea() { return m_transfer.empty() ? nullptr : m_transfer.data(); }
    uint8_t* GetRealRecordArea() { return m_area.empty() ? nullptr : m_area.data(); }

private:
    bool StartFieldList();
    bool AllocateAreas();

    uint32_t m_dba = 0;
    uint16_t m_read = 0;
    uint16_t m_modified = 0;
    uint16_t m_added = 0;
    uint16_t m_capacity = 0;
    std::vector<DB_FIELD*> m_fields;
    uint16_t m_special = kDbrcWriteBackMode;
    std::unique_ptr<DBR_LRB> m_readRequest;
    std::unique_ptr<DBR_LRB> m_writeRequest;
    uint16_t m_recordLength = 0;
    std::vector<uint8_t> m_transfer;
    std::vector<uint8_t> m_area;
};
