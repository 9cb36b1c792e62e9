// CON_CNTR_BL: binding, the control block's words by kind, record types by name.
#include "recdb/dbconnection.h"

// Binding happens during construction, so a failure can only be seen on the error chain and
// through IsConnectionBound. The InitObject call runs this class's version even when a derived
// class overrides it.
CON_CNTR_BL::CON_CNTR_BL(DB_DATA_BASE* database, DB_TYPE_OBJECT kind, const char* name)
    : DB_BASE_OBJECT(database, kind, name)
{
    InitObject(database, nullptr);
}

int CON_CNTR_BL::InitObject(DB_DATA_BASE* database, const char* name)
{
    // Once bound, a second call succeeds without looking at its arguments, so it cannot rebind the
    // object to another database or name.
    if (m_connectionBound)
        return 0;
    if (DB_BASE_OBJECT::InitObject(database, name) != 0) {
        Report(kDbcnBind);
        return -1;
    }
    // GetType is read only after the base class has bound the name.
    TypeConnection() = GetType();
    m_connectionBound = 1;
    return 0;
}

bool CON_CNTR_BL::IsLinkKind() const
{
    const DB_TYPE_OBJECT kind = GetTypeObject();
    return kind == DB_OBJECT_LINK || kind == DB_OBJECT_LINK_BACK || kind == DB_OBJECT_SET;
}

// Returning a member lets callers assign through the result unchecked; zeroing it keeps one bad
// call's value from reaching the next.
uint16_t& CON_CNTR_BL::Scratch16(uint16_t code)
{
    Report(code);
    m_scratch16 = 0;
    return m_scratch16;
}

uint32_t& CON_CNTR_BL::Scratch32()
{
    Report(kDbcnBadKind);
    m_scratch32 = 0;
    return m_scratch32;
}

uint16_t& CON_CNTR_BL::TypeConnection()
{
    if (IsIndexKind())
        return m_index.m_keyNumber;
    return IsLinkKind() ? m_links.m_setNumber : Scratch16(kDbcnBadKind);
}

uint32_t& CON_CNTR_BL::DbaSource()
{
    if (IsIndexKind())
        return m_index.m_owner;
    return IsLinkKind() ? m_links.m_sourceDba : Scratch32();
}

uint16_t& CON_CNTR_BL::TypeSource()
{
    if (IsIndexKind())
        return m_index.m_ownerType;
    return IsLinkKind() ? m_links.m_sourceType : Scratch16(kDbcnBadKind);
}

uint32_t& CON_CNTR_BL::DbaTarget()
{
    if (IsIndexKind())
        return m_index.m_current;
    return IsLinkKind() ? m_links.m_targetDba : Scratch32();
}

uint16_t& CON_CNTR_BL::TypeTarget()
{
    if (IsIndexKind())
        return m_index.m_memberType;
    return IsLinkKind() ? m_links.m_targetType : Scratch16(kDbcnBadKind);
}

uint16_t& CON_CNTR_BL::Flags()
{
    if (IsIndexKind())
        return m_index.m_flags;
    return IsLinkKind() ? m_links.m_flags : Scratch16(kDbcBadFlagOrKind);
}

bool CON_CNTR_BL::IsOpen()
{
    if (IsIndexKind())
        return (m_index.m_flags & kDbiOpen) != 0;
    // For a kind with no block, Flags reports 2605 and yields 0, so the answer is false.
    return (Flags() & kDblOpen) != 0;
}

bool CON_CNTR_BL::IsFreez() { return IsIndexKind() && (m_index.m_flags & kDbiFrozen) != 0; }

// On failure word keeps its old value. Callers pass an accessor's result, so a wrong kind is
// reported before the name is looked up.
int CON_CNTR_BL::SetType(const char* typeName, uint16_t code, uint16_t& word)
{
    DB_DATA_BASE* database = GetDb();
    DBV_VOC_LIST* voc = m_connectionBound && database ? database->GetObjectVoc(DB_OBJECT_RECORD) : nullptr;
    DB_HNDL* handle = voc && typeName ? DbvFindName(*voc, typeName) : nullptr;
    if (!handle) {
        Report(code);
        return -1;
    }
    word = handle->m_number;
    return 0;
}

int CON_CNTR_BL::SetTypeSource(const char* typeName) { return SetType(typeName, kDbcnSourceType, TypeSource()); }

int CON_CNTR_BL::SetTypeTarget(const char* typeName) { return SetType(typeName, kDbcnTargetType, TypeTarget()); }

int CON_CNTR_BL::OpenConnection(uint32_t address)
{
    // Zero keeps the source set earlier, for instance by SetDbaSource; the source must be in place
    // before the derived class's Open runs.
    if (address != 0)
        DbaSource() = address;
    return Open();
}
