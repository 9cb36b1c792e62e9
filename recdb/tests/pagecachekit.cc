/*
 * Puts two files of recognisable pages into the in-memory environment and opens them as one set;
 * each test starts the cache itself. The helpers change pages through the cache but read stored
 * bytes from the environment, which shows what was really written. Teardown closes the set before
 * stopping the cache and drops the environment last.
 */
#include "recdb/tests/pagecachekit.h"

#include <cstring>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/containerkit.h"

namespace pagecachetest {

Bytes PageBytes(int seed, uint32_t page)
{
    // Page 2 of seed 1 gets 102 and page 0 of seed 2 gets 200; the seeds would overlap from page
    // 100 on.
    return containertest::Pattern(kDbPageSize, static_cast<uint32_t>(seed * 100 + page));
}

namespace {

std::string FileOfPages(int seed, uint32_t pages)
{
    std::string bytes;
    for (uint32_t page = 0; page < pages; ++page) {
        Bytes one = PageBytes(seed, page);
        bytes.append(one.begin(), one.end());
    }
    return bytes;
}

}  // namespace

void PageCacheFixture::SetUp()
{
    m_scope = std::make_unique<ClTestEnvScope>(&m_env);
    ASSERT_TRUE(m_env.PutFile("/db/A.dat", FileOfPages(1, 4)));
    ASSERT_TRUE(m_env.PutFile("/db/B.dat", FileOfPages(2, 2)));
    ASSERT_TRUE(DbOpenFileSet("/db/DB", "/db/", kDbModeWrite, 0, {"A.dat", "B.dat"}, &m_set));
}

void PageCacheFixture::TearDown()
{
    // A fault or hook left by a test would otherwise act on the writes made while closing.
    m_env.ClearFault();
    MmSetErrorHook(nullptr);
    if (m_set.m_container)
        DbCloseFileSet(m_set, true, [](DB_DATA_FILE&) { return true; });
    // A test may leave several starts open, and the size can be set again only after the last
    // stop.
    while (MmTestOpenCount() > 0)
        MmStop();
    MmSetCacheSize(4096);
    m_scope.reset();
}

void PageCacheFixture::StartCache(uint16_t pages)
{
    ASSERT_TRUE(MmSetCacheSize(pages));
    MmStart();
}

Bytes PageCacheFixture::Stored(const std::string& name, uint32_t page) const
{
    std::string bytes;
    EXPECT_TRUE(m_env.GetFile("/db/" + name, &bytes));
    Bytes out(kDbPageSize, 0);
    const size_t start = size_t{page} * kDbPageSize;
    // Bytes past the stored end stay zero, so a short or absent page compares as zero-filled.
    if (start < bytes.size())
        std::memcpy(out.data(), bytes.data() + start, std::min<size_t>(kDbPageSize, bytes.size() - start));
    return out;
}

void PageCacheFixture::Change(DB_DATA_FILE* file, uint32_t page, const Bytes& bytes, uint16_t release)
{
    uint8_t* buffer = MmGetPage(file, page, 1, MM_FIX | MM_CHANGED);
    ASSERT_NE(buffer, nullptr) << _db_error;
    std::memcpy(buffer, bytes.data(), kDbPageSize);
    ASSERT_NE(MmHeldPage(buffer, 1, release), nullptr) << _db_error;
}

void PageCacheFixture::Touch(DB_DATA_FILE* file, uint32_t page, uint16_t release)
{
    uint8_t* buffer = MmGetPage(file, page, 1, MM_FIX);
    ASSERT_NE(buffer, nullptr) << _db_error;
    ASSERT_NE(MmHeldPage(buffer, 1, release), nullptr) << _db_error;
}

}  // namespace pagecachetest
