// The page cache: request processing, victims, reads and writes.
//
// Rules of write-back (the cache's half of flush, undo and close):
//  1. A changed page is written before its buffer serves another page
//     (TakeVictim -> DropPage); a page whose write fails keeps its buffer,
//     its changes and its place in the index, is marked
//     MM_STATE_WRITE_FAILED and leaves the LRU lists, so no victim choice
//     can reuse it (DropPage).
//  2. Every failed write or grow latches 503 in its data file
//     (DB_DATA_FILE::NoteError); the file reports it until it is closed.
//  3. Undo's bits (MM_UNCHANGED | MM_RESET | MM_DROP) bring every change
//     count to 0 before the drop, so nothing is written (ApplyBits).
//  4. Before a file is closed its pages are dropped and then detached: a
//     page whose write failed is forgotten unwritten, so no descriptor ever
//     points at a closed file (MmDetachFile).
//  5. A buffer handed out holds exactly the page's bytes: what lies past
//     the end of the file reads as zeros, and a page that grows the file
//     starts from zeros (ReadPage).
#include "recdb/pagecache.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/mman.h>

#include "recdb/dbopen.h"
#include "recdb/pagecachelists.h"

namespace {

// The buffer area is an anonymous mapping: its pages arrive zeroed, and
// only when first touched, so a large cache costs nothing until it fills.
struct AreaUnmap {
    size_t m_bytes = 0;
    void operator()(uint8_t* p) const { ::munmap(p, m_bytes); }
};

struct MmCache {
    uint16_t m_size = 0;                       // descriptors; 0 while no cache exists
    std::unique_ptr<MmDescriptor[]> m_table;
    std::unique_ptr<uint8_t, AreaUnmap> m_area;
    MmLruList m_free;
    MmLruList m_released;
    MmPageIndex m_index;
    std::unique_ptr<MmDescriptor*[]> m_order;  // a file's pages in page order (MmApplyToFile)
};

MmCache g_cache;
int g_openCount = 0;
uint16_t g_nextSize = 4096;
MM_ERROR_HOOK g_hook = nullptr;

bool CacheUsable()
{
    return g_cache.m_size >= 2;
}

MmLruList& ListOf(const MmDescriptor* d)
{
    return (d->m_state & MM_STATE_RELEASED_LIST) ? g_cache.m_released : g_cache.m_free;
}

void LeaveLru(MmDescriptor* d)
{
    if (d->m_state & MM_STATE_IN_LRU)
        ListOf(d).Remove(d);
}

// The descriptor of a page buffer, or null for an address that is not the
// start of one.
MmDescriptor* DescriptorOf(const uint8_t* buffer)
{
    if (!CacheUsable() || !buffer)
        return nullptr;
    const uint8_t* area = g_cache.m_area.get();
    const uintptr_t start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t at = reinterpret_cast<uintptr_t>(buffer);
    if (at < start || (at - start) % kDbPageSize != 0 || (at - start) / kDbPageSize >= g_cache.m_size)
        return nullptr;
    return &g_cache.m_table[(at - start) / kDbPageSize];
}

// A page the holders own: cached and out of the LRU lists.
bool IsHeld(const MmDescriptor* d)
{
    return d && d->m_file && !(d->m_state & MM_STATE_IN_LRU);
}

void Forget(MmDescriptor* d)
{
    g_cache.m_index.Remove(d);
    d->m_file = nullptr;
    d->m_page = 0;
    d->m_fixCount = 0;
    d->m_changeCount = 0;
    d->m_state = 0;
    d->m_checked = false;
}

// Repeats op while it fails and the hook asks for another try.
template <typename Op>
DB_DATA_FILE::PageIo WithRetry(DB_DATA_FILE* file, Op op)
{
    for (;;) {
        DB_DATA_FILE::PageIo io = op();
        if (io != DB_DATA_FILE::PageIo::kIoFailed || !g_hook || g_hook(file) != 1)
            return io;
    }
}

uint16_t WritePage(MmDescriptor* d)
{
    DB_DATA_FILE::PageIo io = WithRetry(d->m_file, [d] { return d->m_file->WritePage(d->m_page, d->m_buffer); });
    if (io == DB_DATA_FILE::PageIo::kOk) {
        d->m_state &= static_cast<uint8_t>(~MM_STATE_WRITE_FAILED);
        return 0;
    }
    if (io == DB_DATA_FILE::PageIo::kSeekFailed)
        return kDbErrSeek;
    d->m_file->NoteError(kDbErrPageWrite);
    return kDbErrPageWrite;
}

uint16_t ReadPage(MmDescriptor* d, uint16_t bits)
{
    DB_DATA_FILE* file = d->m_file;
    d->m_checked = false;
    bool grow = false;
    if (bits & MM_EXTEND) {
        const uint64_t size = file->GetSize();
        if (size == kDbBadPosition)
            return kDbErrPageRead;
        const uint64_t end = (uint64_t{d->m_page} + 1) * kDbPageSize;
        if (size < end) {
            if (!(bits & MM_CHANGED))
                return kDbErrBeyondEnd;
            grow = true;
        }
    }
    // ReadPage zeros what lies past the end, so a page that grows the file
    // starts from its existing bytes, if any, and zeros.
    DB_DATA_FILE::PageIo io = WithRetry(file, [d] { return d->m_file->ReadPage(d->m_page, d->m_buffer); });
    if (io == DB_DATA_FILE::PageIo::kSeekFailed)
        return kDbErrSeek;
    if (io != DB_DATA_FILE::PageIo::kOk) {
        std::memset(d->m_buffer, 0, kDbPageSize);
        return kDbErrPageRead;
    }
    if (grow) {
        io = WithRetry(file, [d] {
            return d->m_file->SetPageCount(uint64_t{d->m_page} + 1) ? DB_DATA_FILE::PageIo::kOk
                                                                     : DB_DATA_FILE::PageIo::kIoFailed;
        });
        if (io != DB_DATA_FILE::PageIo::kOk) {
            file->NoteError(kDbErrPageWrite);
            return kDbErrPageWrite;
        }
    }
    return 0;
}

// Takes d out of its LRU list and out of the cache, writing it first when
// changed. When the write fails, d keeps its page and changes, is marked
// and stays out of the lists (rule 1).
uint16_t DropPage(MmDescriptor* d)
{
    LeaveLru(d);
    if (!d->m_file)
        return 0;
    if (d->m_changeCount != 0) {
        const uint16_t error = WritePage(d);
        if (error) {
            d->m_state |= MM_STATE_WRITE_FAILED;
            return error;
        }
    }
    Forget(d);
    return 0;
}

MmDescriptor* TakeVictim(uint16_t* error)
{
    MmDescriptor* d = g_cache.m_free.Tail();
    if (!d)
        d = g_cache.m_released.Tail();
    if (!d) {
        *error = kDbErrCacheFull;
        return nullptr;
    }
    *error = DropPage(d);
    if (*error)
        return nullptr;
    d->m_state = 0;
    return d;
}

// Puts an unfixed page that is in no list at the head of its list. A page
// whose write failed stays out while it holds unwritten changes (rule 1);
// once its changes are given up it is an ordinary page again.
void Rehome(MmDescriptor* d)
{
    if ((d->m_state & MM_STATE_WRITE_FAILED) && d->m_changeCount == 0)
        d->m_state &= static_cast<uint8_t>(~MM_STATE_WRITE_FAILED);
    if (d->m_fixCount == 0 && !(d->m_state & MM_STATE_IN_LRU) && !(d->m_state & MM_STATE_WRITE_FAILED))
        ListOf(d).PushHead(d);
}

int16_t Bump(int16_t v, int delta)
{
    return static_cast<int16_t>(std::clamp(v + delta, 0, 0x7FFF));
}

void ApplyCounts(MmDescriptor* d, uint16_t bits)
{
    if (bits & MM_FIX)
        d->m_fixCount = Bump(d->m_fixCount, 1);
    if (bits & (MM_RELEASE_KEEP | MM_RELEASE)) {
        d->m_fixCount = Bump(d->m_fixCount, -1);
        if (bits & MM_RELEASE_KEEP)
            d->m_state |= MM_STATE_RELEASED_LIST;
        else
            d->m_state &= static_cast<uint8_t>(~MM_STATE_RELEASED_LIST);
    }
    if (bits & MM_RESET) {
        d->m_fixCount = 0;
        if (d->m_changeCount != 0)
            d->m_changeCount = 1;
    }
    if (bits & MM_CHANGED)
        d->m_changeCount = Bump(d->m_changeCount, 1);
    if (bits & MM_UNCHANGED)
        d->m_changeCount = Bump(d->m_changeCount, -1);
}

// The bits that only count: fixes, releases and changed marks.
constexpr uint16_t kCountingBits = MM_FIX | MM_RELEASE_KEEP | MM_RELEASE | MM_CHANGED | MM_UNCHANGED;
// The bits that only count or take and give back exclusive use. MM_EXTEND
// acts only with a read, which a cached page does not get.
constexpr uint16_t kNoIoBits = kCountingBits | MM_EXCLUSIVE | MM_END_EXCLUSIVE | MM_EXTEND;

// Whether a request on the cached page d only counts and marks: no bit
// reads, writes or drops the page, d is not waiting after a failed write,
// and it is not taken exclusively unless the request ends that first (a
// request refused as exclusive goes the general way). Most requests are
// such, the search for room's and a move's exclusive takes among them, and
// CountOnly serves them with the outcome PageRequest would give.
bool OnlyCounts(const MmDescriptor* d, uint16_t bits)
{
    if ((bits & ~kNoIoBits) != 0 || (d->m_state & MM_STATE_WRITE_FAILED) != 0)
        return false;
    return (d->m_state & MM_STATE_EXCLUSIVE) == 0 || (bits & MM_END_EXCLUSIVE) != 0;
}

// d, a page OnlyCounts accepts, out of the LRU lists.
uint8_t* CountOnly(MmDescriptor* d, uint16_t bits)
{
    if (bits & MM_END_EXCLUSIVE)
        d->m_state &= static_cast<uint8_t>(~MM_STATE_EXCLUSIVE);
    if (bits & MM_EXCLUSIVE)
        d->m_state |= MM_STATE_EXCLUSIVE;
    // A plain fix, a changed fix and a plain release are most requests:
    // their counts change without the other bits' tests.
    if (bits == MM_FIX) {
        d->m_fixCount = Bump(d->m_fixCount, 1);
    } else if (bits == (MM_FIX | MM_CHANGED)) {
        d->m_fixCount = Bump(d->m_fixCount, 1);
        d->m_changeCount = Bump(d->m_changeCount, 1);
    } else if (bits == MM_RELEASE_KEEP) {
        d->m_fixCount = Bump(d->m_fixCount, -1);
        d->m_state |= MM_STATE_RELEASED_LIST;
    } else {
        ApplyCounts(d, bits);
    }
    if (d->m_fixCount == 0 && d->m_changeCount != 0)
        d->m_changeCount = 1;
    Rehome(d);
    return d->m_buffer;
}

// The request of one page; the buffer, or null with the error in *error.
uint8_t* PageRequest(MmDescriptor* d, uint16_t bits, DB_DATA_FILE* file, uint32_t page, uint16_t* error)
{
    *error = 0;
    bool created = false;
    if (!d) {
        if (!(bits & (MM_FIX | MM_READ))) {
            *error = kDbErrSeek;
            return nullptr;
        }
        d = g_cache.m_index.Find(file, page);
        if (d) {
            LeaveLru(d);
        } else {
            d = TakeVictim(error);
            if (!d)
                return nullptr;
            d->m_file = file;
            d->m_page = page;
            d->m_fixCount = 0;
            d->m_changeCount = 0;
            g_cache.m_index.Insert(d);
            bits |= MM_READ;
            created = true;
        }
    }
    if (bits & MM_END_EXCLUSIVE)
        d->m_state &= static_cast<uint8_t>(~MM_STATE_EXCLUSIVE);
    if (d->m_state & MM_STATE_EXCLUSIVE) {
        *error = kDbErrExclusive;
        Rehome(d);
        return nullptr;
    }
    if (bits & MM_EXCLUSIVE)
        d->m_state |= MM_STATE_EXCLUSIVE;

    if (bits & MM_READ) {
        *error = ReadPage(d, bits);
        if (*error) {
            if (created) {
                Forget(d);
                g_cache.m_free.PushTail(d);
            } else {
                Rehome(d);
            }
            return nullptr;
        }
    }

    ApplyCounts(d, bits);

    if ((bits & MM_WRITE_BACK) && d->m_changeCount != 0) {
        *error = WritePage(d);
        if (*error) {
            d->m_state |= MM_STATE_WRITE_FAILED;
            return nullptr;
        }
        if (d->m_fixCount == 0)
            d->m_changeCount = 0;
    }
    if (d->m_fixCount == 0 && d->m_changeCount != 0)
        d->m_changeCount = 1;

    if (bits & MM_DROP) {
        *error = DropPage(d);
        if (*error)
            return nullptr;
        g_cache.m_free.PushTail(d);
        return d->m_buffer;
    }
    Rehome(d);
    return d->m_buffer;
}

// The checks every buffer operation shares: 501 without a cache, 507 for a count other than 1.
bool CheckCall(int count)
{
    _db_error = 0;
    if (!CacheUsable()) {
        _db_error = kDbErrNoCache;
        return false;
    }
    if (count != 1) {
        _db_error = kDbErrPageCount;
        return false;
    }
    return true;
}

void CreateCache()
{
    const uint16_t size = g_nextSize;
    if (size < 2)
        return;  // too small to hold a page and a victim: every request gets 501
    g_cache.m_table = std::make_unique<MmDescriptor[]>(size);
    g_cache.m_order = std::make_unique<MmDescriptor*[]>(size);
    g_cache.m_index.Init(size);
    const size_t bytes = size_t{size} * kDbPageSize;
    void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        g_cache.m_table.reset();
        g_cache.m_order.reset();
        g_cache.m_index.Clear();
        return;
    }
    // Large pages where the system offers them: a growing base then takes
    // one fault per 2 MiB of cache instead of one per page buffer.
    ::madvise(area, bytes, MADV_HUGEPAGE);
    g_cache.m_area = std::unique_ptr<uint8_t, AreaUnmap>(static_cast<uint8_t*>(area), AreaUnmap{bytes});
    g_cache.m_size = size;
    // The last descriptor at the head, the first at the tail.
    for (uint16_t i = 0; i < size; ++i) {
        MmDescriptor* d = &g_cache.m_table[i];
        d->m_buffer = g_cache.m_area.get() + size_t{i} * kDbPageSize;
        g_cache.m_free.PushHead(d);
    }
}

