/*
 * Keeps a database's data files as ordinary files in one folder, and passes their changes through
 * the container's rollback journal when it has one. A file registers with the journal as it opens
 * and keeps the number it gets; SetSize and Write hand that number to the journal first and touch
 * the file only if it agrees. Files take their mode, folder and journal from the container, so it
 * must be open before them and outlive them.
 */
#include "recdb/containerdir.h"

#include "platform/com/objidl.h"
#include "recdb/containerosfile.h"

bool DB_DIR_CONTAINER::Open(const char* path, DWORD mode)
{
    Close();
    SetPath(path);
    m_mode = ((mode & kDbWriteBits) ? (mode | STGM_SHARE_EXCLUSIVE) : (mode | STGM_SHARE_DENY_WRITE)) &
             ~STGM_TRANSACTED;
    // A folder that cannot be resolved holds no data file either: the
    // files' opens fail, so no write can go unjournaled.
    std::string journal;
    // The journal is told whether the mode has a write bit, so m_mode has to be set before this.
    if (!m_journalStem.empty() && DbHostPath(m_journalStem + ".JNL", &journal))
        m_journal = std::make_unique<DbJournal>(journal, (m_mode & kDbWriteBits) != 0);
    return true;
}

bool DB_DIR_CONTAINER::Close()
{
    // An uncommitted journal stays on disk: the next open rolls it back.
    m_journal.reset();
    SetPath(nullptr);
    return true;
}

bool DB_DIR_CONTAINER::Recover(std::string* refusal)
{
    refusal->clear();
    // Without a journal nothing was recorded, so there is nothing to roll back and that counts as
    // success.
    return !m_journal || m_journal->Recover(refusal);
}

std::unique_ptr<DB_DATA_FILE> DB_DIR_CONTAINER::NewFile(uint32_t param)
{
    return std::make_unique<DB_PLAIN_FILE>(this, param);
}

std::string DB_DIR_CONTAINER::FilePath(const char* name) const
{
    const std::string given = name;
    if ((given.size() >= 2 && given[0] == '\\' && given[1] == '\\') || (given.size() >= 2 && given[1] == ':'))
        return given;
    std::string folder = m_path;
    // Text after the last separator is dropped: C:\BASE\X with A.DAT gives C:\BASE\A.DAT, so a
    // folder path needs its closing separator to keep its last part.
    size_t last = folder.find_last_of("\\/");
    if (last == std::string::npos)
        folder += '\\';
    else
        folder.resize(last + 1);
    return folder + given;
}

bool DB_DIR_CONTAINER::CreateDataFile(const char* name)
{
    if (!name || !*name || !m_hasPath || !(m_mode & kDbWriteBits))
        return false;
    const std::string path = FilePath(name);
    std::string host;
    if (!DbHostPath(path, &host))
        return false;
    std::unique_ptr<ClOsFile> file;
    ClOsEnv& env = ClOsEnv::Current();
    if (env.OpenFile(host, kOsOpenWrite | kOsOpenCreate | kOsOpenExclusive, &file) != 0)
        return false;
    // The new name must survive a crash like the data written into it later.
    const size_t slash = host.find_last_of('/');
    // For a host path such as /A.DAT the slash is at 0 and substr would give an empty name, so the
    // root is named outright.
    const std::string hostFolder = slash == 0 ? "/" : host.substr(0, slash);
    return file->Sync() == 0 && env.SyncDir(hostFolder) == 0;
}

bool DB_PLAIN_FILE::Open(const char* name)
{
    if (!m_container || !name || !*name)
        return false;
    Close();
    m_mode = m_container->GetFileMode();
    const std::string path = static_cast<DB_DIR_CONTAINER*>(m_container)->FilePath(name);
    // STGM_READ is 0 and cannot be tested as a bit, so reading is what remains when neither other
    // bit is set.
    unsigned flags = (m_mode & STGM_READWRITE) ? (kOsOpenRead | kOsOpenWrite)
                     : (m_mode & STGM_WRITE)   ? kOsOpenWrite
                                               : kOsOpenRead;
    const ClOsLockKind lock = (m_mode & kDbWriteBits) ? ClOsLockKind::kExclusive : ClOsLockKind::kShared;
    if (!DbOpenLockedFile(path, flags, lock, &m_file))
        return false;
    SetName(name);
    m_position = 0;
    if (DbJournal* journal = static_cast<DB_DIR_CONTAINER*>(m_container)->Journal())
        m_journalNumber = journal->AddFile(name, m_file.get());
    return true;
}

DbJournal* DB_PLAIN_FILE::Journal() const
{
    // The number is tested first, so a file that never registered does not touch m_container,
    // which may be null.
    return m_journalNumber >= 0 ? static_cast<DB_DIR_CONTAINER*>(m_container)->Journal() : nullptr;
}

bool DB_PLAIN_FILE::Close()
{
    // The journal was given a bare pointer to m_file, so it must forget the file before that is
    // destroyed.
    if (DbJournal* journal = Journal())
        journal->ForgetFile(m_journalNumber);
    m_journalNumber = -1;
    // Closing the descriptor releases its lock; a file system may report a
    // failed write-back only here.
    const int err = m_file ? m_file->Close() : 0;
    m_file.reset();
    ForgetName();
    ClearError();
    m_position = 0;
    return err == 0;
}

uint64_t DB_PLAIN_FILE::GetSize()
{
    uint64_t size = 0;
    if (!m_file || m_file->GetSize(&size) != 0)
        return kDbBadPosition;
    return size;
}

uint64_t DB_PLAIN_FILE::Seek(uint64_t offset)
{
    if (!m_file || offset == kDbBadPosition)
        return kDbBadPosition;
    // Only the stored position changes; the offset is not compared with the file's size.
    m_position = offset;
    return m_position;
}

bool DB_PLAIN_FILE::SetSize(uint64_t size)
{
    if (!m_file)
        return false;
    DbJournal* journal = Journal();
    if (journal && !journal->BeforeResize(m_journalNumber, size))
        return false;
    return m_file->SetSize(size) == 0;
}

bool DB_PLAIN_FILE::Read(void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    size_t got = 0;
    if (!m_file || m_file->ReadAt(m_position, buffer, count, &got) != 0)
        return false;
    // A short read still succeeds: with count 512 and 100 bytes got, the position moves by 100 and
    // *done is 100, so a caller passing null cannot tell.
    m_position += got;
    if (done)
        *done = static_cast<uint32_t>(got);
    return true;
}

bool DB_PLAIN_FILE::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    if (!m_file)
        return false;
    DbJournal* journal = Journal();
    if (journal && !journal->BeforeWrite(m_journalNumber, m_position, count))
        return false;
    if (m_file->WriteAt(m_position, buffer, count) != 0)
        return false;
    // Reached only after a successful write, so a failure leaves the position where it was and
    // *done at 0.
    m_position += count;
    if (done)
        *done = count;
    return true;
}

bool DB_PLAIN_FILE::Flush()
{
    if (!m_file)
        return false;
    // Any writable open syncs: the data must reach the disk whether the file
    // was opened write-only or read-write.
    if (!(m_mode & kDbWriteBits))
        return true;
    return m_file->Sync() == 0;
}

bool DB_PLAIN_FILE::WillWritePages(const std::vector<uint32_t>& pages)
{
    DbJournal* journal = Journal();
    return !journal || journal->Announce(m_journalNumber, pages);
}
