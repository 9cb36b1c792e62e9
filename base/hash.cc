/*
 * Maps string or number keys to blocks of bytes through bucket chains, and turns the whole table
 * into one flat image and back. Store copies key and data into a pool item and links it into its
 * chain; the lookup and iteration methods hand out pointers into the items themselves. StoreHash
 * writes buckets and chains in order and RestoreFrom rebuilds them in that same order, after which
 * Store can add pool items to the restored chains. Init and RestoreHash both need a table without
 * buckets, and the bucket count stays fixed from then on.
 */
#include "base/hash.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/hashbox.h"
#include "base/hashimage.h"

// Number keys are kept in items as the image has them, little-endian, and
// GetKey hands out a pointer to them.
static_assert(std::endian::native == std::endian::little, "ClHash keeps number keys in host order");

template <class K>
ClHash<K>::ClHash() : ClHash(0, 20, 0x400000) {}

// Init's result is dropped: if the array cannot be allocated the table has no buckets, and Store
// tries again with kDefaultBuckets.
template <class K>
ClHash<K>::ClHash(unsigned buckets, unsigned poolBlocks, unsigned poolBlockSize)
    : m_pool(poolBlocks, poolBlockSize) {
    (void)Init(buckets);
}

template <class K>
ClHash<K>::~ClHash() {
    // Items from the pool are not touched here; m_pool is a member and is destroyed after this
    // body.
    FreeBuckets();
}

template <class K>
void ClHash<K>::FreeBuckets() {
    // In a restored table m_buckets points at the start of m_restoredBlock, so freeing both would
    // free one block twice.
    if (m_restoredBlock) {
        std::free(m_restoredBlock);  // holds the bucket array too
    } else {
        std::free(m_buckets);
    }
    m_restoredBlock = nullptr;
    m_buckets = nullptr;
    m_tableSize = 0;
    m_itemCount = 0;
}

template <class K>
HRESULT ClHash<K>::Init(unsigned buckets) {
    if (m_tableSize || m_buckets) return E_UNEXPECTED;
    m_itemCount = 0;
    // No array is made, so a later Init, Store or RestoreHash can still give the table its
    // buckets.
    if (buckets == 0) return S_OK;
    m_buckets = static_cast<ClHashItem**>(std::calloc(buckets, sizeof(ClHashItem*)));
    if (!m_buckets) return E_OUTOFMEMORY;
    m_tableSize = buckets;
    return S_OK;
}

template <class K>
ClHashItem* ClHash<K>::FindItem(KeyArg key) const {
    // Without buckets m_tableSize is 0 and there is no chain to choose.
    if (!m_buckets) return nullptr;
    // The whole chain is scanned: a chain restored from an image may follow
    // another comparison's order, so no early stop at a smaller key.
    for (ClHashItem* item = m_buckets[HashIndex(key)]; item; item = item->m_next) {
        if (Traits::Equal(key, item->Key())) return item;
    }
    return nullptr;
}

template <class K>
void* ClHash<K>::Find(KeyArg key, void** data, unsigned short* length) {
    if constexpr (std::is_pointer_v<KeyArg>) {
        if (!key) return nullptr;
    }
    ClHashItem* item = FindItem(key);
    if (!item) return nullptr;
    if (data) *data = item->Data();
    if (length) *length = item->m_length;
    return item;
}

template <class K>
void* ClHash<K>::Store(KeyArg key, const void* data, unsigned short length) {
    if constexpr (std::is_pointer_v<KeyArg>) {
        if (!key) return nullptr;
    }
    if (!m_buckets && Init(kDefaultBuckets) != S_OK) HashStoreOutOfMemory();
    // Duplicates and oversized keys are turned away before GetMem, because an item taken from the
    // pool is not given back singly.
    if (FindItem(key)) return nullptr;
    const size_t keySize = Traits::KeyLen(key);
    if (keySize > Traits::kMaxKeySize) return nullptr;

    auto* item = static_cast<ClHashItem*>(m_pool.GetMem(static_cast<unsigned>(ClHashItem::Size(keySize, length))));
    if (!item) HashStoreOutOfMemory();
    item->m_length = length;
    item->m_keySize = static_cast<WORD>(keySize);
    Traits::KeyCopy(item->Key(), key);
    if (length) std::memcpy(item->Data(), data, length);

    // In front of the first item with a smaller key: chains stay descending.
    ClHashItem** link = &m_buckets[HashIndex(key)];
    while (*link && Traits::CmpKeys(Traits::FromStored((*link)->Key()), key) > 0) link = &(*link)->m_next;
    // link is the address of the pointer to change, so the head of a chain needs no case of its
    // own. With 9, 5, 2 in the chain and 7 to store, the walk passes 9 and stops at 5: 7 then
    // points to 5, and 9 to 7.
    item->m_next = *link;
    *link = item;
    ++m_itemCount;
    return item;
}