void ReleaseCache()
{
    g_cache.m_free.Clear();
    g_cache.m_released.Clear();
    g_cache.m_index.Clear();
    g_cache.m_table.reset();
    g_cache.m_order.reset();
    g_cache.m_area.reset();
    g_cache.m_size = 0;
}

}  // namespace

bool MmSetCacheSize(uint16_t pages)
{
    if (g_openCount > 0)
        return false;
    g_nextSize = pages;
    return true;
}

uint16_t MmGetCacheSize()
{
    return g_nextSize;
}

void MmSetErrorHook(MM_ERROR_HOOK hook)
{
    g_hook = hook;
}

uint8_t* MmGetPage(DB_DATA_FILE* file, uint32_t page, int count, uint16_t bits)
{
    if (!CheckCall(count))
        return nullptr;
    if (!file) {
        _db_error = kDbErrSeek;
        return nullptr;
    }
    if (bits & MM_PRESENT_ONLY) {
        MmDescriptor* d = g_cache.m_index.Find(file, page);
        if (!IsHeld(d))
            return nullptr;
        if (bits & MM_END_EXCLUSIVE)
            d->m_state &= static_cast<uint8_t>(~MM_STATE_EXCLUSIVE);
        if (d->m_state & MM_STATE_EXCLUSIVE) {
            _db_error = kDbErrExclusive;
            return nullptr;
        }
        if (bits & MM_EXCLUSIVE)
            d->m_state |= MM_STATE_EXCLUSIVE;
        return d->m_buffer;
    }
    // A request that fixes a cached page and only counts needs no second look-up.
    if (bits & MM_FIX) {
        MmDescriptor* d = g_cache.m_index.Find(file, page);
        if (d && OnlyCounts(d, bits)) {
            LeaveLru(d);
            return CountOnly(d, bits);
        }
    }
    uint16_t error = 0;
    uint8_t* buffer = PageRequest(nullptr, bits, file, page, &error);
    _db_error = error;
    return buffer;
}

