/*
 * Holds cabinet headers and extracted entries in a table of record pointers that is searched from
 * the front. Lookups stamp the record they find from one shared counter, and GetEmpty compares
 * those stamps to choose which unreferenced record gives way. SetInfo builds a record and puts it
 * in the chosen slot; AddRef and Release then keep that slot from being reused while a stream
 * reads its block.
 */
#include "base/streamcache.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/texthelp.h"
#include "platform/win/codepage.h"

DWORD ClStreamCache::m_dwRang = 0;

namespace {

bool SameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const uint8_t ca = static_cast<uint8_t>(*a);
        const uint8_t cb = static_cast<uint8_t>(*b);
        if (Cp1251FoldCase(ca) != Cp1251FoldCase(cb))
            return false;
        if (ca == 0)
            return true;
    }
}

}  // namespace

// The trailing () makes every slot null, which means free. If the array cannot be allocated,
// m_count is 0 and the cache finds and stores nothing.
ClStreamCache::ClStreamCache(int count)
    : m_records(new (std::nothrow) ClStreamCacheRecord* [count > 0 ? count : 0]()), m_count(m_records ? count : 0)
{
}

ClStreamCache::~ClStreamCache()
{
    for (int i = 0; i < m_count; ++i)
        Destroy(i);
    delete[] m_records;
}

ClStreamCache& ClStreamCache::Process()
{
    static ClStreamCache cache(32);
    return cache;
}

// The index must lie within the array. Clearing the slot marks it free and keeps the record from
// being freed twice.
void ClStreamCache::Destroy(int index)
{
    ClStreamCacheRecord* record = m_records[index];
    if (!record)
        return;
    std::free(record->m_data);
    NewStrFree(&record->m_path);
    NewStrFree(&record->m_name);
    delete record;
    m_records[index] = nullptr;
}

int ClStreamCache::GetInfo(const char* path, const char* name) const
{
    if (!path)
        return -1;
    for (int i = 0; i < m_count; ++i) {
        ClStreamCacheRecord* record = m_records[i];
        if (!record || !SameIgnoringCase(record->m_path, path))
            continue;
        // A null name matches header records only, so asking for a cabinet's header passes over
        // the entries cached from the same cabinet.
        const bool nameFits = name ? record->m_name && SameIgnoringCase(record->m_name, name) : !record->m_name;
        if (!nameFits)
            continue;
        record->m_stamp = ++m_dwRang;
        return i;
    }
    return -1;
}

int ClStreamCache::GetEmpty() const
{
    int oldest = -1;
    for (int i = 0; i < m_count; ++i) {
        const ClStreamCacheRecord* record = m_records[i];
        if (!record)
            return i;
        // With stamps 7 and 3 at count 0 and stamp 1 at count 2, the record with stamp 3 is
        // chosen.
        if (record->m_refCount <= 0 && (oldest < 0 || record->m_stamp < m_records[oldest]->m_stamp))
            oldest = i;
    }
    return oldest;
}

int ClStreamCache::SetInfo(const char* path, const char* name, unsigned char* data, int flag, unsigned int size)
{
    if (!path)
        return -1;
    int index = GetInfo(path, name);
    if (index >= 0) {
        ClStreamCacheRecord* record = m_records[index];
        // Other streams may be reading the block already registered, so it is not replaced by a
        // different one.
        if (record->m_data != data || record->m_flag != flag)
            return -1;
        if (name)
            ++record->m_refCount;
        return index;
    }
    index = GetEmpty();
    if (index < 0)
        return -1;

    ClStreamCacheRecord* record = new (std::nothrow) ClStreamCacheRecord;
    if (!record)
        return -1;
    record->m_path = NewStrDup(path);
    if (name) {
        record->m_name = NewStrDup(name);
    } else {
        // A header's bytes are copied; the caller keeps its own.
        record->m_data = static_cast<unsigned char*>(std::malloc(size ? size : 1));
        if (record->m_data && size)
            std::memcpy(record->m_data, data, size);
    }
    // At this point an entry's m_data is still null, so the cleanup frees only what was allocated
    // here and the caller keeps its block.
    if (!record->m_path || (name && !record->m_name) || (!name && !record->m_data)) {
        std::free(record->m_data);
        NewStrFree(&record->m_path);
        NewStrFree(&record->m_name);
        delete record;
        return -1;
    }
    if (name) {
        record->m_data = data;
        record->m_refCount = 1;
    }
    record->m_flag = flag;
    record->m_size = size;
    // The old record goes only once the new one is finished, so a failed allocation leaves the
    // cache unchanged.
    Destroy(index);
    m_records[index] = record;
    return index;
}

ClStreamCacheRecord* ClStreamCache::GetRecord(int index) const
{
    // The -1 of a failed lookup may be passed straight in and gives null; ClStreamCab relies on
    // this.
    return index >= 0 && index < m_count ? m_records[index] : nullptr;
}

int ClStreamCache::AddRef(int index)
{
    ClStreamCacheRecord* record = GetRecord(index);
    if (!record)
        return -1;
    return record->m_refCount++;
}

int ClStreamCache::Release(int index)
{
    ClStreamCacheRecord* record = GetRecord(index);
    if (!record)
        return -1;
    if (record->m_refCount > 0)
        return --record->m_refCount;
    Destroy(index);
    return -1;
}

void ClStreamCache::TestDropUnreferenced()
{
    for (int i = 0; i < m_count; ++i) {
        // Header records stay at count 0, so they are dropped as well.
        if (m_records[i] && m_records[i]->m_refCount <= 0)
            Destroy(i);
    }
}
