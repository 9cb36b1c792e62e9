// The in-memory file system behind ClTestEnv: one node per file or folder.
//
// A node keeps two views of itself: what a running program sees, and what
// would survive a crash. For a file that is the current bytes and the bytes
// as of the last Sync, plus the writes and size changes made since (in
// order) so that a crash can keep, drop or tear each of them. For a folder
// it is the current entries and the entries as of the last SyncDir of that
// folder. Entries point at nodes, so a renamed folder takes its contents
// along, and an open file keeps its node after it was removed or renamed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/win/osenv.h"

// A change to a file's bytes that has not been made durable yet.
struct ClTestPendingChange {
    bool m_isWrite = true;  // false: the size was set to m_size
    uint64_t m_offset = 0;
    std::string m_bytes;
    uint64_t m_size = 0;
};

// The device number of every node: the test file system is one device.
constexpr uint64_t kTestDevice = 1;

class ClTestNode;
typedef std::shared_ptr<ClTestNode> ClTestNodePtr;

class ClTestNode {
public:
    explicit ClTestNode(bool isDir, int64_t now);

    bool IsDir() const { return m_isDir; }
    // Unique among the nodes of the process, so identities never repeat.
    uint64_t Id() const { return m_id; }

    // Files.
    void Write(uint64_t offset, const void* data, size_t count, int64_t now);
    void SetSize(uint64_t size, int64_t now);
    void Sync();
    const std::string& Data() const { return m_data; }

    // Replaces the bytes by the durable ones plus the pending changes that
    // the crash keeps: all, none, or (torn) each kept whole, dropped or cut
    // to a prefix as rng decides. The result is durable.
    enum class Survival { kAll, kNone, kRandom };
    void CrashData(Survival survival, std::mt19937_64* rng);

    // Folders.
    std::map<std::string, ClTestNodePtr>& Children() { return m_children; }
    std::map<std::string, ClTestNodePtr>& DurableChildren() { return m_durableChildren; }
    void SyncEntries() { m_durableChildren = m_children; }
    bool EntriesSynced() const { return m_children == m_durableChildren; }

    bool m_readOnly = false;
    ClOsFileTimes m_times;
    // Lock holders: owner token -> exclusive?
    std::map<const void*, bool> m_locks;

private:
    uint64_t m_id;
    bool m_isDir;
    std::string m_data;
    std::string m_durableData;
    std::vector<ClTestPendingChange> m_pending;
    std::map<std::string, ClTestNodePtr> m_children;
    std::map<std::string, ClTestNodePtr> m_durableChildren;
};

// Splits an absolute host path into its components, folding "." and ".."
// lexically. False for a relative or empty path.
bool SplitTestPath(const std::string& path, std::vector<std::string>* parts);
