// The ClOsEnv operations of the test environment (the bookkeeping is in
// testenv.cc). Each counts itself, may answer an injected error, and
// changes nothing when it fails.
#include <cerrno>

#include "platform/win/testenv.h"
#include "platform/win/testfile.h"

namespace {

// A mapping that owns a copy of the bytes, so it stays valid after the file is changed or removed.
// The bytes are protected because the writable kind below edits them in place.
class ClTestMapping : public ClOsMapping {
public:
    explicit ClTestMapping(std::string bytes) : m_bytes(std::move(bytes)) {}
    const uint8_t* Data() const override
    {
        // An empty mapping answers null, so callers must go by Size before they read.
        return m_bytes.empty() ? nullptr : reinterpret_cast<const uint8_t*>(m_bytes.data());
    }
    size_t Size() const override { return m_bytes.size(); }

protected:
    std::string m_bytes;  // a snapshot: later writes do not show through
};

// Lets the caller edit the snapshot in memory and puts it into the file only on destruction; until
// then other readers of the file see none of the edits.
class ClTestWritableMapping final : public ClTestMapping {
public:
    ClTestWritableMapping(std::string bytes, std::unique_ptr<ClOsFile> file)
        : ClTestMapping(std::move(bytes)), m_file(std::move(file))
    {
    }
    // Runs while m_bytes and m_file are both still alive, since members and the base go after this
    // body. The write starts at offset 0 and covers the snapshot's full length, so it overwrites
    // changes made to that range in the meantime. A destructor has no way to return an error, so
    // the result is dropped.
    ~ClTestWritableMapping() override
    {
        if (!m_bytes.empty())
            (void)m_file->WriteAt(0, m_bytes.data(), m_bytes.size());
    }
    uint8_t* WritableData() override { return m_bytes.empty() ? nullptr : reinterpret_cast<uint8_t*>(m_bytes.data()); }

private:
    std::unique_ptr<ClOsFile> m_file;  // open for writing since the mapping was made; the snapshot goes back whole
};

// The mode is derived from the read-only flag alone, so a folder reports the same 0644 or 0444 as
// a file; its size is given as 0.
void FillInfo(const ClTestNode& node, ClOsFileInfo* info)
{
    info->m_isDir = node.IsDir();
    info->m_isLink = false;
    info->m_readOnly = node.m_readOnly;
    info->m_mode = node.m_readOnly ? kTestReadOnlyMode : kTestNewFileMode;
    info->m_size = node.IsDir() ? 0 : node.Data().size();
    info->m_times = node.m_times;
}

// Is candidate the folder node or inside it?
bool IsWithin(const std::string& candidate, const std::string& folder)
{
    // Compares whole components, not text: "/a/bc" is not within "/a/b", though the string starts
    // the same. A path counts as within itself.
    std::vector<std::string> inner, outer;
    if (!SplitTestPath(candidate, &inner) || !SplitTestPath(folder, &outer) || inner.size() < outer.size())
        return false;
    for (size_t i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

// Makes the subtree durable: a file's bytes, or a folder's entries and then, by recursion, what
// those entries hold.
void SyncTree(const ClTestNodePtr& node)
{
    if (!node->IsDir()) {
        node->Sync();
        return;
    }
    node->SyncEntries();
    for (auto& [name, child] : node->Children())
        SyncTree(child);
}

}  // namespace

// Enter comes first for two reasons: an injected error wins over a lookup error, and an armed
// action may create or remove the path before it is looked up.
int ClTestEnv::EnterFind(ClTestOp op, const std::string& path, ClTestNodePtr* node)
{
    if (int err = Enter(op))
        return err;
    return Find(path, node);
}

int ClTestEnv::OpenFile(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file)
{
    // The file that *file may hold is closed outside the lock: its
    // destructor takes the lock too.
    std::unique_ptr<ClOsFile> opened;
    // On failure the caller's *file keeps what it held; only a successful open replaces it.
    int err = OpenLocked(path, flags, &opened);
    if (err == 0)
        *file = std::move(opened);
    return err;
}

int ClTestEnv::OpenLocked(const std::string& path, unsigned flags, std::unique_ptr<ClOsFile>* file)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (int err = Enter(kTestOpOpen))
        return err;
    ClTestNodePtr parent;
    std::string name;
    // The root has no parent to search, and opening it means opening a folder, hence EISDIR.
    if (int err = FindParent(path, &parent, &name))
        return err == EBUSY ? EISDIR : err;
    auto it = parent->Children().find(name);
    ClTestNodePtr node;
    if (it != parent->Children().end()) {
        node = it->second;
        if (node->IsDir())
            return EISDIR;
        // Exclusive matters only together with create; alone it is ignored and the existing file
        // is opened.
        if ((flags & kOsOpenCreate) && (flags & kOsOpenExclusive))
            return EEXIST;
        // Truncation changes the file too, so a read-only file refuses it even without the write
        // flag.
        if (node->m_readOnly && (flags & (kOsOpenWrite | kOsOpenTruncate)))
            return EACCES;
    } else {
        if (!(flags & kOsOpenCreate))
            return ENOENT;
        // A read-only folder blocks only the making of a new entry; existing files in it can still
        // be opened.
        if (parent->m_readOnly)
            return EACCES;
        node = std::make_shared<ClTestNode>(false, m_now);
        parent->Children()[name] = node;
        Record({ClTestLogEntry::kCreate, path});
    }
    // Truncating an empty file, a newly created one included, changes nothing and so leaves no log
    // entry.
    if ((flags & kOsOpenTruncate) && !node->Data().empty()) {
        node->SetSize(0, m_now);
        Record({ClTestLogEntry::kSetSize, path, {}, 0, 0});
    }
    *file = std::make_unique<ClTestFile>(this, node, path, flags);
    return 0;
}

int ClTestEnv::Stat(const std::string& path, ClOsFileInfo* info)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpStat, path, &node))
        return err;
    FillInfo(*node, info);
    return 0;
}