uint8_t* MmHeldPage(uint8_t* buffer, int count, uint16_t bits)
{
    if (!CheckCall(count))
        return nullptr;
    MmDescriptor* d = DescriptorOf(buffer);
    if (!IsHeld(d)) {
        _db_error = kDbErrSeek;
        return nullptr;
    }
    if (OnlyCounts(d, bits))
        return CountOnly(d, bits);
    uint16_t error = 0;
    uint8_t* result = PageRequest(d, bits, d->m_file, d->m_page, &error);
    _db_error = error;
    return result;
}

uint8_t* MmGetPageState(uint8_t* buffer, uint8_t* state, int16_t* fixCount, int16_t* changeCount)
{
    *state = 0;
    *fixCount = 0;
    *changeCount = 0;
    if (!CheckCall(1))
        return nullptr;
    MmDescriptor* d = DescriptorOf(buffer);
    if (!IsHeld(d))
        return nullptr;
    *state = d->m_state;
    *fixCount = d->m_fixCount;
    *changeCount = d->m_changeCount;
    return buffer;
}

uint8_t* MmGetPageOwner(uint8_t* buffer, DB_DATA_FILE** file, uint32_t* page)
{
    *file = nullptr;
    *page = 0;
    if (!CheckCall(1))
        return nullptr;
    MmDescriptor* d = DescriptorOf(buffer);
    if (!IsHeld(d))
        return nullptr;
    *file = d->m_file;
    *page = d->m_page;
    return buffer;
}

