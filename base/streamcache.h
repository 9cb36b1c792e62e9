// ClStreamCache: a fixed array of records that keep files extracted from
// cabinets (and the headers of cabinets already read) in memory, so that
// opening an entry again costs no extraction.
//
// A record is found by its cabinet path and entry name, both compared
// ignoring case; a header record has no name. Entry records are counted by
// the streams that use them: a record whose count has fallen to 0 keeps its
// data for later opens until its slot is needed, and then the record that
// was looked up least recently goes first. Header records are never counted
// and may be replaced at any time.
//
// Ownership: SetInfo takes over an entry's data block (allocated with
// malloc) and copies a header's bytes; the cache frees both when the record
// is destroyed. A block that SetInfo does not take (-1) stays the caller's.
//
// One process-wide cache of 32 records serves every cabinet-entry stream
// (Process()). Like its users it runs on the GUI thread only and is not
// locked. A cache owns its records, so it cannot be copied.
#pragma once

#include "platform/win/types.h"

struct ClStreamCacheRecord {
    char* m_path = nullptr;          // cabinet's full path (heap copy)
    char* m_name = nullptr;          // entry's name (heap copy); null for a header record
    unsigned char* m_data = nullptr;
    int m_flag = 0;
    DWORD m_size = 0;
    int m_refCount = 0;
    DWORD m_stamp = 0;               // the use counter at the last lookup
    // The entry's DOS date, time and attributes, set by the stream that
    // registered it, so that a stream served from the cache reports them too.
    WORD m_date = 0;
    WORD m_time = 0;
    WORD m_attribs = 0;
};

class ClStreamCache {
public:
    explicit ClStreamCache(int count);
    ~ClStreamCache();
    ClStreamCache(const ClStreamCache&) = delete;
    ClStreamCache& operator=(const ClStreamCache&) = delete;

    // The process-wide cache of 32 records.
    static ClStreamCache& Process();

    // The index of the first record for path and, when name is given, that
    // entry; with a null name, the path's header record. Marks the record as
    // just used. -1 when none.
    int GetInfo(const char* path, const char* name) const;
    // The first free slot; else the unreferenced record with the smallest
    // stamp; -1 when every record is referenced.
    int GetEmpty() const;
    // Registers data for path and name (see the header comment) and returns
    // its index; -1 when the record exists with another block or flag, or no
    // slot can be had (the caller keeps data).
    int SetInfo(const char* path, const char* name, unsigned char* data, int flag, unsigned int size);
    // The record, or null for an index outside the array or a free slot.
    ClStreamCacheRecord* GetRecord(int index) const;
    // The count grows by 1; returns the count before, -1 for a bad index.
    int AddRef(int index);
    // A count above 0 falls by 1 and is returned; a record whose count is
    // already 0 is destroyed and -1 returned; -1 for a bad index or free slot.
    int Release(int index);

    int GetCount() const { return m_count; }

    // Destroys every record that no stream references.
    void TestDropUnreferenced();

    // The use counter, incremented on every successful lookup.
    static DWORD m_dwRang;

private:
    void Destroy(int index);

    ClStreamCacheRecord** m_records;
    int m_count;
};