// The test file system has no symbolic links.
int ClTestEnv::LinkStat(const std::string& path, ClOsFileInfo* info) { return Stat(path, info); }

int ClTestEnv::ListDir(const std::string& path, std::vector<ClOsDirEntry>* entries)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Cleared before anything can fail, so after an error the caller has an empty list, not an old
    // one.
    entries->clear();
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpList, path, &node))
        return err;
    if (!node->IsDir())
        return ENOTDIR;
    for (const auto& [name, child] : node->Children()) {
        ClOsDirEntry entry;
        entry.m_name = name;
        entry.m_isDir = child->IsDir();
        entries->push_back(std::move(entry));
    }
    return 0;
}

int ClTestEnv::MakeDir(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (int err = Enter(kTestOpMakeDir))
        return err;
    ClTestNodePtr parent;
    std::string name;
    // The root exists already, so making it answers EEXIST, not the EBUSY of FindParent.
    if (int err = FindParent(path, &parent, &name))
        return err == EBUSY ? EEXIST : err;
    // Tested before the parent's read-only flag: an existing name gives EEXIST even in a read-only
    // folder.
    if (parent->Children().count(name))
        return EEXIST;
    if (parent->m_readOnly)
        return EACCES;
    parent->Children()[name] = std::make_shared<ClTestNode>(true, m_now);
    Record({ClTestLogEntry::kMakeDir, path});
    return 0;
}

int ClTestEnv::MakeTempEntry(const std::string& parent, const std::string& prefix, const std::string& suffix,
                            bool folder, std::string* made)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A temporary file counts as an open and a temporary folder as a MakeDir, so faults and
    // actions armed for those classes apply here too.
    if (int err = Enter(folder ? kTestOpMakeDir : kTestOpOpen))
        return err;
    // A slash would make the new entry's name look like a path of several components, which a
    // lookup could not find in this one folder.
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
        return EINVAL;
    ClTestNodePtr holder;
    if (int err = Find(parent, &holder))
        return err;
    if (!holder->IsDir())
        return ENOTDIR;
    if (holder->m_readOnly)
        return EACCES;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name;
    // Draws again until the name is free in this folder. The letters come from m_rng, so the same
    // seed and the same calls give the same names.
    do {
        name = prefix;
        // The array's size includes its closing NUL, so one is taken off: 62 characters, indexes 0
        // to 61.
        for (int i = 0; i < 6; ++i)
            name += kLetters[m_rng() % (sizeof(kLetters) - 1)];
        name += suffix;
    } while (holder->Children().count(name));
    // The path handed back joins with exactly one added slash where needed: "/tmp" gives "/tmp/"
    // plus the name, while "/" gets none.
    holder->Children()[name] = std::make_shared<ClTestNode>(folder, m_now);
    *made = (parent.empty() || parent.back() != '/' ? parent + "/" : parent) + name;
    Record({folder ? ClTestLogEntry::kMakeDir : ClTestLogEntry::kCreate, *made});
    return 0;
}

