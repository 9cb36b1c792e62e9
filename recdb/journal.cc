/*
 * Saves the old bytes of data pages in a journal file before they are overwritten or cut off, so
 * that an unfinished change can be undone. AddFile comes first, as its order gives the file
 * numbers that the records carry. BeforeWrite and BeforeResize run ahead of the data change; the
 * first call starts the journal through Begin, and Commit ends the change by deleting it. A
 * journal found at opening is checked by Recover, and Replay puts its pages and the first file
 * sizes back.
 */
#include "recdb/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "recdb/container.h"
#include "recdb/journallayout.h"

namespace {

uint32_t NewSalt()
{
    // The count keeps salts apart when the clock gives the same reading twice: counts 1 and 2 mix
    // in 0x9E3779B9 and 0x3C6EF372.
    static uint32_t s_count = 0;
    const uint64_t now = static_cast<uint64_t>(ClOsEnv::Current().NowNanos());
    return static_cast<uint32_t>(now ^ (now >> 32)) ^ (++s_count * 0x9E3779B9u);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

DbJournal::DbJournal(std::string path, bool writable)
    : m_path(std::move(path)), m_folder(FolderOf(m_path)), m_writable(writable), m_record(kJnlRecordSize)
{
}

DbJournal::~DbJournal() = default;

int DbJournal::AddFile(const std::string& name, ClOsFile* file)
{
    File entry;
    entry.m_name = name;
    entry.m_file = file;
    m_files.push_back(std::move(entry));
    return static_cast<int>(m_files.size() - 1);
}

void DbJournal::ForgetFile(int number)
{
    if (number >= 0 && static_cast<size_t>(number) < m_files.size())
        m_files[number].m_file = nullptr;
}

// The failure sticks: nothing here clears m_failed, so later writes, resizes, announcements and
// commits are refused.
bool DbJournal::Fail()
{
    m_failed = true;
    return false;
}

bool DbJournal::Begin()
{
    if (m_journal)
        return true;
    if (m_failed || !m_writable)
        return false;
    JnlHeader header;
    header.m_salt = m_salt = NewSalt();
    for (File& file : m_files) {
        if (!file.m_file || file.m_file->GetSize(&file.m_firstSize) != 0)
            return false;
        // Rounded up so that a partial last page counts: kDbPageSize + 1 bytes make 2 pages, an
        // empty file 0.
        file.m_firstPages = (file.m_firstSize + kDbPageSize - 1) / kDbPageSize;
        file.m_logged.assign(file.m_firstPages, false);
        header.m_files.push_back(JnlFileEntry{file.m_firstSize, file.m_name});
    }
    const std::vector<uint8_t> bytes = JnlEncodeHeader(header);
    ClOsEnv& env = ClOsEnv::Current();
    std::unique_ptr<ClOsFile> journal;
    // Until the header is synced no data byte has changed: a failed open
    // or write leaves at most a torn journal, and the next try starts over.
    if (env.OpenFile(m_path, kOsOpenRead | kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &journal) != 0 ||
        journal->WriteAt(0, bytes.data(), bytes.size()) != 0)
        return false;
    if (journal->Sync() != 0 || env.SyncDir(m_folder) != 0)
        return Fail();
    m_journal = std::move(journal);
    m_end = bytes.size();
    m_unsynced = false;
    return true;
}

// Saves a page as it was at Begin, once per change, since a second image could hold bytes already
// changed. Pages the file did not have then need none: Replay cuts the file back to its first
// size.
bool DbJournal::LogPage(File& file, uint32_t number, uint64_t page)
{
    if (page >= file.m_firstPages || file.m_logged[page])
        return true;
    uint8_t* bytes = m_record.data() + 8;
    size_t done = 0;
    if (file.m_file->ReadAt(page * kDbPageSize, bytes, kDbPageSize, &done) != 0)
        return false;
    // A partial last page reads short, and the rest of the shared buffer may still hold an earlier
    // record's bytes.
    std::memset(bytes + done, 0, kDbPageSize - done);
    JnlSealRecord(m_record.data(), m_salt, number, static_cast<uint32_t>(page));
    if (m_journal->WriteAt(m_end, m_record.data(), kJnlRecordSize) != 0)
        return false;  // not counted: the next try writes the record at the same place
    m_end += kJnlRecordSize;
    file.m_logged[page] = true;
    m_unsynced = true;
    return true;
}

bool DbJournal::SyncRecords()
{
    if (m_unsynced && m_journal->Sync() != 0)
        return Fail();
    m_unsynced = false;
    return true;
}

bool DbJournal::BeforeWrite(int number, uint64_t offset, uint64_t count)
{
    if (m_failed || !Begin())
        return false;
    // Without this, offset + count - 1 would wrap round for an empty write at offset 0.
    if (count == 0)
        return true;
    File& file = m_files[number];
    for (uint64_t page = offset / kDbPageSize; page <= (offset + count - 1) / kDbPageSize; ++page) {
        if (page >= file.m_firstPages)
            break;
        if (!LogPage(file, static_cast<uint32_t>(number), page))
            return false;
    }
    return SyncRecords();
}

// With 5 first pages, a new size of 2 * kDbPageSize logs pages 2, 3 and 4; 5 * kDbPageSize or more
// logs none.
bool DbJournal::BeforeResize(int number, uint64_t size)
{
    if (m_failed || !Begin())
        return false;
    File& file = m_files[number];
    // The page that holds the new end loses its tail; the ones after it go.
    for (uint64_t page = size / kDbPageSize; page < file.m_firstPages; ++page) {
        if (!LogPage(file, static_cast<uint32_t>(number), page))
            return false;
    }
    return SyncRecords();
}

// Logs pages without syncing them: m_unsynced stays set, so the next BeforeWrite or BeforeResize
// syncs the whole batch at once. Until then the pages must not be overwritten.
bool DbJournal::Announce(int number, const std::vector<uint32_t>& pages)
{
    if (m_failed || !Begin())
        return false;
    for (uint32_t page : pages) {
        if (!LogPage(m_files[number], static_cast<uint32_t>(number), page))
            return false;
    }
    return true;
}

// The folder sync makes the removal last; without it the old journal could reappear after a crash
// and undo a committed change.
bool DbJournal::RemoveJournal()
{
    ClOsEnv& env = ClOsEnv::Current();
    return env.RemoveFile(m_path) == 0 && env.SyncDir(m_folder) == 0;
}

// Deleting the journal is the commit point. The old pages are gone after it, so the caller must
// sync the data files first; that is not done here.
bool DbJournal::Commit()
{
    if (m_failed)
        return false;
    if (!m_journal)
        return true;
    m_journal.reset();
    // m_journal is already empty here, so without Fail the next Begin would truncate a journal
    // that may still be needed.
    if (!RemoveJournal())
        return Fail();
    for (File& file : m_files)
        file.m_logged.clear();
    m_end = 0;
    return true;
}

bool DbJournal::Recover(std::string* refusal)
{
    refusal->clear();
    m_leftMidChange = false;
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    const int found = env.Stat(m_path, &info);
    if (found == ENOENT || found == ENOTDIR)
        return true;
    const std::string name = m_path.substr(m_path.find_last_of('/') + 1);
    std::unique_ptr<ClOsFile> journal;
    if (found != 0 || info.m_isDir || env.OpenFile(m_path, kOsOpenRead, &journal) != 0) {
        *refusal = "The base's journal " + name + " cannot be read: " + std::strerror(found ? found : EIO);
        return false;
    }
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(info.m_size, kJnlMaxHeader)));
    size_t done = 0;
    if (journal->ReadAt(0, head.data(), head.size(), &done) != 0) {
        *refusal = "The base's journal " + name + " cannot be read.";
        return false;
    }
    head.resize(done);
    JnlHeader header;
    size_t headerSize = 0;
    switch (JnlDecodeHeader(head.data(), head.data() + head.size(), &header, &headerSize)) {
    case JnlHeaderState::kTorn:
        // Cut short before any data byte changed: nothing to put back.
        if (m_writable)
            (void)RemoveJournal();
        return true;
    case JnlHeaderState::kForeign:
        *refusal = name + " beside the base is not a journal of this program; move it away to open the base.";
        return false;
    case JnlHeaderState::kSound:
        break;
    }
    // Records name a file by number only, so count, names and order must all match: a, b against
    // b, a is refused, or pages would land in the wrong file.
    bool same = header.m_files.size() == m_files.size();
    for (size_t i = 0; same && i < m_files.size(); ++i)
        same = header.m_files[i].m_name == m_files[i].m_name;
    if (!same) {
        *refusal = "The journal " + name + " names other data files than the base; move it away to open the base.";
        return false;
    }
    if (!m_writable) {
        m_leftMidChange = true;
        *refusal = "The base was left in the middle of a change; open it for writing once so that its last "
                   "flushed state is restored from " + name + ".";
        return false;
    }
    // Replay reads through these members. The journal is dropped afterwards, or Begin would take
    // it for one already started.
    m_journal = std::move(journal);
    m_salt = header.m_salt;
    m_end = headerSize;
    const bool replayed = Replay(header, info.m_size, refusal);
    m_journal.reset();
    m_end = 0;
    return replayed;
}

