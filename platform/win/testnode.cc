/*
 * Models file contents that can lose unsynced changes in a crash. Write and SetSize alter the
 * visible bytes at once and also queue the change; Sync makes the visible bytes durable and
 * empties the queue. CrashData can rebuild the visible bytes from the durable ones and that queue.
 * SplitTestPath uses none of this state.
 */
#include "platform/win/testnode.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> g_lastId{0};

void ApplyWrite(std::string* data, uint64_t offset, const std::string& bytes, size_t count)
{
    // Writing 2 bytes at offset 5 of a 3-byte file grows it to 7, with zeros at 3 and 4.
    if (data->size() < offset + count)
        data->resize(offset + count, '\0');
    data->replace(offset, count, bytes, 0, count);
}

}  // namespace

ClTestNode::ClTestNode(bool isDir, int64_t now) : m_id(++g_lastId), m_isDir(isDir)
{
    m_times.m_modified = m_times.m_created = m_times.m_accessed = now;
}

void ClTestNode::Write(uint64_t offset, const void* data, size_t count, int64_t now)
{
    ClTestPendingChange change;
    change.m_offset = offset;
    change.m_bytes.assign(static_cast<const char*>(data), count);
    ApplyWrite(&m_data, offset, change.m_bytes, count);
    m_pending.push_back(std::move(change));
    m_times.m_modified = now;
}

void ClTestNode::SetSize(uint64_t size, int64_t now)
{
    ClTestPendingChange change;
    change.m_isWrite = false;
    change.m_size = size;
    m_data.resize(size, '\0');
    m_pending.push_back(std::move(change));
    m_times.m_modified = now;
}

void ClTestNode::Sync()
{
    m_durableData = m_data;
    m_pending.clear();
}

void ClTestNode::CrashData(Survival survival, std::mt19937_64* rng)
{
    if (survival == Survival::kNone) {
        m_data = m_durableData;
    } else if (survival == Survival::kRandom) {
        std::string data = m_durableData;
        for (const ClTestPendingChange& change : m_pending) {
            uint64_t fate = (*rng)() % 3;  // 0 kept whole, 1 dropped, 2 torn
            if (fate == 1)
                continue;
            // A size change cannot be torn, so fate 2 applies it whole, as fate 0 does.
            if (!change.m_isWrite) {
                data.resize(change.m_size, '\0');
                continue;
            }
            size_t count = change.m_bytes.size();
            // A torn write of 4 bytes keeps 0 to 3 of them. The count check avoids a modulo by
            // zero.
            if (fate == 2 && count > 0)
                count = static_cast<size_t>((*rng)() % count);
            ApplyWrite(&data, change.m_offset, change.m_bytes, count);
        }
        m_data = std::move(data);
    }
    // For kAll nothing was changed above, so this makes the visible bytes durable as they stand.
    Sync();
}

bool SplitTestPath(const std::string& path, std::vector<std::string>* parts)
{
    parts->clear();
    if (path.empty() || path[0] != '/')
        return false;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = std::min(path.find('/', pos), path.size());
        std::string part = path.substr(pos, end - pos);
        if (part == "..") {
            // At the root ".." is ignored, so "/a/../../b" yields just "b".
            if (!parts->empty())
                parts->pop_back();
        } else if (!part.empty() && part != ".") {
            parts->push_back(std::move(part));
        }
        pos = end + 1;
    }
    return true;
}
