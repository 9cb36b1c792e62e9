// The folder container: data files are plain files in the database folder.
//
// The container's path is the folder (ending in a separator). Open always
// succeeds and never looks at the folder; Revert is impossible. A writer
// opens its files read-write under an exclusive lock, a reader read-only
// under a shared one (recdb/containerosfile.h).
//
// Made with the base's stem (drive + folder + NAME), the container keeps
// the base's rollback journal NAME.JNL (recdb/journal.h): every write and
// size change of its files is journaled first, Commit (after the files'
// syncs) ends the journal, and Recover rolls an interrupted change back.
// Made without one (the base maker, tests of the files alone), it writes
// the files directly and Commit has nothing to do.
#pragma once

#include <memory>
#include <string>

#include "recdb/container.h"
#include "recdb/journal.h"
#include "platform/win/osenv.h"

class DB_DIR_CONTAINER final : public DB_CONTAINER {
public:
    DB_DIR_CONTAINER() = default;
    explicit DB_DIR_CONTAINER(std::string journalStem) : m_journalStem(std::move(journalStem)) {}
    ~DB_DIR_CONTAINER() override { Close(); }

    // mode gains STGM_SHARE_EXCLUSIVE with a write bit, else
    // STGM_SHARE_DENY_WRITE, and loses STGM_TRANSACTED.
    bool Open(const char* path, DWORD mode) override;
    bool Close() override;
    bool Commit() override { return !m_journal || m_journal->Commit(); }
    bool Revert() override { return false; }
    bool CanRevert() const override { return false; }
    bool CommitsOnClose() const override { return true; }
    bool Recover(std::string* refusal) override;
    bool LeftMidChange() const override { return m_journal && m_journal->LeftMidChange(); }
    DWORD GetFileMode() const override { return m_mode; }
    std::unique_ptr<DB_DATA_FILE> NewFile(uint32_t param) override;
    bool CreateDataFile(const char* name) override;

    // Where a data file of that name lives: a name that starts with two
    // backslashes or has a colon second is taken as it stands; any other
    // goes after the folder's last separator.
    std::string FilePath(const char* name) const;
    // The journal while the container is open with a stem; else null.
    DbJournal* Journal() const { return m_journal.get(); }

private:
    std::string m_journalStem;
    std::unique_ptr<DbJournal> m_journal;
};

class DB_PLAIN_FILE final : public DB_DATA_FILE {
public:
    using DB_DATA_FILE::DB_DATA_FILE;
    ~DB_PLAIN_FILE() override { Close(); }

    bool Open(const char* name) override;
    bool Close() override;
    uint64_t GetSize() override;
    uint64_t Seek(uint64_t offset) override;
    bool SetSize(uint64_t size) override;
    bool Read(void* buffer, uint32_t count, uint32_t* done) override;
    bool Write(const void* buffer, uint32_t count, uint32_t* done) override;
    // Syncs whenever the file was opened with a write bit.
    bool Flush() override;
    bool Revert() override { return false; }
    bool WillWritePages(const std::vector<uint32_t>& pages) override;

private:
    DbJournal* Journal() const;

    std::unique_ptr<ClOsFile> m_file;
    uint64_t m_position = 0;
    int m_journalNumber = -1;  // the file's number in the journal, -1 when none
};
