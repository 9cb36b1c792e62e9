// DB_RECORD: reading, writing, creating, deleting and moving the record.
#include "recdb/dbrecordclass.h"

#include "classlib/services/errchain.h"
#include "recdb/dbopenerrors.h"

int DB_RECORD::ReadRecord(int force)
{
    // Fields already read are kept unless force is set.
    if (!force && m_read)
        return 0;
    if (m_special & kDbrcNoRead) {
        Report(kDbrcFieldOrRead);
        return -1;
    }
    if (!m_dba) {
        Report(kDbrcNoDbaRead);
        return -1;
    }
    // Pending changes go to WriteRecord first, because the read below replaces the field values.
    if (m_modified)
        WriteRecord(0);
    DB_DATA_BASE* database = GetDb();
    // Without fields or a transfer buffer there is nothing to fetch, so the record counts as read
    // without an engine call.
    if (m_added == 0 || !GetRecordArea()) {
        m_read = 1;
        return 0;
    }
    database->DbrReadFields(m_readRequest.get(), 0, m_recordLength, GetRecordArea());
    if (IsError()) {
        Report(kDbrcReadFailed);
        return -1;
    }
    // Each value is taken from the offset the engine left in its entry, not from a running
    // position.
    for (uint16_t i = 0; i < m_added; ++i)
        m_fields[i]->CopyBuffer2Field(m_readRequest->m_entries[i].BufferOffset());
    if (IsError()) {
        Report(kDbrcFieldValue);
        return -1;
    }
    m_read = 1;
    m_modified = 0;
    return 0;
}

int DB_RECORD::WriteRecord(uint16_t mode)
{
    DB_DATA_BASE* database = GetDb();
    // Writability matters only when something changed: on a read-only database an explicit write
    // of an unmodified record returns 0, a modified one reports 2666 and returns -1, and a
    // write-back returns 0 silently.
    uint16_t refusal = 0;
    if (m_special & kDbrcNoWrite)
        refusal = kDbrcWriteForbidden;
    else if (!m_dba)
        refusal = kDbrcNoDbaWrite;
    else if (m_modified && (!database || !database->IsWritable()))
        refusal = kDbrcWriteForbidden;  // an explicit write must not drop its data silently
    if (refusal) {
        if (mode & kDbrcWriteBackMode)
            return 0;
        Report(refusal);
        return -1;
    }
    if (!m_modified)
        return 0;
    // Only changed fields are sent, packed without gaps in entry order as DbrWriteFields expects.
    // If fields 0 and 2 of three changed, they become entries 0 and 1, and field 2's value starts
    // at the position field 0's copy returned.
    uint32_t position = 0;
    uint16_t count = 0;
    for (uint16_t i = 0; i < m_added; ++i) {
        DB_FIELD* field = m_fields[i];
        if (!field->IsModifyed())
            continue;
        // The read entry is the template: it holds the type, field number and flags set at binding
        // and the address set by SetDba.
        const DBR_LRB_ENTRY& read = m_readRequest->m_entries[i];
        DBR_LRB_ENTRY& entry = m_writeRequest->m_entries[count++];
        entry = DBR_LRB_ENTRY();
        entry.SetType(read.Type());
        entry.SetField(read.Field());
        entry.SetFlags(read.Flags());
        entry.SetDba(read.Dba());
        position = field->CopyField2Buffer(position);
    }
    m_writeRequest->SetCount(count);
    if (count != 0)
        database->DbrWriteFields(m_writeRequest.get(), 0, GetRecordArea());
    if (IsError()) {
        Report(kDbrcWriteFailed);
        return -1;
    }
    // The marks are cleared only after a successful write, so a failed one leaves the changes
    // pending.
    m_modified = 0;
    for (uint16_t i = 0; i < m_added; ++i)
        m_fields[i]->ResetModifyed();
    return 0;
}

int DB_RECORD::CreateRecord()
{
    if (m_special & kDbrcNoCreate) {
        Report(kDbrcCreateForbidden);
        return -1;
    }
    DB_DATA_BASE* database = GetDb();
    const uint32_t address = database ? database->DbrCreateRecord(GetType()) : 0;
    if (!database || IsError() || address == 0) {
        Report(kDbrcCreateFailed);
        return -1;
    }
    // Moving to the new record may first write back changes pending for the old one, and that
    // write can fail.
    if (SetDba(address) != 0) {
        Report(kDbrcCreatePosition);
        return -1;
    }
    return 0;
}

int DB_RECORD::DeleteRecord(uint16_t mode)
{
    if (m_special & kDbrcNoDelete) {
        Report(kDbrcDeleteForbidden);
        return -1;
    }
    if (!m_dba) {
        Report(kDbrcNoDbaDelete);
        return -1;
    }
    DB_DATA_BASE* database = GetDb();
    database->DbrDeleteRecord(GetType(), m_dba, mode);
    // The record lost its last relation: a warning, the delete succeeded.
    if (_GetError() == kDbWarnNoRelation)
        ERRORS::CleareLastErrors();
    else if (IsError()) {
        Report(kDbrcDeleteFailed);
        return -1;
    }
    // Cleared before the move, or SetDba would try to write the changes back to the deleted
    // record.
    m_modified = 0;
    return SetDba(0);
}

int DB_RECORD::SetDba(uint32_t address)
{
    // Moving to the same address keeps the read and modified flags; it does not force a new read.
    if (address == m_dba)
        return 0;
    // Must come before m_dba changes, since the write uses the old address.
    if ((m_special & kDbrcWriteBackMode) && m_dba && m_modified && Freez() != 0) {
        Report(kDbrcWriteBack);
        return -1;
    }
    m_read = 0;
    m_modified = 0;
    m_dba = address;
    if (m_readRequest)
        for (uint16_t i = 0; i < m_capacity; ++i)
            m_readRequest->m_entries[i].SetDba(address);
    return 0;
}

void DB_RECORD::CleareRecord()
{
    for (uint16_t i = 0; i < m_added; ++i)
        m_fields[i]->CleareField();
}

void DB_RECORD::ResetRecord()
{
    // The address is dropped directly, not through SetDba, so pending changes are discarded
    // instead of written back.
    for (uint16_t i = 0; i < m_added; ++i)
        m_fields[i]->ResetModifyed();
    m_modified = 0;
    m_dba = 0;
}

unsigned int DB_RECORD::CopyFieldsToBuffer()
{
    unsigned int position = 0;
    // Takes every field, changed or not, unlike WriteRecord; each copy returns where the next
    // begins.
    for (uint16_t i = 0; i < m_added; ++i)
        position = m_fields[i]->CopyField2Buffer(position);
    return position;
}

int DB_RECORD::CopyBufferToFields()
{
    // An error already on the chain is not blamed on these fields; only one that appears during
    // the copying gives -1.
    const bool clean = !IsError();
    unsigned int position = 0;
    for (uint16_t i = 0; i < m_added; ++i)
        position = m_fields[i]->CopyBuffer2Field(position);
    if (clean && IsError()) {
        Report(kDbrcFieldValue);
        return -1;
    }
    m_read = 1;
    m_modified = 0;
    return 0;
}
