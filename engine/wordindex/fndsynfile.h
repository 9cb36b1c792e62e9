// The three files of a synonym dictionary, each opened through the OS seam
// ("platform/win/osenv.h").
//
// "SynDict.ind" (words) and "SynHier.ind" (hierarchy items) hold 8-byte
// entries, little-endian:
//   OFFSET SIZE MEANING
//   0      4    key: the leaf's low part
//   4      4    offset of an expression record in "Synonym.dat"
// kept sorted by key, then offset; a key may repeat. "Synonym.dat" holds
// records one after the other:
//   0      2    length n
//   2      n    one packed tree ("engine/wordindex/fndsyntree.h")
//
// An index is read whole when it is opened and kept in memory; appended
// entries go to the end of the file and are sorted into place before the
// next lookup, and the file is rewritten in order when it is closed.
// Opened for writing, an index found out of order is sorted on disk, and
// bytes past its last whole entry are dropped. Opened read-only, as the
// query path opens it, such an index is damaged (it comes from discs and
// downloads, and the writer never leaves one): the open fails, as it does
// when an entry names no whole record of "Synonym.dat" (ClFndSyn).
// No lookup ever runs over an unsorted index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/lebytes.h"
#include "platform/win/osenv.h"
#include "platform/win/types.h"

constexpr size_t kSynEntrySize = 8;
constexpr size_t kSynRecordHeader = 2;
inline DWORD SynEntryKey(const BYTE* entry) { return LeLoad32(entry); }
inline DWORD SynEntryOffset(const BYTE* entry) { return LeLoad32(entry + 4); }
inline void SynSetEntry(BYTE* entry, DWORD key, DWORD offset)
{
    LeStore32(entry, key);
    LeStore32(entry + 4, offset);
}
inline size_t SynRecordLength(const BYTE* record) { return LeLoad16(record); }
inline void SynSetRecordLength(BYTE* record, WORD length) { LeStore16(record, length); }

class ClFndSynFile {
public:
    virtual ~ClFndSynFile() = default;

    // Opens hostPath (create: made or truncated, writable). 0 or an errno.
    [[nodiscard]] virtual int Open(const std::string& hostPath, bool readOnly, bool create);
    // 0 or an errno; the file is closed whatever the answer.
    [[nodiscard]] virtual int Close();
    bool IsOpen() const { return m_file != nullptr; }
    bool IsReadOnly() const { return m_readOnly; }
    uint64_t Size() const { return m_size; }

protected:
    std::unique_ptr<ClOsFile> m_file;
    bool m_readOnly = true;
    uint64_t m_size = 0;
};

class ClFndSynIndex final : public ClFndSynFile {
public:
    struct Entry {
        DWORD m_key;
        DWORD m_offset;
        auto operator<=>(const Entry&) const = default;
    };

    int Open(const std::string& hostPath, bool readOnly, bool create) override;
    // Writes a dirty index back in order first.
    int Close() override;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // Appends entries to the file; on failure the file is cut back and the
    // index in memory stays as it was. 0 or an errno.
    [[nodiscard]] int Append(const std::vector<Entry>& entries);
    size_t Count() const { return m_entries.size(); }
    // Forgets the entries appended after the first count (which must have
    // been appended since the last lookup); the file is rewritten at close.
    void Truncate(size_t count);
    // The offsets stored under key, in index order.
    std::vector<DWORD> Find(DWORD key);

private:
    // Rewrites the file from memory, in order.
    [[nodiscard]] int WriteBack();
    void Sort();

    std::vector<Entry> m_entries;
    bool m_sorted = true;
    bool m_dirty = false;  // the file differs from m_entries in order or content
};

class ClFndSynData final : public ClFndSynFile {
public:
    // Appends one record; *offset receives where it starts. 0 or an errno
    // (the file is cut back on failure).
    [[nodiscard]] int Append(const std::vector<BYTE>& packed, DWORD* offset);
    // The bytes of the record at offset; false when the record does not lie
    // whole inside the file or cannot be read.
    bool Read(DWORD offset, std::vector<BYTE>* packed);
    // Where each record starts, ascending, when the file is records one
    // after the other up to its end, each one whole packed tree; false when
    // it is not (or cannot be read).
    bool RecordStarts(std::vector<DWORD>* starts);
};