bool DbJournal::Replay(const JnlHeader& header, uint64_t size, std::string* refusal)
{
    const std::string name = m_path.substr(m_path.find_last_of('/') + 1);
    const auto failed = [&] {
        *refusal = "The base cannot be restored from its journal " + name +
                   ": its files could not be written. The journal is kept for the next try.";
        return false;
    };
    // First the records that verify, each checked against the header,
    // before anything is written: a journal is applied whole or not at all.
    uint64_t end = m_end;
    // Stops at the first record that is incomplete or does not decode: with two and a half records
    // after the header, end stays behind the second.
    for (; end + kJnlRecordSize <= size; end += kJnlRecordSize) {
        size_t done = 0;
        if (m_journal->ReadAt(end, m_record.data(), kJnlRecordSize, &done) != 0)
            return failed();
        JnlRecord record;
        if (done < kJnlRecordSize || !JnlDecodeRecord(m_record.data(), m_salt, &record))
            break;  // the tail a crash cut short (rule 2: its pages were never overwritten)
        if (record.m_file >= header.m_files.size() ||
            record.m_page >= (header.m_files[record.m_file].m_size + kDbPageSize - 1) / kDbPageSize) {
            *refusal = "The journal " + name + " holds pages the base never had; move it away to open the base.";
            return false;
        }
    }
    // The records are read again, since the first pass kept none. Whole pages are written, which
    // can stretch a file past its first size until SetSize cuts it below. After a crash here the
    // journal is still there, and the next replay writes the same bytes again.
    for (uint64_t at = m_end; at < end; at += kJnlRecordSize) {
        size_t done = 0;
        JnlRecord record;
        if (m_journal->ReadAt(at, m_record.data(), kJnlRecordSize, &done) != 0 || done < kJnlRecordSize ||
            !JnlDecodeRecord(m_record.data(), m_salt, &record) ||
            m_files[record.m_file].m_file->WriteAt(uint64_t{record.m_page} * kDbPageSize, record.m_bytes,
                                                   kDbPageSize) != 0)
            return failed();
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].m_file->SetSize(header.m_files[i].m_size) != 0 || m_files[i].m_file->Sync() != 0)
            return failed();
    }
    // Comes after every file is synced, or a crash could lose both the restored pages and their
    // source.
    if (!RemoveJournal())
        return failed();
    return true;
}
