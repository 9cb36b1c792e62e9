#include "platform/win/osenv.h"

#include <atomic>

#include "platform/win/posixenv.h"

namespace {
// Null means the POSIX environment; a test installs its own for its duration.
std::atomic<ClOsEnv*> g_current{nullptr};
}  // namespace

ClOsEnv& ClOsEnv::Posix()
{
    static ClPosixEnv s_posix;
    return s_posix;
}

ClOsEnv& ClOsEnv::Current()
{
    ClOsEnv* env = g_current.load(std::memory_order_acquire);
    return env ? *env : Posix();
}

ClOsEnv* ClOsEnv::SetCurrent(ClOsEnv* env)
{
    ClOsEnv* previous = g_current.exchange(env, std::memory_order_acq_rel);
    return previous ? previous : &Posix();
}
