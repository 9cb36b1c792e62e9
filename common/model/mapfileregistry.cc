#include "common/model/mapfileregistry.h"

#include <unistd.h>

#include <cstdint>
#include <map>

#include "common/model/inpage.h"

namespace {

// Ordered by base so that the view holding an address is the last one at
// or below it. Empty after the last removal.
std::map<uintptr_t, std::unique_ptr<ClOvcView>> g_views;

uintptr_t PageEnd(const ClOvcView& view)
{
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t end = reinterpret_cast<uintptr_t>(view.m_base) + view.m_size;
    return (end + page - 1) / page * page;
}

}  // namespace

bool OvcRegisterView(std::unique_ptr<ClOvcView> view)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(view->m_base);
    if (g_views.count(base) != 0)
        return false;
    PageEnd(*view);  // the page size is read here, never first in the signal handler
    OvcInstallInPageHandler();
    g_views.emplace(base, std::move(view));
    return true;
}

std::unique_ptr<ClOvcView> OvcUnregisterView(const void* base)
{
    auto it = g_views.find(reinterpret_cast<uintptr_t>(base));
    if (it == g_views.end())
        return nullptr;
    std::unique_ptr<ClOvcView> view = std::move(it->second);
    g_views.erase(it);
    return view;
}

const ClOvcView* OvcFindViewHolding(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    auto it = g_views.upper_bound(at);
    if (it == g_views.begin())
        return nullptr;
    --it;
    return at < PageEnd(*it->second) ? it->second.get() : nullptr;
}

size_t OvcRegisteredViewCount()
{
    return g_views.size();
}
