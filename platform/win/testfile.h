// An open file of the test environment (ClTestEnv::OpenFile makes it).
//
// It shares its node with the folder entry that named it, so a rename or
// removal does not disturb it. Every call takes the environment's lock,
// counts as its operation class for fault injection, and fails with EIO
// once the environment has crashed since the open or is gone, and with
// EBADF once the file was closed.
#pragma once

#include "platform/win/testenv.h"

class ClTestFile final : public ClOsFile {
public:
    ClTestFile(ClTestEnv* env, ClTestNodePtr node, std::string path, unsigned flags);
    ~ClTestFile() override;

    int ReadAt(uint64_t offset, void* buffer, size_t count, size_t* done) override;
    int WriteAt(uint64_t offset, const void* data, size_t count) override;
    int GetSize(uint64_t* size) override;
    int SetSize(uint64_t size) override;
    int Sync() override;
    int GetTimes(ClOsFileTimes* times) override;
    int Lock(ClOsLockKind kind) override;
    int Unlock() override;
    int GetId(ClOsFileId* id) override;
    int SetMode(uint32_t mode) override;
    int Close() override;

private:
    // Lock held. Dead after a crash or once the environment is gone; counts
    // the call; needs the access bits. Env() is valid after it succeeded.
    int Begin(ClTestOp op, unsigned access);
    ClTestEnv* Env() const { return m_link->m_env; }

    std::shared_ptr<ClTestEnvLink> m_link;
    ClTestNodePtr m_node;
    std::string m_path;  // the name it was opened by, for the log
    unsigned m_flags;
    uint64_t m_generation;
    bool m_closed = false;
};
