// DB_BASE_OBJECT: binding a name to a database through its vocabularies.
#include "recdb/dbrecordclassbase.h"

#include <cstring>

#include "classlib/services/errchain.h"

DB_BASE_OBJECT::DB_BASE_OBJECT(DB_DATA_BASE* database, DB_TYPE_OBJECT kind, const char* name) : m_kind(kind)
{
    // The name is stored first because InitObject gets null here, which SetName takes as "keep the
    // current name". The call runs this class's InitObject, not an override, since the derived
    // part does not exist yet.
    SetName(name);
    if (InitObject(database, nullptr) != 0 || IsError())
        Report(kDbcObjectBind);
}

DB_BASE_OBJECT::DB_BASE_OBJECT(DB_TYPE_OBJECT kind, const char* name) : m_kind(kind) { SetName(name); }

DB_BASE_OBJECT::~DB_BASE_OBJECT()
{
    if (m_database)
        m_database->Release();
}

void DB_BASE_OBJECT::SetName(const char* name)
{
    if (!name)
        return;
    // A longer name is cut to kDbvNameBytes - 1 bytes, leaving room for the final zero.
    const size_t length = strnlen(name, kDbvNameBytes - 1);
    std::memcpy(m_name, name, length);
    m_name[length] = 0;
}

int DB_BASE_OBJECT::InitObject(DB_DATA_BASE* database, const char* name)
{
    // Once bound, the object ignores both arguments, even a different database.
    if (m_bound)
        return 0;
    // The reference is taken before the name is checked, so a failed binding still reports through
    // this database. Trying again with the same database adds no second reference.
    if (database && database != m_database) {
        if (m_database)
            m_database->Release();
        m_database = database;
        m_database->AddRef();
    }
    SetName(name);
    if (m_name[0] == 0) {
        Report(kDbcBadObjectName);
        return -1;
    }
    DBV_VOC_LIST* voc = m_database ? m_database->GetObjectVoc(m_kind) : nullptr;
    if (!voc) {
        Report(kDbcNoVocabulary);
        return -1;
    }
    DB_HNDL* handle = DbvFindName(*voc, m_name);
    if (!handle) {
        Report(kDbcBadObjectName);
        return -1;
    }
    m_handle = handle;
    m_number = handle->m_number;
    m_bound = 1;
    return 0;
}

int DB_BASE_OBJECT::ChekEquelObject(const DB_BASE_OBJECT& other) const
{
    // Names are not compared. Two unbound objects of one kind without a database count as equal.
    return m_kind == other.m_kind && m_number == other.m_number && m_database == other.m_database ? 1 : 0;
}

uint16_t DB_BASE_OBJECT::Report(uint16_t code, const char* text) const
{
    if (m_database)
        return m_database->DbSetError(code, text);
    _db_error = 0;
    return SetError(code, kDbcModule, ERROR_LEVEL_ERROR, text);
}
