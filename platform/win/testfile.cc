/*
 * Carries out calls on an open in-memory file by acting on a shared node. Apart from Close, an
 * operation takes the mutex, passes through Begin, then uses the node; WriteAt, SetSize and Sync
 * end by recording a log entry. The mutex belongs to the link, which the handle co-owns, so it can
 * still be locked after the environment is gone. Handles on one node see each other's bytes and
 * compete through its lock table.
 */
#include "platform/win/testfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// The test file system keeps everything in memory: refuse absurd sizes.
constexpr uint64_t kMaxTestFileSize = uint64_t(1) << 32;
}  // namespace

ClTestFile::ClTestFile(ClTestEnv* env, ClTestNodePtr node, std::string path, unsigned flags)
    : m_link(env->m_link), m_node(std::move(node)), m_path(std::move(path)), m_flags(flags),
      m_generation(env->m_generation)
{
}

ClTestFile::~ClTestFile()
{
    // The table is keyed by this address, so an entry left behind would go on blocking other
    // handles. After Close the key is already absent and the erase does nothing.
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    m_node->m_locks.erase(this);
}

int ClTestFile::Begin(ClTestOp op, unsigned access)
{
    if (m_closed)
        return EBADF;
    if (Env() == nullptr || m_generation != Env()->m_generation)
        return EIO;
    // Enter runs before the access check, so a call refused for its access bits has still passed
    // through it, and an error from Enter wins over EBADF.
    if (int err = Env()->Enter(op))
        return err;
    return (m_flags & access) == access ? 0 : EBADF;
}

int ClTestFile::ReadAt(uint64_t offset, void* buffer, size_t count, size_t* done)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    *done = 0;
    if (int err = Begin(kTestOpRead, kOsOpenRead))
        return err;
    const std::string& data = m_node->Data();
    if (offset >= data.size())
        return 0;
    // With 10 bytes, offset 8 and count 5, this copies 2. The check above keeps the subtraction
    // from wrapping.
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, data.size() - offset));
    std::memcpy(buffer, data.data() + offset, n);
    *done = n;
    return 0;
}

int ClTestFile::WriteAt(uint64_t offset, const void* data, size_t count)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpWrite, kOsOpenWrite))
        return err;
    // Testing offset first keeps the subtraction from wrapping, and offset + count is not formed
    // until both are in range.
    if (offset > kMaxTestFileSize || count > kMaxTestFileSize - offset)
        return EFBIG;
    m_node->Write(offset, data, count, Env()->m_now);
    Env()->Record({ClTestLogEntry::kWrite, m_path, {}, offset, count});
    return 0;
}

int ClTestFile::GetSize(uint64_t* size)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpSize, 0))
        return err;
    *size = m_node->Data().size();
    return 0;
}

int ClTestFile::SetSize(uint64_t size)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpSize, kOsOpenWrite))
        return err;
    if (size > kMaxTestFileSize)
        return EFBIG;
    m_node->SetSize(size, Env()->m_now);
    Env()->Record({ClTestLogEntry::kSetSize, m_path, {}, 0, size});
    return 0;
}

int ClTestFile::Sync()
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpSync, 0))
        return err;
    m_node->Sync();
    Env()->Record({ClTestLogEntry::kSync, m_path});
    return 0;
}

int ClTestFile::GetTimes(ClOsFileTimes* times)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpStat, 0))
        return err;
    *times = m_node->m_times;
    return 0;
}

int ClTestFile::Lock(ClOsLockKind kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpLock, 0))
        return err;
    bool exclusive = kind == ClOsLockKind::kExclusive;
    for (const auto& [owner, heldExclusive] : m_node->m_locks) {
        // The handle's own entry is skipped, so it can switch between shared and exclusive. Shared
        // holders coexist; any other mix fails at once instead of waiting.
        if (owner != this && (exclusive || heldExclusive))
            return EWOULDBLOCK;
    }
    m_node->m_locks[this] = exclusive;
    return 0;
}

int ClTestFile::Unlock()
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpLock, 0))
        return err;
    m_node->m_locks.erase(this);
    return 0;
}

int ClTestFile::GetId(ClOsFileId* id)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpStat, 0))
        return err;
    *id = {kTestDevice, m_node->Id()};
    return 0;
}

int ClTestFile::SetMode(uint32_t mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (int err = Begin(kTestOpSetAttr, 0))
        return err;
    // Mode 0444 has no write bit and sets the flag; 0644 keeps 0200 and clears it.
    m_node->m_readOnly = (mode & 0222) == 0;
    return 0;
}

int ClTestFile::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_link->m_mutex);
    if (m_closed)
        return EBADF;
    // Closed whatever the close answers, and the lock goes with it.
    m_closed = true;
    m_node->m_locks.erase(this);
    // Begin cannot be used here: m_closed is already set, so it would answer EBADF.
    if (Env() == nullptr || m_generation != Env()->m_generation)
        return EIO;
    return Env()->Enter(kTestOpClose);
}
