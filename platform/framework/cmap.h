// CMap: the class library's hash map from KEY to VALUE.
//
// Keys are hashed with HashKey<ARG_KEY> and compared with
// CompareElements<KEY, ARG_KEY> (collhelp.h); a key type of its own
// specialises both. The bucket table (17 buckets unless InitHashTable says
// otherwise) is made on the first insertion. Walking with GetStartPosition
// and GetNextAssoc visits every pair once, in no particular order; the map
// must not change during the walk.
#pragma once

#include <cassert>

#include "platform/framework/collhelp.h"
#include "platform/framework/object.h"

// Each bucket heads a singly linked chain of heap nodes. The table never grows by itself, so
// lookups slow down as chains lengthen; a large map should be given its size through InitHashTable
// beforehand.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct CAssoc : __POSITION {
        CAssoc* pNext = nullptr;
        // The full hash, not the bucket number. Find uses it to skip most key comparisons, and
        // GetNextAssoc to work out which bucket a node is in.
        UINT nHashValue = 0;
        KEY key{};
        VALUE value{};
    };

public:
    CMap() = default;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    BOOL Lookup(ARG_KEY key, VALUE& value) const;
    // The value of the key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key);
    // A missing key is first added with a value-initialised VALUE and then assigned, so VALUE must
    // support both.
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : FirstFrom(0); }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const;

    // Sets the number of buckets; only while the map is empty.
    void InitHashTable(UINT hashSize);

private:
    CAssoc* Find(ARG_KEY key, UINT* bucket, UINT* hash) const;
    POSITION FirstFrom(UINT bucket) const;

    CAssoc** m_pHashTable = nullptr;
    // Must stay above 0, as hashes are reduced modulo this number, and must not change while nodes
    // exist, or they would sit in the wrong buckets.
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Find(ARG_KEY key,
                                                                                                    UINT* bucket,
                                                                                                    UINT* hash) const
{
    *hash = HashKey<ARG_KEY>(key);
    *bucket = *hash % m_nHashTableSize;
    // The hash and bucket are already set at this point, and operator[] relies on them to place a
    // new node even when there was no table yet.
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* assoc = m_pHashTable[*bucket]; assoc; assoc = assoc->pNext) {
        if (assoc->nHashValue == *hash && CompareElements<KEY, ARG_KEY>(&assoc->key, &key))
            return assoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& value) const
{
    UINT bucket, hash;
    CAssoc* assoc = Find(key, &bucket, &hash);
    if (!assoc)
        return FALSE;
    // Reached only on a hit; a missing key leaves the caller's value untouched.
    value = assoc->value;
    return TRUE;
}

// Looking up with this operator inserts a missing key, so Lookup is the one to use for a mere
// test. The returned reference stays valid until its key is removed, since later insertions do not
// move nodes.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT bucket, hash;
    if (CAssoc* assoc = Find(key, &bucket, &hash))
        return assoc->value;
    // The trailing parentheses set every bucket to null, which the chain walks need to find their
    // end.
    if (!m_pHashTable)
        m_pHashTable = new CAssoc*[m_nHashTableSize]();
    CAssoc* assoc = new CAssoc;
    assoc->key = key;
    assoc->nHashValue = hash;
    assoc->pNext = m_pHashTable[bucket];
    m_pHashTable[bucket] = assoc;
    ++m_nCount;
    return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    UINT bucket, hash;
    CAssoc* target = Find(key, &bucket, &hash);
    if (!target)
        return FALSE;
    // Walks the addresses of the links instead of the nodes, so unlinking the first node of a
    // chain, where the link is the bucket itself, needs no separate case.
    for (CAssoc** link = &m_pHashTable[bucket]; *link; link = &(*link)->pNext) {
        if (*link == target) {
            *link = target->pNext;
            break;
        }
    }
    delete target;
    --m_nCount;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable) {
        for (UINT b = 0; b < m_nHashTableSize; ++b) {
            for (CAssoc* assoc = m_pHashTable[b]; assoc;) {
                CAssoc* next = assoc->pNext;
                delete assoc;
                assoc = next;
            }
        }
        delete[] m_pHashTable;
        // Dropping the table lets the next insertion make a new one, with the bucket count kept
        // from before.
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
POSITION CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstFrom(UINT bucket) const
{
    // A bucket number equal to the table size is allowed and gives null, which is how a walk ends
    // after the last bucket.
    for (; m_pHashTable && bucket < m_nHashTableSize; ++bucket) {
        if (m_pHashTable[bucket])
            return m_pHashTable[bucket];
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
{
    assert(position);
    CAssoc* assoc = static_cast<CAssoc*>(position);
    key = assoc->key;
    value = assoc->value;
    // Follows the chain, then goes on at the next bucket in use. With 17 buckets, a node with hash
    // 40 is in bucket 6, so the search resumes at 7. The old node is read here, so it must still
    // exist.
    position = assoc->pNext ? assoc->pNext : FirstFrom(assoc->nHashValue % m_nHashTableSize + 1);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize)
{
    assert(m_nCount == 0 && hashSize > 0);
    if (m_nCount != 0 || hashSize == 0)
        return;
    // After RemoveKey has emptied the map, a table of null buckets may still be there; it is freed
    // so that the next insertion allocates one of the new size.
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nHashTableSize = hashSize;
}
