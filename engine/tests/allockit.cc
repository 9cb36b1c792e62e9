/*
 * Keeps one armed size in an atomic, 0 meaning none. The operator claims it by
 * compare-and-exchange, so a single matching request fails even among several threads.
 */
#include "engine/tests/allockit.h"

#include <atomic>
#include <new>

namespace {

std::atomic<std::size_t> g_failSize{0};

}  // namespace

namespace alloctest {

void FailNextNothrowNew(std::size_t size)
{
    g_failSize = size;
}

bool DisarmNothrowFailure()
{
    return g_failSize.exchange(0) != 0;
}

}  // namespace alloctest

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // A failed exchange overwrites its first argument, so a copy is passed and size stays intact
    // for the allocation below.
    std::size_t armed = size;
    if (size != 0 && g_failSize.compare_exchange_strong(armed, 0))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
