// The compound-file container: NAME.STG, one stream per data file.
//
// A writer opens NAME.STG transacted: page writes change only the working
// state of the storage, Commit makes them permanent and Revert throws them
// away, and releasing the storage without a commit throws them away too.
// So closing a NAME.STG database without a flush discards every change
// since the last flush; that is the storage's transacted semantics, kept
// on purpose. Streams are always opened direct and exclusive.
//
// This is the only kind that can revert, and therefore the only one that
// can undo.
#pragma once

#include "platform/com/storage.h"
#include "recdb/container.h"

class DB_STG_CONTAINER final : public DB_CONTAINER {
public:
    ~DB_STG_CONTAINER() override { Close(); }

    // mode gains STGM_SHARE_EXCLUSIVE with STGM_READWRITE, else
    // STGM_SHARE_DENY_WRITE; STGM_TRANSACTED stays as given. Fails when
    // the path is longer than 260 characters or is no compound file.
    bool Open(const char* path, DWORD mode) override;
    // Releases the storage: uncommitted changes are gone.
    bool Close() override;
    bool Commit() override;
    bool Revert() override;
    bool CanRevert() const override { return m_storage != nullptr; }
    // The mode without the deny-write, deny-none and transacted bits, with
    // STGM_SHARE_EXCLUSIVE.
    DWORD GetFileMode() const override;
    std::unique_ptr<DB_DATA_FILE> NewFile(uint32_t param) override;
    bool CreateDataFile(const char* name) override;

    IStorage* Storage() const { return m_storage; }

    // Makes a new, empty NAME.STG at path (refused when one exists).
    static bool CreateStorageFile(const char* path);

private:
    IStorage* m_storage = nullptr;
};

class DB_STG_STREAM final : public DB_DATA_FILE {
public:
    using DB_DATA_FILE::DB_DATA_FILE;
    ~DB_STG_STREAM() override { Close(); }

    bool Open(const char* name) override;
    bool Close() override;
    uint64_t GetSize() override;
    uint64_t Seek(uint64_t offset) override;
    bool SetSize(uint64_t size) override;
    bool Read(void* buffer, uint32_t count, uint32_t* done) override;
    bool Write(const void* buffer, uint32_t count, uint32_t* done) override;
    // The stream's Commit.
    bool Flush() override;
    // The stream's Revert.
    bool Revert() override;

private:
    IStream* m_stream = nullptr;
};
