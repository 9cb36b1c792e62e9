// The page cache's bookkeeping: one descriptor per page buffer, the two
// least-recently-used lists, and the page index (data files in a fixed
// order, each with its cached pages in ascending page order).
//
// Nothing here allocates: descriptors live in the cache's one table and
// the lists only link them.
#pragma once

#include <cstdint>

class DB_DATA_FILE;

struct MmDescriptor {
    uint8_t* m_buffer = nullptr;        // fixed for the descriptor's life
    MmDescriptor* m_newer = nullptr;    // LRU links (newer: towards the head)
    MmDescriptor* m_older = nullptr;
    MmDescriptor* m_nextFile = nullptr; // file-list links, used by a file's first page only
    MmDescriptor* m_prevFile = nullptr;
    MmDescriptor* m_nextPage = nullptr; // the same file's pages, ascending
    MmDescriptor* m_prevPage = nullptr;
    DB_DATA_FILE* m_file = nullptr;     // null: no page
    int16_t m_fixCount = 0;
    int16_t m_changeCount = 0;
    uint32_t m_page = 0;
    uint8_t m_state = 0;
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
    MmDescriptor* Find(const DB_DATA_FILE* file, uint32_t page) const;
    // The first cached page of file, or null.
    MmDescriptor* FirstPage(const DB_DATA_FILE* file) const;
    // The first page of the first file.
    MmDescriptor* FirstFile() const { return m_first; }
    // d carries its file and page, which must not be cached yet.
    void Insert(MmDescriptor* d);
    void Remove(MmDescriptor* d);
    void Clear() { m_first = nullptr; }

private:
    MmDescriptor* m_first = nullptr;
};
