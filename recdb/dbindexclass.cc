// DB_INDEX: construction, binding, opening, freezing and closing.
#include "recdb/dbindexclass.h"

#include "classlib/services/errchain.h"

namespace {

// The key record may be read and keyed, never written, created or deleted.
constexpr uint16_t kKeyRecordFlags = kDbrcNoWrite | kDbrcNoCreate | kDbrcNoDelete;

}  // namespace

// Builds an object that exists even when binding fails: Bind only reports 2905, m_initialised
// stays false, and later opens answer 2910. The key record is made first because InitObject
// refuses to bind without one (2908).
DB_INDEX::DB_INDEX(DB_DATA_BASE* database, const char* index, const char* ownerType, const char* keyType)
    : DB_BASE_OBJECT(DB_OBJECT_INDEX, index), m_ownerType(DB_OBJECT_RECORD, ownerType)
{
    TakeKeyRecord(new DB_RECORD(keyType));
    Bind(database, ownerType, keyType);
}

// The caller's key record becomes this object's property and is deleted with it; a caller who
// keeps the record must call ResetAutoDeleteKeyRecord first.
DB_INDEX::DB_INDEX(DB_DATA_BASE* database, const char* index, const char* ownerType, DB_RECORD* keyRecord)
    : DB_BASE_OBJECT(DB_OBJECT_INDEX, index), m_ownerType(DB_OBJECT_RECORD, ownerType)
{
    TakeKeyRecord(keyRecord);
    Bind(database, ownerType, nullptr);
}

DB_INDEX::DB_INDEX(const char* index, const char* ownerType, const char* keyType)
    : DB_BASE_OBJECT(DB_OBJECT_INDEX, index), m_ownerType(DB_OBJECT_RECORD, ownerType)
{
    TakeKeyRecord(new DB_RECORD(keyType));
}

DB_INDEX::DB_INDEX(DB_RECORD* keyRecord, const char* index, const char* ownerType)
    : DB_BASE_OBJECT(DB_OBJECT_INDEX, index), m_ownerType(DB_OBJECT_RECORD, ownerType)
{
    TakeKeyRecord(keyRecord);
}

DB_INDEX::~DB_INDEX()
{
    CloseIndex();
    if (m_ownKeyRecord)
        delete m_keyRecord;
}

void DB_INDEX::TakeKeyRecord(DB_RECORD* record)
{
    m_keyRecord = record;
    m_ownKeyRecord = true;
    // The block points at this object's own array, so a bytewise copy of the object would go on
    // using the original's key.
    m_block.m_key = m_key;
    m_block.m_keySize = sizeof m_key;
}

void DB_INDEX::Bind(DB_DATA_BASE* database, const char* ownerType, const char* keyType)
{
    // The index name is null because the constructor already gave it to the base. Called during
    // construction, this virtual call reaches DB_INDEX's own InitObject even for a derived class.
    // The 2905 comes on top of the specific 2906-2908.
    if (InitObject(database, nullptr, ownerType, keyType) != 0)
        Report(kDbxInit);
}

int DB_INDEX::InitObject(DB_DATA_BASE* database, const char* index, const char* ownerType, const char* keyType)
{
    // A second call succeeds without looking at its arguments, so a bound index cannot be moved to
    // another database or type this way.
    if (m_initialised)
        return 0;
    if (DB_BASE_OBJECT::InitObject(database, index) != 0) {
        Report(kDbxIndexName);
        return -1;
    }
    database = GetDb();
    m_unique = database->DbwKeyUniq(GetType());
    if (m_ownerType.InitObject(database, ownerType) != 0) {
        Report(kDbxOwnerType);
        return -1;
    }
    if (!m_keyRecord || m_keyRecord->InitObject(database, keyType) != 0) {
        Report(kDbxKeyType);
        return -1;
    }
    m_keyRecord->SetSpesialFlags(kKeyRecordFlags);
    // The numbers can be taken only now, after the index, the owner type and the key record have
    // each been bound. Owner 0 names no record yet; an owner must be set before opening.
    m_block.m_keyNumber = GetType();
    m_block.m_ownerType = m_ownerType.GetType();
    m_block.m_memberType = m_keyRecord->GetType();
    m_block.m_flags = 0;
    m_block.m_current = 0;
    m_block.m_owner = 0;
    m_block.m_key = m_key;
    m_block.m_keySize = sizeof m_key;
    // Set last, so that a failed step leaves the object unbound and InitObject can be tried again.
    m_initialised = true;
    return 0;
}

