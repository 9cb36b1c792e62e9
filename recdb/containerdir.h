// The folder container: data files are plain files in the database folder.
//
// The container's path is the folder (ending in a separator). Open always
// succeeds and never looks at the folder; Commit has nothing to do; Revert
// is impossible. A writer opens its files read-write under an exclusive
// lock, a reader read-only under a shared one (recdb/containerosfile.h).
#pragma once

#include "recdb/container.h"
#include "platform/win/osenv.h"

class DB_DIR_CONTAINER final : public DB_CONTAINER {
public:
    ~DB_DIR_CONTAINER() override { Close(); }

    // mode gains STGM_SHARE_EXCLUSIVE with a write bit, else
    // STGM_SHARE_DENY_WRITE, and loses STGM_TRANSACTED.
    bool Open(const char* path, DWORD mode) override;
    bool Close() override;
    bool Commit() override { return true; }
    bool Revert() override { return false; }
    bool CanRevert() const override { return false; }
    DWORD GetFileMode() const override { return m_mode; }
    std::unique_ptr<DB_DATA_FILE> NewFile(uint32_t param) override;
    bool CreateDataFile(const char* name) override;

    // Where a data file of that name lives: a name that starts with two
    // backslashes or has a colon second is taken as it stands; any other
    // goes after the folder's last separator.
    std::string FilePath(const char* name) const;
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

private:
    std::unique_ptr<ClOsFile> m_file;
    uint64_t m_position = 0;
};
