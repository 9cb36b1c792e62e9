// A test whose files live in the OS seam's in-memory test environment
// while it runs: nothing touches the real file system.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win/testenv.h"

class TestEnvFixture : public ::testing::Test {
protected:
    // The bytes of the environment's file at hostPath; a failure when there is none.
    std::string FileBytes(const char* hostPath)
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(hostPath, &bytes)) << hostPath;
        return bytes;
    }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
};
