/*
 * Keeps the state behind an in-memory file system: the node tree, the clock, the random source,
 * the call counters and the armed fault and action. An operation first goes through Enter, which
 * counts it, runs a due action and then answers an injected error or 0; Find and FindParent then
 * walk the tree from m_root. PutFile and GetFile skip Enter, so they are not counted. One
 * recursive lock guards this state, and Enter, Find, FindParent and Record expect it to be held
 * already.
 */
#include "platform/win/testenv.h"

#include <bit>
#include <cerrno>

namespace {

// 1 January 2020, 00:00 UTC: a fixed start so that file times repeat.
constexpr int64_t kStartNanos = 1577836800LL * 1000000000LL;

}  // namespace

// Members are initialised in declaration order: m_link must exist before m_mutex can refer into
// it, and m_root comes before m_now, so it takes its time from kStartNanos itself.
ClTestEnv::ClTestEnv(uint64_t seed)
    : m_link(std::make_shared<ClTestEnvLink>()), m_mutex(m_link->m_mutex),
      m_root(std::make_shared<ClTestNode>(true, kStartNanos)), m_rng(seed), m_now(kStartNanos)
{
    m_link->m_env = this;
}

ClTestEnv::~ClTestEnv()
{
    // The guard unlocks at the end of this body, before m_link gives up its share, so the mutex
    // still exists at that point.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_link->m_env = nullptr;
}

void ClTestEnv::FailCall(unsigned ops, uint64_t nth, int err, bool forGood)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faultOps = ops;
    // Enter decrements before it tests, so a count of 0 would wrap round to a huge number; it is
    // taken as 1, the next call.
    m_faultCountdown = nth == 0 ? 1 : nth;
    m_faultErr = err;
    m_faultForGood = forGood;
    m_faultFiring = false;
}

void ClTestEnv::ClearFault()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faultOps = 0;
    m_faultFiring = false;
}

void ClTestEnv::BeforeCall(unsigned ops, uint64_t nth, std::function<void(ClTestEnv&)> action)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_actionOps = ops;
    m_actionCountdown = nth == 0 ? 1 : nth;
    m_action = std::move(action);
}

uint64_t ClTestEnv::Calls(unsigned ops) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint64_t total = 0;
    // Bit i of ops selects counter i: kTestOpOpen | kTestOpWrite is 0x0005 and adds m_calls[0] and
    // m_calls[2].
    for (unsigned i = 0; i < std::size(m_calls); ++i) {
        if (ops & (1u << i))
            total += m_calls[i];
    }
    return total;
}

int ClTestEnv::Enter(ClTestOp op)
{
    // An operation class is a single bit, and its position is the counter's index: kTestOpSync,
    // 0x0010, gives 4.
    unsigned index = static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(op)));
    if (index < std::size(m_calls))
        ++m_calls[index];
    // The action runs before the fault is looked at, so a fault that it arms can hit this same
    // call.
    if ((m_actionOps & op) && --m_actionCountdown == 0) {
        // Disarmed before it runs: its own calls must not run it again, and it may arm the next.
        std::function<void(ClTestEnv&)> action = std::move(m_action);
        m_actionOps = 0;
        m_action = nullptr;
        action(*this);
    }
    if (!(m_faultOps & op))
        return 0;
    if (m_faultFiring)
        return m_faultErr;
    // Only selected calls count down: with nth 3, two pass and the third fails. A one-shot fault
    // then disarms itself through m_faultOps, while a for-good one is answered above without
    // touching the countdown again.
    if (--m_faultCountdown != 0)
        return 0;
    if (m_faultForGood)
        m_faultFiring = true;
    else
        m_faultOps = 0;
    return m_faultErr;
}

void ClTestEnv::SetSeed(uint64_t seed)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_rng.seed(seed);
}