void DB_INDEX::SetPtrKeyRecord(DB_RECORD* record)
{
    // The ownership flag is not changed: the new record is owned exactly if the old one was.
    // Passing the same record again deletes nothing.
    if (m_ownKeyRecord && record != m_keyRecord)
        delete m_keyRecord;
    m_keyRecord = record;
    if (record) {
        record->SetSpesialFlags(kKeyRecordFlags);
        m_block.m_memberType = record->GetType();
    }
}

bool DB_INDEX::CheckMemberType(const DB_RECORD* record) const
{
    return record && m_keyRecord && record->GetType() == m_keyRecord->GetType();
}

bool DB_INDEX::CheckOwnerType(const DB_RECORD* record) const
{
    return record && record->GetType() == m_ownerType.GetType();
}

int DB_INDEX::OpenIndex()
{
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    DB_DATA_BASE* database = GetDb();
    // Reopening closes first; the block then opens with the owner, key number and types already
    // stored in it.
    if (IsOpen())
        database->DbiCloseIcb(&m_block);
    database->DbiOpenIcb(&m_block);
    if (IsError()) {
        Report(kDbxOpen);
        return -1;
    }
    return 0;
}

int DB_INDEX::OpenIndex(uint32_t ownerDba)
{
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    if (IsOpen() && m_block.m_owner == ownerDba)
        return 0;
    if (IsOpen())
        GetDb()->DbiCloseIcb(&m_block);
    // The owner changes only after the old index is closed, so the close still sees the owner it
    // was opened with.
    m_block.m_owner = ownerDba;
    return OpenIndex();
}

int DB_INDEX::OpenIndex(DB_RECORD* owner)
{
    if (!CheckOwnerType(owner)) {
        Report(kDbxOwnerRecord);
        return -1;
    }
    return OpenIndex(owner->GetDba());
}

int DB_INDEX::SetDbaSource(DB_RECORD* owner)
{
    if (!CheckOwnerType(owner)) {
        Report(kDbxOwnerRecord);
        return -1;
    }
    if (owner->GetDba() == 0) {
        Report(kDbxNoOwnerDba);
        return -1;
    }
    // Only notes the owner; the next OpenIndex() without arguments opens its index.
    m_block.m_owner = owner->GetDba();
    return 0;
}

int DB_INDEX::AttachTargetRecord(DB_RECORD* record)
{
    if (!CheckMemberType(record)) {
        Report(kDbxMemberType);
        return -1;
    }
    // Borrowed, not owned: the record must outlive its use here, since searches and steps set its
    // address.
    m_target = record;
    return 0;
}

int DB_INDEX::Freez()
{
    // The return value is 0 even when nothing is open; only GetResult shows the 401.
    m_result = IsOpen() ? GetDb()->DbiFreezIcb(&m_block) : 401;
    return 0;
}

int DB_INDEX::Melt()
{
    if (!IsFreez()) {
        // An index that is not frozen is opened afresh instead, losing its position. OpenIndex
        // leaves m_result alone, so 403 stands whether or not the opening succeeds.
        m_result = 403;
        return OpenIndex();
    }
    m_result = GetDb()->DbiMeltIcb(&m_block);
    return IsError() ? -1 : 0;
}

int DB_INDEX::CloseIndex()
{
    DB_DATA_BASE* database = GetDb();
    // The destructor comes here too, so an object that was never bound must pass through without a
    // database call.
    return database && m_initialised ? database->DbiCloseIcb(&m_block) : 0;
}
