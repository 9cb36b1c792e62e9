/*
 * Links page descriptors into the cache's lists and finds them again. Each descriptor carries its
 * own links, so adding or removing a page only rewrites pointers. Insert enters a descriptor in
 * its hash bucket and in its file's page list, and Remove undoes both; Find uses the bucket, while
 * FirstPage, FileAfter and PagesInOrder use the file list. Init must come before the first Insert.
 */
#include "recdb/pagecachelists.h"

#include <algorithm>
#include <functional>

#include "recdb/pagecache.h"

namespace {

bool FileBefore(const DB_DATA_FILE* a, const DB_DATA_FILE* b)
{
    // The files are unrelated objects, for which a plain < on pointers promises no consistent
    // order; std::less does.
    return std::less<const DB_DATA_FILE*>()(a, b);
}

}  // namespace

// d must be in no list: a descriptor has one pair of links, which this overwrites. In an empty
// list d becomes head and tail at once.
void MmLruList::PushHead(MmDescriptor* d)
{
    d->m_newer = nullptr;
    d->m_older = m_head;
    if (m_head)
        m_head->m_newer = d;
    else
        m_tail = d;
    m_head = d;
    d->m_state |= MM_STATE_IN_LRU;
}

void MmLruList::PushTail(MmDescriptor* d)
{
    d->m_older = nullptr;
    d->m_newer = m_tail;
    if (m_tail)
        m_tail->m_older = d;
    else
        m_head = d;
    m_tail = d;
    d->m_state |= MM_STATE_IN_LRU;
}

// A missing neighbour means d is at an end, so this list's own head or tail moves. A descriptor of
// the other list would thus damage this one's ends.
void MmLruList::Remove(MmDescriptor* d)
{
    if (d->m_newer)
        d->m_newer->m_older = d->m_older;
    else
        m_head = d->m_older;
    if (d->m_older)
        d->m_older->m_newer = d->m_newer;
    else
        m_tail = d->m_newer;
    d->m_newer = d->m_older = nullptr;
    d->m_state &= static_cast<uint8_t>(~MM_STATE_IN_LRU);
}

void MmPageIndex::Init(uint16_t pages)
{
    // At least twice as many buckets as descriptors: chains stay short.
    uint32_t buckets = 16;
    // The count stays a power of two so that m_mask can select a bucket: 5000 pages need 10000,
    // giving 16384 buckets and mask 16383.
    while (buckets < 2u * pages)
        buckets <<= 1;
    m_buckets = std::make_unique<MmDescriptor*[]>(buckets);
    m_mask = buckets - 1;
    m_first = nullptr;
    m_last = nullptr;
}

void MmPageIndex::Clear()
{
    m_buckets.reset();
    m_mask = 0;
    m_first = nullptr;
    m_last = nullptr;
}

MmDescriptor*& MmPageIndex::Bucket(const DB_DATA_FILE* file, uint32_t page) const
{
    uint64_t h = (reinterpret_cast<uintptr_t>(file) >> 4) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t{page} + 1) * 0xC2B2AE3D27D4EB4Full;
    // The mask keeps only low bits, so the high bits are folded into them.
    h ^= h >> 31;
    return m_buckets[static_cast<uint32_t>(h) & m_mask];
}

MmDescriptor* MmPageIndex::FirstPage(const DB_DATA_FILE* file) const
{
    MmDescriptor* d = m_first;
    while (d && FileBefore(d->m_file, file))
        d = d->m_nextFile;
    return d && d->m_file == file ? d : nullptr;
}

MmDescriptor* MmPageIndex::FileAfter(const DB_DATA_FILE* file) const
{
    MmDescriptor* d = m_first;
    // Skips file itself too. It need not be listed, so a walk can go on after file's last page has
    // left the index.
    while (d && !FileBefore(file, d->m_file))
        d = d->m_nextFile;
    return d;
}