uint8_t* MmReleasePage(uint8_t* buffer, uint16_t bits)
{
    uint8_t* result = MmHeldPage(buffer, 1, bits);
    if (_db_error)
        _db_error = kDbErrPageAccess;
    return result;
}

bool MmIsChecked(const uint8_t* buffer)
{
    const MmDescriptor* d = DescriptorOf(buffer);
    return IsHeld(d) && d->m_checked;
}

void MmNoteChecked(const uint8_t* buffer)
{
    if (MmDescriptor* d = DescriptorOf(buffer); IsHeld(d))
        d->m_checked = true;
}

void MmApplyToFile(DB_DATA_FILE* file, uint16_t bits)
{
    _db_error = 0;
    if (!CacheUsable())
        return;
    uint16_t first = 0;
    const bool includeLru = (bits & (MM_DROP | MM_WRITE_BACK)) != 0;
    MmDescriptor** order = g_cache.m_order.get();
    MmDescriptor* head = file ? g_cache.m_index.FirstPage(file) : g_cache.m_index.FirstFile();
    while (head) {
        // The file's pages are taken in page order before any is changed:
        // a drop changes the file's list.
        DB_DATA_FILE* current = head->m_file;
        const size_t count = g_cache.m_index.PagesInOrder(current, order);
        for (size_t i = 0; i < count; ++i) {
            MmDescriptor* d = order[i];
            if (includeLru || !(d->m_state & MM_STATE_IN_LRU)) {
                uint16_t error = 0;
                PageRequest(d, bits, d->m_file, d->m_page, &error);
                if (error && !first)
                    first = error;
            }
        }
        head = file ? nullptr : g_cache.m_index.FileAfter(current);
    }
    _db_error = first;
}

