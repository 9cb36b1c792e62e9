/*
 * Adds one to a process-wide atomic count after each registration that the base class accepts;
 * revoking does not lower it.
 */
#include "classlib/services/srvfactory.h"

#include <atomic>

namespace {

std::atomic<LONG> g_registrations{0};

}  // namespace

BOOL ClOleObjectFactory::RegisterClassObject()
{
    if (!Register())
        return FALSE;
    ++g_registrations;
    return TRUE;
}

LONG ClOleObjectFactory::GetRegistrationCount()
{
    return g_registrations.load();
}