void ClTestEnv::Crash(ClCrashMode mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNode::Survival survival = mode == ClCrashMode::kKeepUnsynced   ? ClTestNode::Survival::kAll
                                    : mode == ClCrashMode::kDropUnsynced ? ClTestNode::Survival::kNone
                                                                         : ClTestNode::Survival::kRandom;
    // Walk what survives from the root; a node reached twice (possible when
    // two folders keep different views of one rename) keeps its first name,
    // which also keeps mixed views from forming a cycle.
    std::vector<ClTestNodePtr> pending{m_root};
    std::vector<const ClTestNode*> seen{m_root.get()};
    auto firstVisit = [&seen](const ClTestNode* node) {
        for (const ClTestNode* s : seen) {
            if (s == node)
                return false;
        }
        seen.push_back(node);
        return true;
    };
    while (!pending.empty()) {
        ClTestNodePtr node = pending.back();
        pending.pop_back();
        node->m_locks.clear();
        if (!node->IsDir()) {
            node->CrashData(survival, &m_rng);
            continue;
        }
        // The random draw is made only for a folder with unsynced entries; synced folders use up
        // no random numbers, which matters for repeating a seeded run.
        bool keepCurrent = survival == ClTestNode::Survival::kAll ||
                           (survival == ClTestNode::Survival::kRandom && !node->EntriesSynced() && m_rng() % 2 == 0);
        std::map<std::string, ClTestNodePtr> kept;
        for (const auto& [name, child] : keepCurrent ? node->Children() : node->DurableChildren()) {
            if (firstVisit(child.get())) {
                kept[name] = child;
                pending.push_back(child);
            }
        }
        node->Children() = std::move(kept);
        node->SyncEntries();
    }
    ++m_generation;
}

std::vector<ClTestLogEntry> ClTestEnv::Log() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_log;
}

void ClTestEnv::ClearLog()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_log.clear();
}

void ClTestEnv::Record(ClTestLogEntry entry) { m_log.push_back(std::move(entry)); }

bool ClTestEnv::PutFile(const std::string& path, const std::string& bytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> parts;
    if (!SplitTestPath(path, &parts) || parts.empty())
        return false;
    ClTestNodePtr dir = m_root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        ClTestNodePtr& child = dir->Children()[parts[i]];
        if (!child)
            child = std::make_shared<ClTestNode>(true, m_now);
        if (!child->IsDir())
            return false;
        dir->SyncEntries();
        dir = child;
    }
    // An existing file gets a new node rather than new bytes, so whatever still holds the old node
    // keeps the old contents.
    ClTestNodePtr& file = dir->Children()[parts.back()];
    if (file && file->IsDir())
        return false;
    file = std::make_shared<ClTestNode>(false, m_now);
    file->Write(0, bytes.data(), bytes.size(), m_now);
    file->Sync();
    dir->SyncEntries();
    return true;
}

bool ClTestEnv::GetFile(const std::string& path, std::string* bytes) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ClTestNodePtr node;
    if (Find(path, &node) != 0 || node->IsDir())
        return false;
    *bytes = node->Data();
    return true;
}

void ClTestEnv::AdvanceMillis(uint32_t ms)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, more than 32 bits hold. m_ticks,
    // being 32 bits wide, wraps instead.
    m_now += static_cast<int64_t>(ms) * 1000000;
    m_ticks += ms;
}

int ClTestEnv::Find(const std::string& path, ClTestNodePtr* node) const
{
    std::vector<std::string> parts;
    if (!SplitTestPath(path, &parts))
        return EINVAL;
    ClTestNodePtr current = m_root;
    // The folder test precedes each step, so "/f/x" with f a file gives ENOTDIR, not ENOENT, while
    // a file as the last component is found.
    for (const std::string& part : parts) {
        if (!current->IsDir())
            return ENOTDIR;
        auto it = current->Children().find(part);
        if (it == current->Children().end())
            return ENOENT;
        current = it->second;
    }
    *node = current;
    return 0;
}

int ClTestEnv::FindParent(const std::string& path, ClTestNodePtr* parent, std::string* name) const
{
    std::vector<std::string> parts;
    if (!SplitTestPath(path, &parts))
        return EINVAL;
    if (parts.empty())
        return EBUSY;  // the root has no parent
    *name = parts.back();
    // For "/a/b/c" this builds "/a/b"; for "/a" it stays empty and "/" is looked up instead.
    std::string parentPath;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        parentPath += "/" + parts[i];
    if (int err = Find(parentPath.empty() ? "/" : parentPath, parent))
        return err;
    return (*parent)->IsDir() ? 0 : ENOTDIR;
}
