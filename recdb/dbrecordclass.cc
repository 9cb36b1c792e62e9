// DB_RECORD: fields bound, the record read, written, created, deleted and moved.
#include "recdb/dbrecordclass.h"

#include <new>

#include "classlib/services/errchain.h"
#include "recdb/dbopenerrors.h"

DB_RECORD::DB_RECORD(DB_DATA_BASE* database, const char* typeName)
    : DB_BASE_OBJECT(database, DB_OBJECT_RECORD, typeName)
{
    if (!IsBound() || IsError())
        Report(kDbrcBind);
}

DB_RECORD::~DB_RECORD()
{
    // The write happens here because the base destructor then releases the database. In this mode
    // a refused write, for instance with no address set, returns 0 without a report.
    if (m_special & kDbrcWriteBackMode)
        WriteRecord(kDbrcWriteBackMode);
}

DBV_FIELD_VOC* DB_RECORD::GetFieldVoc() const
{
    DB_HNDL* handle = GetObjectHndl();
    return handle ? handle->m_fields.get() : nullptr;
}

DB_FIELD_HNDL* DB_RECORD::GetFieldHndl(const char* name) const
{
    DBV_FIELD_VOC* voc = GetFieldVoc();
    return voc && name ? DbvFindField(*voc, name) : nullptr;
}

bool DB_RECORD::StartFieldList()
{
    DBV_FIELD_VOC* voc = GetFieldVoc();
    // A request holds at most 64 fields.
    m_capacity = voc ? std::min<uint16_t>(voc->m_count, kDbrMaxEntries) : 0;
    // No fields to bind is not a failure: AddFields then returns 0 with nothing bound, and its
    // next call tries again.
    if (m_capacity == 0)
        return true;
    m_fields.assign(m_capacity, nullptr);
    m_readRequest.reset(new (std::nothrow) DBR_LRB);
    m_writeRequest.reset(new (std::nothrow) DBR_LRB);
    if (!m_readRequest || !m_writeRequest) {
        // Everything is undone, capacity included, so that a later AddFields starts afresh instead
        // of using half-made requests.
        m_fields.clear();
        m_readRequest.reset();
        m_writeRequest.reset();
        m_capacity = 0;
        Report(kDbrcNoMemory);
        return false;
    }
    return true;
}

bool DB_RECORD::AllocateAreas()
{
    try {
        m_transfer.resize(m_recordLength);
        m_area.resize(m_recordLength);
    } catch (const std::bad_alloc&) {
        m_transfer.clear();
        m_area.clear();
        Report(kDbrcNoMemory);
        return false;
    }
    return true;
}

int DB_RECORD::AddFields(std::initializer_list<DB_FIELD*> fields)
{
    if (m_capacity == 0) {
        if (!StartFieldList())
            return -1;
        if (m_capacity == 0)
            return 0;
    }
    int result = 0;
    for (DB_FIELD* field : fields) {
        if (!field)
            break;
        // With room for 3 fields and 2 bound, adding two more binds the first and answers -1 for
        // the second; the first stays bound.
        if (m_added >= m_capacity) {
            result = -1;
            break;
        }
        // The pointer is stored before InitField, but m_added rises only on success, so a refused
        // field is never read or written and the next one added takes its place.
        m_fields[m_added] = field;
        if (field->InitField(this) != 0) {
            Report(kDbrcFieldOrRead);
            result = -1;
            break;
        }
        DBR_LRB_ENTRY& entry = m_readRequest->m_entries[m_added];
        entry = DBR_LRB_ENTRY();
        entry.SetType(GetType());
        entry.SetField(field->GetFieldType());
        entry.SetFlags(field->GetFieldFlags());
        ++m_added;
        // The slots moved: the areas are made again at their new length.
        m_transfer.clear();
        m_area.clear();
    }
    // The fields bound so far get their areas also when a later one failed.
    if (SetDba(0) != 0)
        return -1;
    if (m_added == 0)
        return result;
    m_readRequest->SetCount(m_added);
    if (m_recordLength == 0)
        return result;
    return AllocateAreas() ? result : -1;
}
