// ClSrvFVoc: a word vocabulary kept in a file and indexed in memory by a
// ClHash<char[]> that maps each word to its offset. Exported for other
// programs; nothing in the system uses it.
//
// The file:
//   OFFSET  SIZE  MEANING
//   0       4     header size H (little-endian)
//   4       H     header area, left to the file's owner
//   4+H     ...   the word area: NUL-terminated words one after another
// A word's offset is its position in the word area.
//
// Contracts:
// - Added words are written to the file at once. The view of the file's
//   bytes (read whole when the file is opened) is renewed only by GetAt when
//   it meets an offset beyond it; a renewal invalidates pointers GetAt gave
//   earlier.
// - A file whose header size points past its end is refused by Open; the
//   view always ends in a NUL, so the last word of a damaged file still ends
//   inside it.
// - After RemoveAll the file is empty (its header is gone as well): Add
//   refuses until the vocabulary is made again with Create.
#pragma once

#include <memory>
#include <vector>

#include "base/hash.h"
#include "platform/win/types.h"

class ClSrvFVoc {
public:
    // What Find and Add answer when they have no offset to give.
    static constexpr DWORD kNoWord = 0xFFFFFFFF;

    ClSrvFVoc();
    virtual ~ClSrvFVoc();
    ClSrvFVoc(const ClSrvFVoc&) = delete;
    ClSrvFVoc& operator=(const ClSrvFVoc&) = delete;

    // Closes what is open, creates the file (and its folders) when it does
    // not exist, or truncates it when overwrite is set; writes the header
    // size, reserves headerSize bytes and builds an empty index. 1, or 0 with
    // everything closed.
    int Create(const char* name, DWORD buckets, DWORD headerSize, int overwrite);
    // Closes what is open and opens an existing, non-empty file, read-only
    // (shared for reading) or read-write (not shared); builds the index when
    // opened read-write or when buildIndex is set. 1, or 0 with everything closed.
    int Open(const char* name, int readOnly, int buildIndex, DWORD buckets);
    // The word at offset of the word area; null when nothing is open, the
    // offset lies beyond the words, or the view cannot be renewed (then the
    // file is closed).
    const char* GetAt(DWORD offset);
    // The word's offset, or kNoWord when it is absent or there is no index.
    DWORD Find(const char* word);
    // The word's offset, appending it first when it is absent; kNoWord without
    // an index, for a read-only or emptied vocabulary, or when the file cannot be written.
    DWORD Add(const char* word);
    // Adds every word of other in file order; 1, or 0 without an index or when one word fails.
    int Add(ClSrvFVoc& other);
    // Cuts the file to 0 bytes and empties the index (same bucket count);
    // 0 for a read-only vocabulary or when nothing is open.
    int RemoveAll();
    // Rebuilds the index from the word area; 0 when the new table cannot be set up.
    int CreateHash(DWORD buckets);
    // Releases index, view and file; 1.
    int Close();

private:
    uint64_t WordAreaStart() const { return 4ull + m_headerSize; }
    DWORD WordAreaSize() const { return static_cast<DWORD>(m_fileSize - WordAreaStart()); }
    bool HasWordArea() const { return m_file != INVALID_HANDLE_VALUE && m_fileSize >= WordAreaStart(); }
    // Reads the whole file into the view; false on a read failure.
    bool ReadView();
    bool OpenedFile(HANDLE file, bool readOnly);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_readOnly = false;
    DWORD m_headerSize = 0;
    uint64_t m_fileSize = 0;              // the file's size, words appended included
    std::vector<char> m_view;             // the file's bytes as last read, plus a closing NUL
    std::unique_ptr<ClHash<char[]>> m_index;
    DWORD m_buckets = 0;
};