MmDescriptor* MmPageIndex::Find(const DB_DATA_FILE* file, uint32_t page) const
{
    if (m_last && m_last->m_page == page && m_last->m_file == file)
        return m_last;
    if (!m_buckets)
        return nullptr;
    for (MmDescriptor* d = Bucket(file, page); d; d = d->m_hashNext) {
        if (d->m_page == page && d->m_file == file) {
            m_last = d;
            return d;
        }
    }
    return nullptr;
}

size_t MmPageIndex::PagesInOrder(const DB_DATA_FILE* file, MmDescriptor** out) const
{
    size_t count = 0;
    for (MmDescriptor* d = FirstPage(file); d; d = d->m_nextPage)
        out[count++] = d;
    // Sorting happens in out; the linked list keeps its order.
    std::sort(out, out + count, [](const MmDescriptor* a, const MmDescriptor* b) { return a->m_page < b->m_page; });
    return count;
}

void MmPageIndex::Insert(MmDescriptor* d)
{
    d->m_nextPage = d->m_prevPage = d->m_nextFile = d->m_prevFile = nullptr;
    MmDescriptor*& bucket = Bucket(d->m_file, d->m_page);
    d->m_hashNext = bucket;
    bucket = d;
    // The file's place in the file list: before the first file that does not come before it.
    MmDescriptor* prevFile = nullptr;
    MmDescriptor* at = m_first;
    while (at && FileBefore(at->m_file, d->m_file)) {
        prevFile = at;
        at = at->m_nextFile;
    }
    if (at && at->m_file == d->m_file) {
        // The file is listed: d goes right after its head page.
        d->m_prevPage = at;
        // Going in behind the head leaves the file links alone: pages 7, 3, 9 inserted in turn are
        // listed as 7, 9, 3.
        d->m_nextPage = at->m_nextPage;
        if (at->m_nextPage)
            at->m_nextPage->m_prevPage = d;
        at->m_nextPage = d;
        return;
    }
    // d is the first page of its file.
    d->m_prevFile = prevFile;
    d->m_nextFile = at;
    if (prevFile)
        prevFile->m_nextFile = d;
    else
        m_first = d;
    if (at)
        at->m_prevFile = d;
}

void MmPageIndex::Remove(MmDescriptor* d)
{
    // A removed descriptor may still hold its old file and page, and Find would go on returning
    // it.
    if (d == m_last)
        m_last = nullptr;
    // The bucket is computed again from m_file and m_page, so neither may change while d is in the
    // index.
    for (MmDescriptor** link = &Bucket(d->m_file, d->m_page); *link; link = &(*link)->m_hashNext) {
        if (*link == d) {
            *link = d->m_hashNext;
            break;
        }
    }
    d->m_hashNext = nullptr;
    if (d->m_prevPage) {
        d->m_prevPage->m_nextPage = d->m_nextPage;
        if (d->m_nextPage)
            d->m_nextPage->m_prevPage = d->m_prevPage;
    } else {
        // d is its file's first page: the next page, if any, takes its place in the file list.
        MmDescriptor* heir = d->m_nextPage;
        // With files A, B, C, removing B's only page links A to C; if B has another page, that
        // page takes over B's file links.
        MmDescriptor* replacement = heir ? heir : d->m_nextFile;
        if (heir) {
            heir->m_prevPage = nullptr;
            heir->m_nextFile = d->m_nextFile;
            heir->m_prevFile = d->m_prevFile;
            if (d->m_nextFile)
                d->m_nextFile->m_prevFile = heir;
        } else if (d->m_nextFile) {
            d->m_nextFile->m_prevFile = d->m_prevFile;
        }
        if (d->m_prevFile)
            d->m_prevFile->m_nextFile = replacement;
        else
            m_first = replacement;
    }
    d->m_nextPage = d->m_prevPage = d->m_nextFile = d->m_prevFile = nullptr;
}