template <class K>
void* ClHash<K>::GetNext(void* item, void** next) {
    ClHashItem* found = nullptr;
    if (m_buckets) {
        DWORD bucket = 0;
        if (item) {
            found = AsItem(item)->m_next;
            // No position is kept between calls: the item's bucket is found again from its key. If
            // buckets 1 and 3 of 4 are filled, the last item of bucket 1 starts the search at 2,
            // which is empty, and the head of 3 is returned.
            bucket = HashIndex(Traits::FromStored(AsItem(item)->Key())) + 1;
        }
        for (; !found && bucket < m_tableSize; ++bucket) found = m_buckets[bucket];
    }
    if (next) *next = found;
    return found;
}

template <class K>
void ClHash<K>::GetKey(void* item, KeyPtr* key, unsigned short* keyLength) {
    if (key) *key = Traits::PtrToStored(AsItem(item)->Key());
    if (keyLength) *keyLength = AsItem(item)->m_keySize;
}

template <class K>
void ClHash<K>::GetData(void* item, void** data, unsigned short* length) {
    if (data) *data = AsItem(item)->Data();
    if (length) *length = AsItem(item)->m_length;
}

template <class K>
unsigned ClHash<K>::StoreHash(void** image) {
    *image = nullptr;
    if (!m_buckets) return 0;
    auto imageItemSize = [](const ClHashItem* item) -> uint64_t {
        return kHashImageItemHeaderSize + item->m_keySize + item->m_length + Traits::kImageSlack;
    };
    // Summed in 64 bits, so that a table too large for the image is noticed below instead of
    // wrapping to a small size.
    uint64_t total = kHashImageHeaderSize + static_cast<uint64_t>(kHashImageBucketSize) * m_tableSize;
    for (DWORD b = 0; b < m_tableSize; ++b) {
        for (const ClHashItem* item = m_buckets[b]; item; item = item->m_next) total += imageItemSize(item);
    }
    if (total > 0xFFFFFFFFu) return 0;  // offsets in the image are 32-bit

    auto* out = static_cast<BYTE*>(std::calloc(1, total));
    if (!out) return 0;
    HashImageSetTag(out);
    HashImageSetBucketCount(out, m_tableSize);
    // The first item follows the bucket array, so with at least one bucket no item has offset 0,
    // and 0 can mark an empty bucket or the end of a chain.
    DWORD position = kHashImageBucketSize * m_tableSize;  // counted from byte 8
    for (DWORD b = 0; b < m_tableSize; ++b) {
        HashImageSetBucketOffset(out, b, m_buckets[b] ? position : 0);
        for (const ClHashItem* item = m_buckets[b]; item; item = item->m_next) {
            BYTE* at = HashImageAt(out, position);
            // Advanced before the link is written, because the successor is written right behind
            // this item. An item at 40 that takes 20 bytes links to 60, or to 0 if it is the last.
            position += static_cast<DWORD>(imageItemSize(item));
            HashImageSetItemNext(at, item->m_next ? position : 0);
            HashImageSetItemLength(at, item->m_length);
            std::memcpy(HashImageItemKey(at), item->Key(), item->m_keySize);
            std::memcpy(HashImageItemKey(at) + item->m_keySize, item->Data(), item->m_length);
            // The number variant's slack stays zero from calloc.
        }
    }
    *image = out;
    return static_cast<unsigned>(total);
}

template <class K>
HRESULT ClHash<K>::RestoreHash(const void* image, unsigned imageSize) {
    if (m_tableSize || m_buckets) return E_UNEXPECTED;
    if (!image) return E_INVALIDARG;
    const auto* begin = static_cast<const BYTE*>(image);
    const HRESULT hr = RestoreFrom(begin, begin + imageSize);
    if (FAILED(hr)) FreeBuckets();
    return hr;
}

