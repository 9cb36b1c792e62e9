/*
 * Keeps one atomic count that lock and unlock calls must balance; the process may exit only at
 * zero.
 */
#include "platform/framework/olelock.h"

#include <atomic>
#include <cassert>

namespace {
std::atomic<LONG> g_oleLocks{0};
}

void AfxOleLockApp()
{
    ++g_oleLocks;
}

void AfxOleUnlockApp()
{
    LONG after = --g_oleLocks;
    assert(after >= 0);
    (void)after;
}

BOOL AfxOleCanExitApp()
{
    return g_oleLocks.load() == 0;
}

LONG AfxOleGetLockCount()
{
    return g_oleLocks.load();
}