int ClTestEnv::MakeTempDir(const std::string& parent, const std::string& prefix, std::string* made)
{
    return MakeTempEntry(parent, prefix, "", true, made);
}

int ClTestEnv::MakeTempFile(const std::string& parent, const std::string& prefix, const std::string& suffix,
                           std::string* made)
{
    return MakeTempEntry(parent, prefix, suffix, false, made);
}

int ClTestEnv::RemoveDir(const std::string& path) { return RemoveEntry(path, true); }

int ClTestEnv::RemoveFile(const std::string& path) { return RemoveEntry(path, false); }

int ClTestEnv::RemoveEntry(const std::string& path, bool folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (int err = Enter(kTestOpRemove))
        return err;
    ClTestNodePtr parent;
    std::string name;
    // For the root, RemoveDir answers EBUSY as it is, but RemoveFile answers EISDIR, as it does
    // for other folders.
    if (int err = FindParent(path, &parent, &name))
        return err == EBUSY && !folder ? EISDIR : err;
    auto it = parent->Children().find(name);
    if (it == parent->Children().end())
        return ENOENT;
    ClTestNode& node = *it->second;
    if (folder && !node.IsDir())
        return ENOTDIR;
    if (folder && !node.Children().empty())
        return ENOTEMPTY;
    if (!folder && node.IsDir())
        return EISDIR;
    // Only the parent's flag counts, because removal changes the folder and not the node: a
    // read-only file in a writable folder can be removed.
    if (parent->m_readOnly)
        return EACCES;
    parent->Children().erase(it);
    Record({folder ? ClTestLogEntry::kRemoveDir : ClTestLogEntry::kRemoveFile, path});
    return 0;
}

// Moves the node itself from one folder's children to another's, replacing a fitting target. All
// the checks come before the first change, so a failure leaves both folders as they were.
int ClTestEnv::Rename(const std::string& from, const std::string& to)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (int err = Enter(kTestOpRename))
        return err;
    ClTestNodePtr fromParent, toParent;
    std::string fromName, toName;
    if (int err = FindParent(from, &fromParent, &fromName))
        return err;
    // The source is looked up before the target path is resolved, so a missing source gives ENOENT
    // even when the target path is bad too.
    auto source = fromParent->Children().find(fromName);
    if (source == fromParent->Children().end())
        return ENOENT;
    if (int err = FindParent(to, &toParent, &toName))
        return err;
    ClTestNodePtr node = source->second;
    auto target = toParent->Children().find(toName);
    if (target != toParent->Children().end()) {
        // Renaming a node onto itself succeeds with no change and no log entry.
        if (target->second == node)
            return 0;
        // A target is replaced only by its own kind, and a folder only when it is empty; otherwise
        // its contents would vanish with it.
        if (node->IsDir() && !target->second->IsDir())
            return ENOTDIR;
        if (!node->IsDir() && target->second->IsDir())
            return EISDIR;
        if (target->second->IsDir() && !target->second->Children().empty())
            return ENOTEMPTY;
    }
    // Moving "/a" to "/a/b" would hang the folder inside itself and cut it off from the root.
    if (node->IsDir() && IsWithin(to, from))
        return EINVAL;
    if (fromParent->m_readOnly || toParent->m_readOnly)
        return EACCES;
    // The local node pointer keeps the entry alive between the erase and the insertion. The two
    // folders become durable separately, each by its own SyncDir, so a crash may keep one half of
    // the move.
    fromParent->Children().erase(source);
    toParent->Children()[toName] = node;
    Record({ClTestLogEntry::kRename, from, to});
    return 0;
}

