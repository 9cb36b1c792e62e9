// Test kit for the page cache: plain data files in the in-memory test
// environment of the OS seam, so that reads, writes, sizes and syncs can be
// failed on demand and their order read back from the environment's log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "recdb/containerset.h"

namespace pagecachetest {

using Bytes = std::vector<uint8_t>;

// The trim step of a close or flush that leaves every file as it is.
inline bool NoTrim(DB_DATA_FILE&)
{
    return true;
}

// Page n of file A (seed 1) and of file B (seed 2) has distinct bytes.
Bytes PageBytes(int seed, uint32_t page);

class PageCacheFixture : public ::testing::Test {
protected:
    // A.dat holds four pages, B.dat two, in /db/; opened for writing.
    void SetUp() override;
    void TearDown() override;

    // Starts a cache of the given size.
    void StartCache(uint16_t pages);
    DB_DATA_FILE* A() const { return m_set.m_files[0].get(); }
    DB_DATA_FILE* B() const { return m_set.m_files[1].get(); }
    // The bytes of page n of a file as stored now.
    Bytes Stored(const std::string& name, uint32_t page) const;
    // Fixes page n of file, fills it with bytes, marks it changed and releases it.
    void Change(DB_DATA_FILE* file, uint32_t page, const Bytes& bytes, uint16_t release = 0x0002);
    // Fixes and releases a page (a read when it is not cached).
    void Touch(DB_DATA_FILE* file, uint32_t page, uint16_t release = 0x0002);

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    DbFileSet m_set;
};

}  // namespace pagecachetest
