// DOC_BASE: the base parameters and the reserved bytes of the SYSTEM record.
#include <cstring>

#include "classlib/services/errchain.h"
#include "engine/store/docbase.h"
#include "engine/store/docerror.h"

// Moves the base parameters and reserved bytes between the caller and the fields of the SYSTEM
// record. The two parameter methods go through all fields first and look at the error chain once
// at the end, so an error pending before the call also makes them answer false, and by then the
// structure or the fields may already have changed. The small readers answer a fixed value when
// there is no SYSTEM record.
bool DOC_BASE::GetBaseParam(SBaseParam* param)
{
    if (!m_system || !param) {
        CDocSetErrorCode(kDocGetParam);
        return false;
    }
    DOC_SYSTEM_RECORD& s = *m_system;
    param->m_projectId = DOC_SYSTEM_RECORD::ReadU16(s.m_projectId);
    // The stored name may be longer than the member: at most 99
    // characters are copied, always terminated.
    const char* name = static_cast<const char*>(s.m_projectName.GetField());
    const size_t length = name ? strnlen(name, sizeof param->m_projectName - 1) : 0;
    // A null field address gives length 0: the copy is skipped and the name becomes an empty
    // string.
    if (name)
        std::memcpy(param->m_projectName, name, length);
    param->m_projectName[length] = 0;
    param->m_numberArt = DOC_SYSTEM_RECORD::ReadU32(s.m_numberArt);
    param->m_numberFields = DOC_SYSTEM_RECORD::ReadU32(s.m_numberFields);
    param->m_version = DOC_SYSTEM_RECORD::ReadU32(s.m_version);
    param->m_verPrivate = DOC_SYSTEM_RECORD::ReadU32(s.m_verPrivate);
    param->m_typeDb = DOC_SYSTEM_RECORD::ReadU16(s.m_typeDb);
    if (IsError()) {
        CDocSetErrorCode(kDocGetParam);
        return false;
    }
    return true;
}

bool DOC_BASE::SetBaseParam(const SBaseParam* param)
{
    if (!m_system || !param) {
        CDocSetErrorCode(kDocSetParam);
        return false;
    }
    DOC_SYSTEM_RECORD& s = *m_system;
    s.m_projectId.SetValue(param->m_projectId);
    // The length is bounded by the whole member, so a name without a terminator is not read past
    // its end.
    s.m_projectName.AssignField(param->m_projectName,
                                static_cast<unsigned>(strnlen(param->m_projectName, sizeof param->m_projectName)));
    s.m_version.SetValue(param->m_version);
    s.m_verPrivate.SetValue(param->m_verPrivate);
    s.m_typeDb.SetValue(param->m_typeDb);
    if (IsError()) {
        CDocSetErrorCode(kDocSetParam);
        return false;
    }
    return true;
}

uint32_t DOC_BASE::GetNumberArt()
{
    // All ones rather than 0, because 0 is a possible count for an empty base.
    return m_system ? DOC_SYSTEM_RECORD::ReadU32(m_system->m_numberArt) : 0xFFFFFFFFu;
}

uint32_t DOC_BASE::GetNumberFields()
{
    return m_system ? DOC_SYSTEM_RECORD::ReadU32(m_system->m_numberFields) : 0xFFFFFFFFu;
}

uint16_t DOC_BASE::GetTypeDB()
{
    return m_system ? DOC_SYSTEM_RECORD::ReadU16(m_system->m_typeDb) : 0xFFFF;
}

unsigned int DOC_BASE::GetReserved(void* buffer, unsigned int size)
{
    // Without a SYSTEM record nothing is copied and buffer stays as it was.
    return m_system ? m_system->m_reserved.CopyField(buffer, size) : 0;
}

void* DOC_BASE::SetReserved(const void* bytes, unsigned int length)
{
    return m_system ? m_system->m_reserved.AssignField(bytes, length) : nullptr;
}
