/*
 * Keeps index files whole in memory beside a record file that is read one record at a time.
 * Opening an index loads its entries and checks their order; an append goes to file and memory
 * alike, while a lookup sorts memory alone. The dirty flag carries that difference until closing
 * rewrites the file. The offset handed back by a data append is what an index entry stores, and a
 * lookup's offsets are what the data read takes.
 */
#include "engine/wordindex/fndsynfile.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "engine/wordindex/fndsyntree.h"

int ClFndSynFile::Open(const std::string& hostPath, bool readOnly, bool create)
{
    // Close is virtual, so reopening an index first writes back the dirty entries of its old file;
    // if that fails, the new file is not opened.
    if (Close() != 0)
        return EIO;
    unsigned flags = kOsOpenRead;
    if (!readOnly)
        flags |= kOsOpenWrite;
    if (create)
        flags |= kOsOpenCreate | kOsOpenTruncate;
    std::unique_ptr<ClOsFile> file;
    if (int err = ClOsEnv::Current().OpenFile(hostPath, flags, &file))
        return err;
    uint64_t size = 0;
    if (int err = file->GetSize(&size))
        return err;
    // Record offsets are stored in 32 bits, so a larger file could not be addressed in full.
    if (size > 0xFFFFFFFFu)
        return EFBIG;
    m_file = std::move(file);
    m_size = size;
    m_readOnly = readOnly;
    return 0;
}

int ClFndSynFile::Close()
{
    // A written file's close may be the first to hear of a failed write-back.
    const int err = m_file && !m_readOnly ? m_file->Close() : 0;
    m_file.reset();
    m_readOnly = true;
    m_size = 0;
    return err;
}

int ClFndSynIndex::Open(const std::string& hostPath, bool readOnly, bool create)
{
    if (int err = ClFndSynFile::Open(hostPath, readOnly, create))
        return err;
    m_entries.clear();
    m_dirty = false;
    // Dividing and multiplying rounds down to whole entries: a 20-byte file gives 16 bytes, two
    // entries, and the next append starts at byte 16, over the tail.
    std::vector<BYTE> bytes(static_cast<size_t>(m_size / kSynEntrySize * kSynEntrySize));
    size_t done = 0;
    int err = bytes.empty() ? 0 : m_file->ReadAt(0, bytes.data(), bytes.size(), &done);
    if (!err && done != bytes.size())
        err = EIO;
    if (err) {
        (void)ClFndSynFile::Close();
        return err;
    }
    m_entries.reserve(bytes.size() / kSynEntrySize);
    for (size_t at = 0; at < bytes.size(); at += kSynEntrySize)
        m_entries.push_back({SynEntryKey(&bytes[at]), SynEntryOffset(&bytes[at])});
    m_sorted = std::is_sorted(m_entries.begin(), m_entries.end());
    if (m_readOnly && (!m_sorted || m_size % kSynEntrySize != 0)) {
        (void)ClFndSynFile::Close();
        return EILSEQ;
    }
    if (!m_sorted) {
        Sort();
        m_dirty = true;
        // A failed WriteBack leaves m_dirty set. The base Close is then called by name, which
        // drops the file without trying the same write again.
        if (!m_readOnly && (err = WriteBack()) != 0) {
            (void)ClFndSynFile::Close();
            return err;
        }
    }
    return 0;
}

int ClFndSynIndex::Close()
{
    // The write-back must come before the entries are cleared, as it takes them from memory. Its
    // error wins over one from closing the file, which is closed either way.
    const int err = m_file && !m_readOnly && m_dirty ? WriteBack() : 0;
    m_entries.clear();
    m_dirty = false;
    m_sorted = true;
    const int closed = ClFndSynFile::Close();
    return err != 0 ? err : closed;
}

void ClFndSynIndex::Sort()
{
    if (!m_sorted)
        std::sort(m_entries.begin(), m_entries.end());
    m_sorted = true;
}

int ClFndSynIndex::WriteBack()
{
    Sort();
    std::vector<BYTE> bytes(m_entries.size() * kSynEntrySize);
    for (size_t i = 0; i < m_entries.size(); ++i)
        SynSetEntry(&bytes[i * kSynEntrySize], m_entries[i].m_key, m_entries[i].m_offset);
    if (int err = bytes.empty() ? 0 : m_file->WriteAt(0, bytes.data(), bytes.size()))
        return err;
    // Also cuts off entries a failed append may have left past the end.
    if (int err = m_file->SetSize(bytes.size()))
        return err;
    m_size = bytes.size();
    m_dirty = false;
    return 0;
}

