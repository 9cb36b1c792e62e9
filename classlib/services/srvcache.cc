/*
 * Finds records by key in a fixed array of slots and loads them on a miss. Get drives the rest:
 * FindElement looks for a hit, GetFreeElement otherwise supplies a cleared record for Load to
 * fill, and MoveUp may then reorder the array. Records are made only when a slot is first needed,
 * so Create must have succeeded before Get can return one.
 */
#include "classlib/services/srvcache.h"

#include <new>

IMPLEMENT_DYNAMIC(ClSrvCacheRecord, CObject)
IMPLEMENT_DYNCREATE(ClSrvCache, CObject)

ClSrvCache::~ClSrvCache()
{
    // A virtual call in a destructor does not reach derived classes, so an override of Destroy
    // does not run here.
    Destroy();
}

BOOL ClSrvCache::Create(int slots, const CRuntimeClass* recordClass, LONG createParam)
{
    Destroy();
    if (slots <= 0)
        return FALSE;
    m_ppSlots.reset(new (std::nothrow) ClSrvCacheRecord* [slots] {});
    if (!m_ppSlots)
        return FALSE;
    m_nSlots = slots;
    m_pRecordClass = recordClass;
    m_lCreateParam = createParam;
    return TRUE;
}

void ClSrvCache::Destroy()
{
    for (int i = 0; i < m_nSlots; ++i)
        delete m_ppSlots[i];
    m_ppSlots.reset();
    m_nSlots = 0;
    m_pRecordClass = nullptr;
    m_lCreateParam = 0;
}

void ClSrvCache::Reset()
{
    for (int i = 0; i < m_nSlots; ++i) {
        if (m_ppSlots[i])
            m_ppSlots[i]->Clear();
    }
}

void ClSrvCache::RemoveElement(const void* key, UINT keyLength, LONG param)
{
    int index = FindElement(key, keyLength, param);
    if (index >= 0)
        m_ppSlots[index]->Clear();
}

ClSrvCacheRecord* ClSrvCache::Get(const void* key, UINT keyLength, LONG param)
{
    int index = FindElement(key, keyLength, param);
    if (index < 0) {
        index = GetFreeElement();
        if (index < 0 || !m_ppSlots[index]->Load(key, m_lCreateParam, keyLength, param))
            return nullptr;
    }
    // A move changes the record's slot, so the index returned by MoveUp is the one to read.
    return m_ppSlots[MoveUp(index)];
}

ClSrvCacheRecord* ClSrvCache::GetSlot(int index) const
{
    return index >= 0 && index < m_nSlots ? m_ppSlots[index] : nullptr;
}

int ClSrvCache::FindElement(const void* key, UINT keyLength, LONG param)
{
    for (int i = 0; i < m_nSlots; ++i) {
        ClSrvCacheRecord* record = m_ppSlots[i];
        if (record && !record->IsEmpty() && record->IsKey(key, keyLength, param))
            return i;
    }
    return -1;
}

int ClSrvCache::GetFreeElement()
{
    if (m_nSlots == 0)
        return -1;
    int index = m_nSlots - 1;
    for (int i = 0; i < m_nSlots; ++i) {
        if (!m_ppSlots[i] || m_ppSlots[i]->IsEmpty()) {
            index = i;
            break;
        }
    }
    if (!m_ppSlots[index]) {
        CObject* made = m_pRecordClass ? m_pRecordClass->CreateObject() : nullptr;
        ClSrvCacheRecord* record = static_cast<ClSrvCacheRecord*>(
            CObject::DynamicDowncast(RUNTIME_CLASS(ClSrvCacheRecord), made));
        if (!record) {
            // An object of an unrelated class fails the downcast and has no slot to own it, so it
            // is deleted here.
            delete made;
            return -1;
        }
        m_ppSlots[index] = record;
    }
    // Clearing the reused last slot also writes back whatever it held.
    m_ppSlots[index]->Clear();
    return index;
}

int ClSrvCache::MoveUp(int index)
{
    // With 5 slots the limit is 2: index 2 stays, while index 3 goes to 0 and records 0 to 2 shift
    // to 1 to 3. From three slots up, a record just loaded into the last slot therefore leaves the
    // place that the next miss in a full cache reuses.
    if (index <= m_nSlots / 2)
        return index;
    ClSrvCacheRecord* record = m_ppSlots[index];
    for (int i = index; i > 0; --i)
        m_ppSlots[i] = m_ppSlots[i - 1];
    m_ppSlots[0] = record;
    return 0;
}
