// DB_INDEX: one named index of a record database as the document base
// engine uses it. It names the index, the owner record type whose records
// hold the index trees and the key record type (the indexed records),
// keeps an index control block and a 256-byte key image, builds keys from
// the fields of its key record, searches and steps, and positions an
// attached target record on every record found.
//
// Results: 0 success, -1 failure (reported through the database, 2905-2919,
// or the engine's code on the chain); searching and stepping answer 1 for
// "nothing there". The engine's outcome of the last operation (403, 407,
// 456, 457, 458, 10, ...) is kept for GetResult.
//
// The key record is owned unless ResetAutoDeleteKeyRecord was called; the
// target record never is. The object holds references on its database and
// is never copied.
#pragma once

#include <cstdint>

#include "recdb/dbi.h"
#include "recdb/dbrecordclass.h"

enum DB_INDEX_ERROR : uint16_t {
    kDbxInit = 2905,
    kDbxIndexName = 2906,
    kDbxOwnerType = 2907,
    kDbxKeyType = 2908,
    kDbxMemberType = 2909,
    kDbxNotInit = 2910,
    kDbxOpen = 2911,
    kDbxOwnerRecord = 2912,
    kDbxCreateKey = 2913,
    kDbxRealKey = 2914,
    kDbxCurrentKey = 2915,
    kDbxNoOwnerDba = 2916,
    kDbxByDba = 2917,
    kDbxNotSameIndex = 2918,
    kDbxCompare = 2919,
};

// GetRec's second argument: 0 steps key value by key value, else record by record.
enum DB_STEP_MODE : int { DB_STEP_KEY = 0, DB_STEP_RECORD = 1 };

class DB_INDEX : public DB_BASE_OBJECT {
public:
    static constexpr int kCompareFailed = 4660;

    // Bound at once (2905 on failure), with a key record of its own or the caller's.
    DB_INDEX(DB_DATA_BASE* database, const char* index, const char* ownerType, const char* keyType);
    DB_INDEX(DB_DATA_BASE* database, const char* index, const char* ownerType, DB_RECORD* keyRecord);
    // Unbound; InitObject binds later.
    DB_INDEX(const char* index = nullptr, const char* ownerType = nullptr, const char* keyType = nullptr);
    DB_INDEX(DB_RECORD* keyRecord, const char* index, const char* ownerType);
    ~DB_INDEX() override;

    using DB_BASE_OBJECT::InitObject;
    // Binds the index, the owner type and the key record (2906-2908).
    virtual int InitObject(DB_DATA_BASE* database, const char* index, const char* ownerType, const char* keyType);
    virtual int OpenIndex(DB_RECORD* owner);
    // Does nothing when already open on that owner.
    virtual int OpenIndex(uint32_t ownerDba);
    virtual int Freez();
    virtual int CloseIndex();
    // mode 0 steps key by key, else record by record: 0 on a record (the
    // target positioned), 1 at the end or on an empty index, -1 on an error.
    virtual int GetRec(int16_t step, int mode);
    // 0 positioned on exactly that record, 1 when it is not in the index.
    virtual int GetRecByDba(uint32_t address);
    // flags: kDbiIndexOnly and kDbiCallerKey for this call only.
    virtual int InsertRecord(uint32_t address, uint16_t flags);
    // Warning 10 (the record has no link left) is taken off the chain; the result then 10.
    virtual int DeleteRecord(uint32_t address);

    int OpenIndex();
    int Melt();
    int FindKey(int16_t mode, int16_t choice);
    // Choice 4 (the last duplicate) for modes 5 and 6, else 3 (the first).
    int FindKey(int16_t mode);
    // The key image from the key record's fields; its length (0 after 2913).
    int CreateKey();
    int AddKeyField(DB_FIELD* field);
    // Reads the stored record (0: the current one) into the key record and keys it.
    int ReadRealKey(uint32_t address);
    // The current key image back into the key record's fields.
    int GetCurrentKey();
    int InsertRecord(DB_RECORD* record, uint16_t flags);
    int DeleteRecord(DB_RECORD* record);
    // 1, 0 or -1 as the current keys sort; kCompareFailed after 2918 or 2919.
    int CompareIndex(DB_INDEX* other);
    int AttachTargetRecord(DB_RECORD* record);

    void SetDbaSource(uint32_t address) { m_block.m_owner = address; }
    int SetDbaSource(DB_RECORD* owner);
    uint32_t GetDbaSource() const { return m_block.m_owner; }
    void SetDbaTarget(uint32_t address) { m_block.m_current = address; }
    uint32_t GetCurrentDba() const { return m_block.m_current; }
    bool IsOpen() const { return (m_block.m_flags & kDbiOpen) != 0; }
    bool IsFreez() const { return (m_block.m_flags & kDbiFrozen) != 0; }
    bool IsDefPath() const { return (m_block.m_flags & kDbiNoPosition) == 0; }
    int GetResult() const { return m_result; }
    int GetIndexUniq() const { return m_unique; }
    int GetKeyLength() const { return m_keyLength; }
    const uint8_t* GetKey() const { return m_key; }
    void ResetAutoDeleteKeyRecord() { m_ownKeyRecord = false; }

protected:
    DB_RECORD* GetPtrKeyRecord() const { return m_keyRecord; }
    void SetPtrKeyRecord(DB_RECORD* record);

private:
    bool CheckMemberType(const DB_RECORD* record) const;
    bool CheckOwnerType(const DB_RECORD* record) const;
    int SetFindTarget();
    void Bind(DB_DATA_BASE* database, const char* ownerType, const char* keyType);
    void TakeKeyRecord(DB_RECORD* record);

    DB_RECORD* m_keyRecord = nullptr;
    bool m_ownKeyRecord = true;
    DB_BASE_OBJECT m_ownerType;
    int m_keyLength = 0;
    DB_RECORD* m_target = nullptr;
    uint8_t m_key[256] = {};
    DBI_ICB m_block;
    bool m_initialised = false;
    int m_result = 0;
    int m_unique = 0;
};
