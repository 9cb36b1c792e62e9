// The test implementation of the OS seam: files and folders in memory,
// a log of writes and syncs, injected failures and simulated crashes.
//
// Install it for a test with ClOsEnv::SetCurrent(&env) and restore the
// previous environment afterwards (ClTestEnvScope does both). Paths are
// absolute host paths; "/" always exists (there are no symbolic links, so
// kOsOpenNoFollow changes nothing). Names are case-sensitive, as on
// the host. The clock starts at a fixed time and moves only by SleepMillis
// and AdvanceMillis, so tests are repeatable.
//
// Durability model (what Crash keeps):
//  1. A file's bytes are durable up to its last Sync; later writes and size
//     changes are "unsynced".
//  2. A folder's entries (creations, removals, renames and exchanges into
//     or out of it) are durable up to the last SyncDir of that folder; a
//     file's Sync does not make its name durable. SyncFileSystem makes
//     every file and every folder durable at once.
//  3. Crash(kKeepUnsynced) keeps everything; Crash(kDropUnsynced) keeps only
//     what is durable; Crash(kTearUnsynced) keeps, drops or cuts each
//     unsynced write to a prefix, and keeps or drops each folder's unsynced
//     entries as a whole, all decided by the seed.
//  4. After a crash every file opened before it fails with EIO, and the
//     surviving state is durable.
//
// A file may outlive its environment (a store left open by a test that
// failed before closing it keeps its handle until the program ends): from
// then on every call of it fails with EIO and closing it is harmless.
//
// Permissions are only read-only or not: a file reports mode 0644, or 0444
// when read-only, and a mode without write bits makes it read-only.
//
// Fault injection: FailCall(ops, n, err) makes the n-th call (counted from
// now, 1 = the next) among the selected operations fail with err, once or
// for good. The failing call changes nothing, except that a failing Close
// closes the file all the same, as a host's close does.
//
// Another process at work: BeforeCall(ops, n, action) runs action just
// before the n-th selected call, as if another program had acted between
// two calls (removed a file, took a lock). The action may use the
// environment (its calls are counted like any other, and a crash must wait
// until the call returns); it runs once, and may arm the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/win/osenv.h"
#include "platform/win/testnode.h"

// Operation classes for counting and failing calls.
enum ClTestOp : unsigned {
    kTestOpOpen = 0x0001,
    kTestOpRead = 0x0002,
    kTestOpWrite = 0x0004,    // WriteAt
    kTestOpSize = 0x0008,     // GetSize, SetSize
    kTestOpSync = 0x0010,     // ClOsFile::Sync, SyncFileSystem
    kTestOpSyncDir = 0x0020,
    kTestOpStat = 0x0040,     // Stat, LinkStat, GetTimes, GetFileId, GetId
    kTestOpList = 0x0080,
    kTestOpMakeDir = 0x0100,  // MakeDir, MakeTempDir
    kTestOpRemove = 0x0200,   // RemoveDir, RemoveFile
    kTestOpRename = 0x0400,   // Rename, Exchange
    kTestOpSetAttr = 0x0800,  // SetReadOnly, ClOsFile::SetMode
    kTestOpMap = 0x1000,
    kTestOpLock = 0x2000,     // Lock, Unlock
    kTestOpClose = 0x4000,    // ClOsFile::Close
    kTestOpAll = 0x7FFF,
};

enum class ClCrashMode { kKeepUnsynced, kDropUnsynced, kTearUnsynced };

// The only modes of the test file system (see above).
constexpr uint32_t kTestNewFileMode = 0644;
constexpr uint32_t kTestReadOnlyMode = 0444;

class ClTestEnv;

// What the environment shares with its open files: the lock, and the
// environment itself while it lives (null afterwards).
struct ClTestEnvLink {
    std::recursive_mutex m_mutex;
    ClTestEnv* m_env = nullptr;
};

// One entry of the log, in the order the calls succeeded.
struct ClTestLogEntry {
    enum Kind {
        kWrite, kSetSize, kSync, kSyncDir, kSyncFileSystem, kCreate, kMakeDir, kRemoveFile, kRemoveDir, kRename, kExchange
    };
    Kind m_kind;
    std::string m_path;     // for a file operation: the path it was opened by
    std::string m_to;       // kRename and kExchange only
    uint64_t m_offset = 0;  // kWrite
    uint64_t m_size = 0;    // kWrite: bytes written; kSetSize: the new size
};

