/*
 * Binds a store's SYSTEM record and its document records to their fields, and keeps the count of
 * document records in step with them. A caller stages an id, then CreateRecord makes the record,
 * raises the count through the shared SYSTEM record, fills in the id and writes. DeleteRecord
 * lowers the same count, and only after the deletion has succeeded.
 */
#include "engine/store/docrecords.h"

#include <cstring>

#include "classlib/services/errchain.h"
#include "engine/store/docerror.h"

int DOC_SYSTEM_RECORD::AddOwnFields()
{
    return AddFields({&m_flags, &m_projectId, &m_projectName, &m_numberArt, &m_numberFields, &m_version,
                      &m_verPrivate, &m_comment, &m_typeDb, &m_reserved});
}

int DOC_SYSTEM_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DB_RECORD::InitObject(database, name ? name : "SYSTEM") != 0 || AddOwnFields() != 0 ||
        SetDba(database->GetSystemDba()) != 0 || ReadRecord(1) != 0) {
        CDocSetErrorCode(kDocSystemInit);
        return -1;
    }
    return 0;
}

int DOC_SYSTEM_RECORD::Melt(uint32_t)
{
    DB_DATA_BASE* database = GetDb();
    if (!database || SetDba(database->GetSystemDba()) != 0)
        return -1;
    return ReadRecord(1);
}

uint32_t DOC_SYSTEM_RECORD::ReadU32(DB_ULONG_FIELD& field)
{
    const void* value = field.GetField();
    uint32_t out = 0xFFFFFFFFu;
    // Copying the bytes puts no alignment demand on the field's storage.
    if (value)
        std::memcpy(&out, value, sizeof out);
    return out;
}

uint16_t DOC_SYSTEM_RECORD::ReadU16(DB_USHORT_FIELD& field)
{
    const void* value = field.GetField();
    uint16_t out = 0xFFFF;
    if (value)
        std::memcpy(&out, value, sizeof out);
    return out;
}

int DOC_SYSTEM_RECORD::AddNumberFields(int delta)
{
    const void* value = m_numberFields.GetField();
    // An unreadable count is refused here, because ReadU32 would give all ones and adding 1 to
    // that would store 0.
    if (!value)
        return -1;
    uint32_t count = 0;
    std::memcpy(&count, value, sizeof count);
    // A delta of -1 becomes 0xFFFFFFFF, and unsigned wrap-around makes the sum right: 5 +
    // 0xFFFFFFFF gives 4.
    m_numberFields.SetValue(count + static_cast<uint32_t>(delta));
    return IsError() ? -1 : 0;
}

int DOC_RECORD::AddOwnFields()
{
    return AddFields({&m_articleId, &m_fieldId});
}

int DOC_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DB_RECORD::InitObject(database, name ? name : "Field") != 0 || AddOwnFields() != 0) {
        CDocSetErrorCode(kDocFieldInit);
        return -1;
    }
    return 0;
}

int DOC_RECORD::CreateRecord()
{
    if (DB_RECORD::CreateRecord() != 0)
        return -1;
    if (m_system && m_system->AddNumberFields(1) != 0)
        return -1;
    m_articleId.SetValue(m_staged.GetArtId());
    m_fieldId.SetValue(m_staged.GetFieldId());
    if (WriteRecord(0) != 0) {
        // This is the class's own DeleteRecord, which also takes back the 1 added above, so
        // counting must come before this point.
        DeleteRecord(1);
        CDocSetErrorCode(kDocRecordCreate);
        return -1;
    }
    return 0;
}

int DOC_RECORD::DeleteRecord(uint16_t mode)
{
    // The record database deletes nothing from a read-only base and says
    // nothing: the deletion must not pass for done, nor the count drop.
    DB_DATA_BASE* database = GetDb();
    if (!database || !database->IsWritable() || DB_RECORD::DeleteRecord(mode) != 0) {
        CDocSetErrorCode(kDocRecordDelete);
        return -1;
    }
    return m_system ? m_system->AddNumberFields(-1) : 0;
}

ClDocId DOC_RECORD::GetDocId()
{
    const void* art = m_articleId.GetField();
    // The second field is read only if the first was, and one failure gives the zero id, never
    // half an id.
    const void* field = art ? m_fieldId.GetField() : nullptr;
    if (!art || !field)
        return ClDocId();
    uint32_t a = 0, f = 0;
    std::memcpy(&a, art, sizeof a);
    std::memcpy(&f, field, sizeof f);
    return ClDocId(a, f);
}