// Swaps what two existing names stand for. It is counted as a rename, so a fault armed for
// kTestOpRename also hits it.
int ClTestEnv::Exchange(const std::string& first, const std::string& second)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (int err = Enter(kTestOpRename))
        return err;
    ClTestNodePtr firstParent, secondParent;
    std::string firstName, secondName;
    if (int err = FindParent(first, &firstParent, &firstName))
        return err;  // EBUSY for the root, as on the host
    if (int err = FindParent(second, &secondParent, &secondName))
        return err;
    auto a = firstParent->Children().find(firstName);
    auto b = secondParent->Children().find(secondName);
    // Unlike Rename, both names must exist.
    if (a == firstParent->Children().end() || b == secondParent->Children().end())
        return ENOENT;
    if (a->second == b->second)
        return 0;
    // Exchanging "/a" with "/a/b" would put the folder "a" inside itself, so nesting is refused in
    // both directions.
    if (IsWithin(first, second) || IsWithin(second, first))
        return EINVAL;
    if (firstParent->m_readOnly || secondParent->m_readOnly)
        return EACCES;
    // Only the node pointers change places; the names stay in their folders, so files and folders
    // can be exchanged with each other.
    std::swap(a->second, b->second);
    Record({ClTestLogEntry::kExchange, first, second});
    return 0;
}

// The id belongs to the node, so it goes along with a file through Rename and Exchange.
int ClTestEnv::GetFileId(const std::string& path, ClOsFileId* id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpStat, path, &node))
        return err;
    *id = {kTestDevice, node->Id()};
    return 0;
}

int ClTestEnv::SyncDir(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpSyncDir, path, &node))
        return err;
    if (!node->IsDir())
        return ENOTDIR;
    // Covers this folder's own entries only; the bytes of its files and the entries of its
    // sub-folders need their own sync.
    node->SyncEntries();
    Record({ClTestLogEntry::kSyncDir, path});
    return 0;
}

int ClTestEnv::SyncFileSystem(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    // The path must exist, although the sync below starts from the root whatever it names.
    if (int err = EnterFind(kTestOpSync, path, &node))
        return err;
    SyncTree(m_root);
    Record({ClTestLogEntry::kSyncFileSystem, path});
    return 0;
}

int ClTestEnv::SetReadOnly(const std::string& path, bool readOnly)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpSetAttr, path, &node))
        return err;
    // Leaves no log entry. On a folder the flag blocks creating, removing, renaming and exchanging
    // entries directly in it.
    node->m_readOnly = readOnly;
    return 0;
}

uint32_t ClTestEnv::NewFileMode() { return kTestNewFileMode; }

// Copies the requested range; a length of 0 means up to the end of the file.
int ClTestEnv::MapFile(const std::string& path, uint64_t offset, size_t length,
                       std::unique_ptr<ClOsMapping>* mapping)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpMap, path, &node))
        return err;
    if (node->IsDir())
        return EISDIR;
    const std::string& data = node->Data();
    // Subtracting avoids overflow in offset + length. With 10 bytes and offset 4, length 6 fits
    // and 7 gives EINVAL. Offset 10 with length 0 passes and gives an empty mapping.
    if (offset > data.size() || (length != 0 && length > data.size() - offset))
        return EINVAL;
    *mapping = std::make_unique<ClTestMapping>(data.substr(offset, length != 0 ? length : std::string::npos));
    return 0;
}

// Makes two counted calls, an open and then a map, so a fault or action can fall on either.
// Opening for writing first makes a read-only file fail here with EACCES, not later at the
// write-back.
int ClTestEnv::MapFileWritable(const std::string& path, std::unique_ptr<ClOsMapping>* mapping)
{
    // Declared before the lock, so on an error return below the file is closed after the lock is
    // released.
    std::unique_ptr<ClOsFile> file;
    if (int err = OpenFile(path, kOsOpenRead | kOsOpenWrite, &file))
        return err;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (int err = EnterFind(kTestOpMap, path, &node))
        return err;
    *mapping = std::make_unique<ClTestWritableMapping>(node->Data(), std::move(file));
    return 0;
}

int64_t ClTestEnv::NowNanos()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_now;
}

uint32_t ClTestEnv::TickCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_ticks;
}

// Does not wait: it moves the simulated clock and returns at once, so code that sleeps between
// retries runs at full speed.
void ClTestEnv::SleepMillis(uint32_t ms) { AdvanceMillis(ms); }