void MmListChangedPages(DB_DATA_FILE* file, std::vector<uint32_t>* pages)
{
    pages->clear();
    if (!CacheUsable() || !file)
        return;
    MmDescriptor** order = g_cache.m_order.get();
    const size_t count = g_cache.m_index.PagesInOrder(file, order);
    for (size_t i = 0; i < count; ++i) {
        if (order[i]->m_changeCount != 0)
            pages->push_back(order[i]->m_page);
    }
}

bool MmDetachFile(DB_DATA_FILE* file)
{
    if (!CacheUsable() || !file)
        return true;
    bool lost = false;
    while (MmDescriptor* d = g_cache.m_index.FirstPage(file)) {
        LeaveLru(d);
        lost = lost || d->m_changeCount != 0;
        Forget(d);
        g_cache.m_free.PushTail(d);
    }
    return !lost;
}

void MmStart()
{
    if (g_openCount++ == 0)
        CreateCache();
}

void MmStop()
{
    if (g_openCount == 0)
        return;
    if (--g_openCount > 0)
        return;
    MmApplyToFile(nullptr, MM_WRITE_BACK);
    ReleaseCache();
}

int MmTestOpenCount()
{
    return g_openCount;
}

std::vector<int64_t> MmTestListPages(bool releasedList)
{
    std::vector<int64_t> pages;
    if (!CacheUsable())
        return pages;
    const MmLruList& list = releasedList ? g_cache.m_released : g_cache.m_free;
    for (const MmDescriptor* d = list.Head(); d; d = d->m_older)
        pages.push_back(d->m_file ? int64_t{d->m_page} : -1);
    return pages;
}