class ClTestEnv final : public ClOsEnv {
public:
    explicit ClTestEnv(uint64_t seed = 1);
    ~ClTestEnv() override;

    // --- Fault injection
    void FailCall(unsigned ops, uint64_t nth, int err, bool forGood = false);
    void ClearFault();
    // Calls among ops since the environment was made (failed ones included).
    uint64_t Calls(unsigned ops) const;

    // --- Another process at work
    void BeforeCall(unsigned ops, uint64_t nth, std::function<void(ClTestEnv&)> action);

    // --- Crash
    void Crash(ClCrashMode mode);
    void SetSeed(uint64_t seed);

    // --- Log
    std::vector<ClTestLogEntry> Log() const;
    void ClearLog();

    // --- Fixtures, bypassing faults and the log: the file and its folders
    // are made (durably) with these bytes. False when a component is a file.
    bool PutFile(const std::string& path, const std::string& bytes);
    // The current bytes of a file; false when it is missing or a folder.
    bool GetFile(const std::string& path, std::string* bytes) const;

    // --- Clock
    void AdvanceMillis(uint32_t ms);

    // ClOsEnv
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
    int Exchange(const std::string& first, const std::string& second) override;
    int GetFileId(const std::string& path, ClOsFileId* id) override;
    int SyncDir(const std::string& path) override;
    // Everything in the environment becomes durable, whatever path names.
    int SyncFileSystem(const std::string& path) override;
    int SetReadOnly(const std::string& path, bool readOnly) override;
    uint32_t NewFileMode() override;
    int MapFile(const std::string& path, uint64_t offset, size_t length,
                std::unique_ptr<ClOsMapping>* mapping) override;
    // A snapshot written back whole (one WriteAt) when the mapping is destroyed.
    int MapFileWritable(const std::string& path, std::unique_ptr<ClOsMapping>* mapping) override;
    int64_t NowNanos() override;
    uint32_t TickCount() override;
    void SleepMillis(uint32_t ms) override;

private:
    friend class ClTestFile;

    int OpenLocked(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file);
    // Counts the call, runs the action armed for it, and answers the
    // injected error, or 0. Lock held.
    int Enter(ClTestOp op);
    // Lock held for all below.
    int Find(const std::string& path, ClTestNodePtr* node) const;
    // The folder that holds path's last component, and that component.
    int FindParent(const std::string& path, ClTestNodePtr* parent, std::string* name) const;
    // Enter(op), then Find(path).
    int EnterFind(ClTestOp op, const std::string& path, ClTestNodePtr* node);
    // MakeTempDir (folder) or MakeTempFile: prefix + six random letters +
    // suffix, a name not yet in parent.
    int MakeTempEntry(const std::string& parent, const std::string& prefix, const std::string& suffix, bool folder,
                      std::string* made);
    // RemoveDir (folder) or RemoveFile.
    int RemoveEntry(const std::string& path, bool folder);
    void Record(ClTestLogEntry entry);

    std::shared_ptr<ClTestEnvLink> m_link;
    // The link's lock; recursive, so that an action run from inside a call can make calls.
    std::recursive_mutex& m_mutex;
    ClTestNodePtr m_root;
    uint64_t m_generation = 0;  // bumped by Crash; older files fail with EIO
    std::mt19937_64 m_rng;
    int64_t m_now;
    uint32_t m_ticks = 0;
    std::vector<ClTestLogEntry> m_log;
    uint64_t m_calls[15] = {};

    unsigned m_faultOps = 0;
    uint64_t m_faultCountdown = 0;  // calls among m_faultOps left before the failing one
    int m_faultErr = 0;
    bool m_faultForGood = false;
    bool m_faultFiring = false;     // a for-good fault has fired

    unsigned m_actionOps = 0;
    uint64_t m_actionCountdown = 0;  // calls among m_actionOps left before the action runs
    std::function<void(ClTestEnv&)> m_action;
};

// Installs a test environment as the current one for a scope.
class ClTestEnvScope {
public:
    explicit ClTestEnvScope(ClOsEnv* env) : m_previous(ClOsEnv::SetCurrent(env)) {}
    ~ClTestEnvScope() { ClOsEnv::SetCurrent(m_previous); }
    ClTestEnvScope(const ClTestEnvScope&) = delete;
    ClTestEnvScope& operator=(const ClTestEnvScope&) = delete;

private:
    ClOsEnv* m_previous;
};