// Two passes over the image: the first checks every range against limit and
// sizes the block, the second copies the items into it and links them.
template <class K>
HRESULT ClHash<K>::RestoreFrom(const BYTE* image, const BYTE* limit) {
    const uint64_t size = static_cast<uint64_t>(limit - image);
    // The size is tested first, so the tag and the bucket count are read only when the header is
    // there.
    if (size < kHashImageHeaderSize || HashImageTag(image) != kHashImageTag) return E_INVALIDARG;
    const DWORD n = HashImageBucketCount(image);
    // Offsets count from byte 8; items may only lie after the bucket array.
    const uint64_t area = size - kHashImageHeaderSize;
    const uint64_t firstItem = static_cast<uint64_t>(kHashImageBucketSize) * n;
    // Ties n to the input's length before any memory is sized from it; the 64-bit product cannot
    // wrap for a large n.
    if (firstItem > area) return E_INVALIDARG;
    if (n == 0) return S_OK;

    // An item met twice means a cycle or chains that share items.
    std::vector<bool> seen(static_cast<size_t>(area - firstItem));
    uint64_t blockSize = static_cast<uint64_t>(n) * sizeof(ClHashItem*);
    DWORD count = 0;
    for (DWORD b = 0; b < n; ++b) {
        for (DWORD off = HashImageBucketOffset(image, b); off != 0;) {
            // The order keeps the subtractions from wrapping: off is at least firstItem and below
            // area before area - off is formed, and the same range makes off - firstItem a valid
            // index into seen.
            if (off < firstItem || off >= area || area - off < kHashImageItemHeaderSize) return E_INVALIDARG;
            if (seen[off - firstItem]) return E_INVALIDARG;
            seen[off - firstItem] = true;
            const BYTE* item = HashImageAt(image, off);
            const size_t keySize = Traits::ImageKeyLen(HashImageItemKey(item), limit);
            if (keySize == 0 || keySize > Traits::kMaxKeySize) return E_INVALIDARG;
            const uint64_t itemSize =
                kHashImageItemHeaderSize + keySize + HashImageItemLength(item) + Traits::kImageSlack;
            if (itemSize > area - off) return E_INVALIDARG;
            // FindItem and GetNext work out the bucket from the key. An item in another chain
            // would not be found, and GetNext would go on from the wrong bucket, perhaps without
            // end.
            if (Traits::HashIndex(Traits::FromStored(HashImageItemKey(item)), n) != b) return E_INVALIDARG;
            // Items in memory are laid out differently from those in the image, so their sizes are
            // summed separately, with the same Size call that moves place in the second pass.
            blockSize += ClHashItem::Size(keySize, HashImageItemLength(item));
            ++count;
            off = HashImageItemNext(item);
        }
    }

    m_restoredBlock = static_cast<BYTE*>(std::calloc(1, static_cast<size_t>(blockSize)));
    if (!m_restoredBlock) return E_OUTOFMEMORY;
    m_buckets = reinterpret_cast<ClHashItem**>(m_restoredBlock);
    m_tableSize = n;
    // Items start right after the bucket array: with 4 buckets and 8-byte pointers, at byte 32.
    BYTE* place = m_restoredBlock + static_cast<size_t>(n) * sizeof(ClHashItem*);
    for (DWORD b = 0; b < n; ++b) {
        ClHashItem** link = &m_buckets[b];
        for (DWORD off = HashImageBucketOffset(image, b); off != 0;) {
            const BYTE* from = HashImageAt(image, off);
            const size_t keySize = Traits::ImageKeyLen(HashImageItemKey(from), limit);
            auto* item = reinterpret_cast<ClHashItem*>(place);
            item->m_next = nullptr;
            item->m_length = HashImageItemLength(from);
            item->m_keySize = static_cast<WORD>(keySize);
            std::memcpy(item->Key(), HashImageItemKey(from), keySize);
            std::memcpy(item->Data(), HashImageItemKey(from) + keySize, item->m_length);
            place += ClHashItem::Size(keySize, item->m_length);
            *link = item;
            // Each item goes to the tail, so the chain keeps the image's order and is not sorted
            // again.
            link = &item->m_next;
            off = HashImageItemNext(from);
        }
    }
    m_itemCount = count;
    return S_OK;
}

// The member bodies are visible only here, and the header declares these two variants extern, so
// they must be instantiated in this place.
template class ClHash<char[]>;
template class ClHash<unsigned int>;
