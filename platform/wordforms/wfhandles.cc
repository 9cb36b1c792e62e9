/*
 * Keeps one process-wide map from int handles to shared kit instances. Its mutex covers the map
 * alone, not the work done on an instance. Creating adds an entry, finding copies the shared
 * pointer out, and ending removes the entry, so an instance dies with the last pointer still held.
 */
#include "platform/wordforms/wfhandles.h"

#include <climits>
#include <map>
#include <mutex>

#include "platform/wordforms/wfkitinstance.h"

namespace {

struct HandleTable {
    std::mutex m_lock;
    std::map<int, std::shared_ptr<ClWfKit>> m_kits;
    int m_last = 0;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

}  // namespace

bool WfCreateHandle(int* handle)
{
    HandleTable& table = Table();
    auto kit = std::make_shared<ClWfKit>();
    std::lock_guard<std::mutex> guard(table.m_lock);
    for (int tries = 0; tries < INT_MAX; ++tries) {
        // Wraps from INT_MAX to 1, so 0 and negative numbers never come up. emplace refuses a
        // number still in the map, and the loop then tries the next.
        table.m_last = table.m_last == INT_MAX ? 1 : table.m_last + 1;
        if (table.m_kits.emplace(table.m_last, kit).second) {
            *handle = table.m_last;
            return true;
        }
    }
    return false;
}

std::shared_ptr<ClWfKit> WfFindHandle(int handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.m_lock);
    const auto it = table.m_kits.find(handle);
    return it == table.m_kits.end() ? nullptr : it->second;
}

bool WfEndHandle(int handle)
{
    std::shared_ptr<ClWfKit> ended;  // released outside the table's lock
    HandleTable& table = Table();
    // Must stay declared after ended: locals are destroyed in reverse order, so the lock goes
    // first.
    std::lock_guard<std::mutex> guard(table.m_lock);
    const auto it = table.m_kits.find(handle);
    if (it == table.m_kits.end())
        return false;
    ended = std::move(it->second);
    table.m_kits.erase(it);
    return true;
}
