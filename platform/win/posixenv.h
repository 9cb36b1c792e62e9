// The operating-system seam over POSIX calls: what ClOsEnv::Posix() returns.
//
// Every operation returns 0 or the errno of the failing call. Files are
// opened close-on-exec; a folder cannot be opened as a file (EISDIR), so
// both implementations of the seam agree. Read-only means "no write bit
// for anyone"; clearing it gives the owner the write bit back. Locks are
// whole-file flock locks, so they hold between processes and between two
// opens in one process.
#pragma once

#include "platform/win/osenv.h"

class ClPosixEnv final : public ClOsEnv {
public:
    int OpenFile(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file) override;
    int Stat(const std::string& path, ClOsFileInfo* info) override;
    int LinkStat(const std::string& path, ClOsFileInfo* info) override;
    int ListDir(const std::string& path, std::vector<ClOsDirEntry>* entries) override;
    int MakeDir(const std::string& path) override;
    int MakeTempDir(const std::string& parent, const std::string& prefix, std::string* made) override;
    int MakeTempFile(const std::string& parent, const std::string& prefix, const std::string& suffix,
                     std::string* made) override;
    int RemoveDir(const std::string& path) override;
    int RemoveFile(const std::string& path) override;
    int Rename(const std::string& from, const std::string& to) override;
    // renameat2 with RENAME_EXCHANGE: a file system without it answers EINVAL.
    int Exchange(const std::string& first, const std::string& second) override;
    int GetFileId(const std::string& path, ClOsFileId* id) override;
    int SyncDir(const std::string& path) override;
    int SyncFileSystem(const std::string& path) override;
    int SetReadOnly(const std::string& path, bool readOnly) override;
    // Read from the process's status: setting the umask to learn it would
    // race with the files other threads create. 0644 where it cannot be read.
    uint32_t NewFileMode() override;
    int MapFile(const std::string& path, uint64_t offset, size_t length,
                std::unique_ptr<ClOsMapping>* mapping) override;
    int MapFileWritable(const std::string& path, std::unique_ptr<ClOsMapping>* mapping) override;

    int64_t NowNanos() override;
    uint32_t TickCount() override;
    void SleepMillis(uint32_t ms) override;
};
