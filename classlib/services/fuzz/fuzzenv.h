// What the fuzz targets that read through the OS seam set up for each run:
// message boxes off (silent mode), a fresh in-memory test environment
// standing in for the real file system while the object lives, and the
// registry's hive files kept in that environment, so that nothing is read
// from or written to the real machine.
#pragma once

#include "classlib/services/msgboxhook.h"
#include "platform/win/registry.h"
#include "platform/win/testenv.h"

class ClFuzzEnv {
public:
    ClFuzzEnv() : m_scope(&m_env)
    {
        SfcSetSilentMode(TRUE);
        // The folder is a name inside each run's environment, so one setting serves them all.
        static const bool hives = [] {
            RegSetStorageFolder("/fuzz/registry");
            return true;
        }();
        (void)hives;
    }
    ClFuzzEnv(const ClFuzzEnv&) = delete;
    ClFuzzEnv& operator=(const ClFuzzEnv&) = delete;

    ClTestEnv& Env() { return m_env; }

private:
    ClTestEnv m_env;
    ClTestEnvScope m_scope;
};
