// DB_DATA_BASE's engine members: each checks access, makes its database
// current, calls the engine operation of the same name and puts a non-zero
// engine code on the error chain.
#include "recdb/dbdatabase.h"

#include "recdb/dbr.h"

// Wraps the record and dictionary calls of the engine so that a refused call reaches neither
// SetCurrent nor the engine. The Dbr members ask LetRead or LetWrite first and return 0 or nothing
// when refused. The engine works on whichever database is current, so SetCurrent has to come
// directly before the call. The result is held in a local while _db_error goes to DbSetError, and
// it is returned even when a code was reported. The Dbw members test m_context instead of asking
// for access.
uint16_t DB_DATA_BASE::DbrReadRecord(uint16_t type, uint32_t address, uint16_t flags, uint16_t size, void* buffer)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t bytes = ::DbrReadRecord(type, address, flags, size, buffer);
    DbSetError(_db_error, nullptr);
    return bytes;
}

uint16_t DB_DATA_BASE::DbrReadFields(DBR_LRB* request, uint16_t flags, uint16_t size, void* buffer)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t bytes = ::DbrReadFields(request, flags, size, buffer);
    DbSetError(_db_error, nullptr);
    return bytes;
}

void DB_DATA_BASE::DbrWriteRecord(uint16_t type, uint32_t address, uint16_t flags, void* buffer)
{
    if (!LetWrite())
        return;
    SetCurrent();
    ::DbrWriteRecord(type, address, flags, static_cast<const uint8_t*>(buffer));
    DbSetError(_db_error, nullptr);
}

void DB_DATA_BASE::DbrWriteFields(DBR_LRB* request, uint16_t flags, void* buffer)
{
    if (!LetWrite())
        return;
    SetCurrent();
    ::DbrWriteFields(request, flags, static_cast<const uint8_t*>(buffer));
    DbSetError(_db_error, nullptr);
}

uint32_t DB_DATA_BASE::DbrCreateRecord(uint16_t type)
{
    if (!LetWrite())
        return 0;
    SetCurrent();
    const dba address = ::DbrCreateRecord(type);
    DbSetError(_db_error, nullptr);
    return address;
}

void DB_DATA_BASE::DbrDeleteRecord(uint16_t type, uint32_t address, uint16_t mode)
{
    if (!LetWrite())
        return;
    SetCurrent();
    ::DbrDeleteRecord(type, address, mode);
    DbSetError(_db_error, nullptr);
}

uint16_t DB_DATA_BASE::DbrCheckRelations(uint16_t type, uint32_t address)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t count = ::DbrCheckRelations(type, address);
    DbSetError(_db_error, nullptr);
    return count;
}

uint16_t DB_DATA_BASE::DbrCheckUnicRelvm(uint16_t type, uint32_t address, uint16_t field, uint16_t flag)
{
    if (!LetRead())
        return 0;
    SetCurrent();
    const uint16_t answer = ::DbrCheckUnicRelvm(type, address, field, flag);
    DbSetError(_db_error, nullptr);
    return answer;
}

// Skips the LetRead gate: an open context is the condition here, and the && keeps the engine from
// being called without one. Success returns 0 without touching the error chain.
int DB_DATA_BASE::DbwRecord(uint16_t type, DBW_RECORD* record)
{
    SetCurrent();
    if (m_context && ::DbwRecord(type, record))
        return 0;
    // Without a context no engine call ran, so _db_error would say nothing about this request and
    // kDbcNotOpen is reported instead.
    DbSetError(m_context ? _db_error : static_cast<uint16_t>(kDbcNotOpen), nullptr);
    return -1;
}

int DB_DATA_BASE::DbwField(uint32_t index, DBW_FIELD* field)
{
    SetCurrent();
    if (m_context && ::DbwField(index, field))
        return 0;
    DbSetError(m_context ? _db_error : static_cast<uint16_t>(kDbcNotOpen), nullptr);
    return -1;
}

// Returns 1 both for a non-zero unique flag and for a reported failure, so a caller that must tell
// them apart has to look at the error chain.
int DB_DATA_BASE::DbwKeyUniq(uint16_t key)
{
    SetCurrent();
    if (!m_context) {
        DbSetError(kDbcNotOpen, nullptr);
        return 1;
    }
    uint16_t unique = 0;
    if (!::DbwKeyUniq(key, &unique)) {
        // Copied first because the return value below still needs the code after DbSetError has
        // run.
        const uint16_t code = _db_error;
        DbSetError(code, nullptr);
        return code != 0 ? 1 : 0;
    }
    return unique != 0 ? 1 : 0;
}
