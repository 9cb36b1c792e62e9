// DB_BASE_OBJECT: a named object of a record database (a record type, an
// index or a link) bound to its DB_DATA_BASE through the name vocabularies.
// A bound object holds a reference on its database and releases it when
// destroyed, so it is never copied (a copy would release it twice).
#pragma once

#include <cstdint>

#include "recdb/dbdatabase.h"

class DB_BASE_OBJECT {
public:
    // Binds at once; reports 2803 when binding fails or the chain holds an error.
    DB_BASE_OBJECT(DB_DATA_BASE* database, DB_TYPE_OBJECT kind, const char* name);
    // Unbound, without a database.
    DB_BASE_OBJECT(DB_TYPE_OBJECT kind, const char* name);
    DB_BASE_OBJECT(const DB_BASE_OBJECT&) = delete;
    DB_BASE_OBJECT& operator=(const DB_BASE_OBJECT&) = delete;

    virtual ~DB_BASE_OBJECT();
    // Binds to the database once: 0, or -1 after reporting 2801 or 2802.
    // The reference on the database is held from the first call on.
    virtual int InitObject(DB_DATA_BASE* database, const char* name);

    uint16_t GetType() const { return m_number; }
    DB_DATA_BASE* GetDb() const { return m_database; }
    const char* pGetObgectName() const { return m_name; }
    bool IsBound() const { return m_bound != 0; }
    int ChekEquelObject(const DB_BASE_OBJECT& other) const;
    bool operator==(const DB_BASE_OBJECT& other) const { return ChekEquelObject(other) != 0; }

    // Reports through the database's DbSetError, or straight onto the
    // chain (module 2000, level 3) when there is no database.
    uint16_t Report(uint16_t code, const char* text = nullptr) const;

protected:
    DB_HNDL* GetObjectHndl() const { return m_handle; }
    DB_TYPE_OBJECT GetTypeObject() const { return m_kind; }

private:
    void SetName(const char* name);

    DB_HNDL* m_handle = nullptr;
    uint16_t m_number = 0;
    DB_DATA_BASE* m_database = nullptr;
    char m_name[kDbvNameBytes] = {};
    DB_TYPE_OBJECT m_kind;
    int32_t m_bound = 0;
};