int ClFndSynIndex::Append(const std::vector<Entry>& entries)
{
    if (!m_file || m_readOnly)
        return EBADF;
    if (entries.empty())
        return 0;
    std::vector<BYTE> bytes(entries.size() * kSynEntrySize);
    for (size_t i = 0; i < entries.size(); ++i)
        SynSetEntry(&bytes[i * kSynEntrySize], entries[i].m_key, entries[i].m_offset);
    // The position comes from the entry count, not m_size, so bytes left by a failed append or
    // entries dropped by Truncate are overwritten. With 3 entries in memory the write starts at
    // byte 24.
    const uint64_t at = m_entries.size() * uint64_t{kSynEntrySize};
    if (int err = m_file->WriteAt(at, bytes.data(), bytes.size())) {
        // Whatever reached the file is overwritten when it is closed.
        m_dirty = true;
        return err;
    }
    m_size = std::max<uint64_t>(m_size, at + bytes.size());
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
    m_sorted = false;
    m_dirty = true;
    return 0;
}

void ClFndSynIndex::Truncate(size_t count)
{
    if (count >= m_entries.size())
        return;
    // Appended entries are still at the end: the index is sorted only by a
    // lookup, and the caller drops entries before any lookup can run.
    m_entries.resize(count);
    m_dirty = true;
}

std::vector<DWORD> ClFndSynIndex::Find(DWORD key)
{
    Sort();
    std::vector<DWORD> offsets;
    // Offset 0 is the lowest possible, so the search lands on the key's first entry. With (5,40),
    // (7,0), (7,90), key 7 starts at the second entry and yields 0 and 90.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{key, 0});
    for (; it != m_entries.end() && it->m_key == key; ++it)
        offsets.push_back(it->m_offset);
    return offsets;
}

int ClFndSynData::Append(const std::vector<BYTE>& packed, DWORD* offset)
{
    if (!m_file || m_readOnly)
        return EBADF;
    // The length field has 16 bits, and the record's end must fit 32 bits so that its offset does
    // too.
    if (packed.size() > 0xFFFF || m_size + 2 + packed.size() > 0xFFFFFFFFu)
        return EFBIG;
    std::vector<BYTE> record(kSynRecordHeader);
    SynSetRecordLength(record.data(), static_cast<WORD>(packed.size()));
    record.insert(record.end(), packed.begin(), packed.end());
    if (int err = m_file->WriteAt(m_size, record.data(), record.size())) {
        // A record cut short at the end is unreferenced; cut it off all the same.
        (void)m_file->SetSize(m_size);
        return err;
    }
    *offset = static_cast<DWORD>(m_size);
    // m_size moves only after a full write, so a failed append leaves the next record's start
    // unchanged. A 5-byte tree at 100 takes 7 bytes, and the next starts at 107.
    m_size += record.size();
    return 0;
}

bool ClFndSynData::Read(DWORD offset, std::vector<BYTE>* packed)
{
    // Comparing by subtraction, once offset is known to be within m_size, avoids a sum that could
    // wrap. In a 20-byte file, offset 15 leaves room for the header and at most 3 bytes.
    if (!m_file || offset > m_size || m_size - offset < kSynRecordHeader)
        return false;
    BYTE length[kSynRecordHeader];
    size_t done = 0;
    if (m_file->ReadAt(offset, length, kSynRecordHeader, &done) != 0 || done != kSynRecordHeader)
        return false;
    const size_t n = SynRecordLength(length);
    if (m_size - offset - kSynRecordHeader < n)
        return false;
    packed->resize(n);
    return n == 0 || (m_file->ReadAt(offset + kSynRecordHeader, packed->data(), n, &done) == 0 && done == n);
}

// Walks from byte 0, each length giving the next start: lengths 5 and 9 put records at 0 and 7 and
// the end at 18. An empty file is valid and gives no starts; on failure starts may hold those
// found so far.
bool ClFndSynData::RecordStarts(std::vector<DWORD>* starts)
{
    starts->clear();
    if (!m_file || m_size > 0xFFFFFFFFu)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(m_size));
    size_t done = 0;
    if (!bytes.empty() && (m_file->ReadAt(0, bytes.data(), bytes.size(), &done) != 0 || done != bytes.size()))
        return false;
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < kSynRecordHeader)
            return false;
        const size_t n = SynRecordLength(&bytes[at]);
        if (bytes.size() - at - kSynRecordHeader < n)
            return false;
        std::unique_ptr<ClFndSynTree> tree(ClFndSynTree::UnPack(&bytes[at + kSynRecordHeader], n));
        if (!tree)
            return false;
        starts->push_back(static_cast<DWORD>(at));
        at += kSynRecordHeader + n;
    }
    return true;
}
