// The page cache's bookkeeping: one descriptor per page buffer, the two
// least-recently-used lists, and the page index: a hash table from (data
// file, page number) to the descriptor, and the data files in a fixed
// order, each with a list of its cached pages.
//
// Nothing here allocates after the cache is made: descriptors live in the
// cache's one table, the hash table is sized once for it (Init), and the
// lists only link them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class DB_DATA_FILE;

struct MmDescriptor {
    uint8_t* m_buffer = nullptr;        // fixed for the descriptor's life
    MmDescriptor* m_newer = nullptr;    // LRU links (newer: towards the head)
    MmDescriptor* m_older = nullptr;
    MmDescriptor* m_nextFile = nullptr; // file-list links, used by a file's first page only
    MmDescriptor* m_prevFile = nullptr;
    MmDescriptor* m_nextPage = nullptr; // the same file's pages, in no order
    MmDescriptor* m_prevPage = nullptr;
    MmDescriptor* m_hashNext = nullptr; // the next descriptor in its hash bucket
    DB_DATA_FILE* m_file = nullptr;     // null: no page
    int16_t m_fixCount = 0;
    int16_t m_changeCount = 0;
    uint32_t m_page = 0;
    uint8_t m_state = 0;
    bool m_checked = false;             // the contents were checked since the page was read (MmNoteChecked)
};

// One LRU list: head most recent, tail the next victim. A descriptor in a
// list carries MM_STATE_IN_LRU.
class MmLruList {
public:
    MmDescriptor* Head() const { return m_head; }
    MmDescriptor* Tail() const { return m_tail; }
    void PushHead(MmDescriptor* d);
    void PushTail(MmDescriptor* d);
    // d must be in this list.
    void Remove(MmDescriptor* d);
    void Clear() { m_head = m_tail = nullptr; }

private:
    MmDescriptor* m_head = nullptr;
    MmDescriptor* m_tail = nullptr;
};

class MmPageIndex {
public:
    // Sizes the hash table for a cache of `pages` descriptors; the only allocation.
    void Init(uint16_t pages);
    MmDescriptor* Find(const DB_DATA_FILE* file, uint32_t page) const;
    // A cached page of file (the head of its page list), or null.
    MmDescriptor* FirstPage(const DB_DATA_FILE* file) const;
    // The head page of the first file.
    MmDescriptor* FirstFile() const { return m_first; }
    // The head page of the first file that comes after file in the fixed order, or null.
    MmDescriptor* FileAfter(const DB_DATA_FILE* file) const;
    // d carries its file and page, which must not be cached yet.
    void Insert(MmDescriptor* d);
    void Remove(MmDescriptor* d);
    void Clear();
    // The cached pages of file in ascending page order, written to out
    // (room for every descriptor of the cache); their number.
    size_t PagesInOrder(const DB_DATA_FILE* file, MmDescriptor** out) const;

private:
    MmDescriptor*& Bucket(const DB_DATA_FILE* file, uint32_t page) const;

    MmDescriptor* m_first = nullptr;
    // The page found last, always one in the index: a record operation asks
    // for the same page many times in a row.
    mutable MmDescriptor* m_last = nullptr;
    std::unique_ptr<MmDescriptor*[]> m_buckets;
    uint32_t m_mask = 0;
};
