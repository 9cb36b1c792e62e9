// ClHash: a chained hash table that maps a key to a block of bytes and that
// can be written out as one flat "CFHD" image and read back from it
// ("base/hashimage.h" has the image's layout).
//
// Two variants: ClHash<char[]> with NUL-terminated string keys and
// ClHash<unsigned int> with 32-bit number keys ("base/hashkey.h" has their
// key operations and the chain order). Items come from the embedded ClPool
// and are never freed singly; a restored table keeps its bucket array and
// restored items in one block of its own.
//
// Contracts:
// - Each chain is kept in descending key order by Store; a key stands at
//   most once. Find and Store scan the whole chain for an equal key, so a
//   chain read from an image ordered by another comparison still finds
//   every key.
// - RestoreHash takes the image's size and refuses (E_INVALIDARG) any image
//   whose offsets, item lengths, keys or chains do not lie inside it, whose
//   chains meet an item twice (cycles, shared tails), or whose items sit in
//   a bucket their key does not hash to. A refused image leaves the table
//   empty; the caller's image is only read.
// - When the pool cannot supply an item, Store shows the out-of-memory box
//   ("base/hashbox.h") and stops the process.
// - A table owns its buckets and items, so it cannot be copied (a copy that
//   shared them would free them twice).
#pragma once

#include "base/hashitem.h"
#include "base/hashkey.h"
#include "base/pool.h"
#include "platform/win/hresult.h"

template <class K>
class ClHash {
public:
    using Traits = ClHashKeyTraits<K>;
    using KeyArg = typename Traits::Arg;
    using KeyPtr = typename Traits::Ptr;

    // Buckets made when Store meets a table without any.
    static constexpr DWORD kDefaultBuckets = 251;

    // No buckets; a pool of 20 blocks of 4 MiB.
    ClHash();
    // buckets zeroed buckets (none for 0); a pool of poolBlocks blocks of poolBlockSize bytes.
    ClHash(unsigned buckets, unsigned poolBlocks, unsigned poolBlockSize);
    virtual ~ClHash();

    ClHash(const ClHash&) = delete;
    ClHash& operator=(const ClHash&) = delete;

    // E_UNEXPECTED when the table has buckets already; else buckets zeroed
    // buckets (none for 0) and no items; S_OK (E_OUTOFMEMORY when the bucket
    // array cannot be allocated).
    HRESULT Init(unsigned buckets);

    // The item with the key (*data at its data, *length its length; either
    // output may be null), or null with the outputs untouched.
    void* Find(KeyArg key, void** data, unsigned short* length);
    // Stores a copy of length bytes of data under the key and returns the new
    // item; null when the key is present already (nothing changes) or is
    // longer than a 16-bit key length allows (65534 bytes).
    void* Store(KeyArg key, const void* data, unsigned short length);

    // Iteration in bucket order: for a null item the first item; otherwise
    // the item's successor. *next and the result are null after the last
    // item or when the table has no buckets.
    void* GetNext(void* item, void** next);
    // The key inside the item and its size (string: length + 1; number: 4).
    void GetKey(void* item, KeyPtr* key, unsigned short* keyLength);
    void GetData(void* item, void** data, unsigned short* length);

    unsigned GetItemNum() const { return m_itemCount; }
    unsigned GetTableSize() const { return m_tableSize; }

    // Writes the image into a block from malloc that the caller frees, and
    // returns its size; a table without buckets gives null and 0. The image
    // must fit 32-bit offsets: a larger table gives null and 0.
    unsigned StoreHash(void** image);
    // Rebuilds the table from imageSize bytes of image; E_UNEXPECTED when the
    // table has buckets already (unchanged), E_INVALIDARG for a bad image
    // (the table stays empty), E_OUTOFMEMORY, else S_OK.
    HRESULT RestoreHash(const void* image, unsigned imageSize);

private:
    static ClHashItem* AsItem(void* item) { return static_cast<ClHashItem*>(item); }
    DWORD HashIndex(KeyArg key) const { return Traits::HashIndex(key, m_tableSize); }
    ClHashItem* FindItem(KeyArg key) const;
    HRESULT RestoreFrom(const BYTE* image, const BYTE* limit);
    void FreeBuckets();

    DWORD m_tableSize = 0;              // N; 0 while there is no bucket array
    ClHashItem** m_buckets = nullptr;   // N chain heads
    ClPool m_pool;                      // items stored after construction or restore
    DWORD m_itemCount = 0;
    BYTE* m_restoredBlock = nullptr;    // buckets and items of a restored table, else null
};

extern template class ClHash<char[]>;
extern template class ClHash<unsigned int>;
