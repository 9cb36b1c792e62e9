// The stream cache on its own: lookups ignore case and tell entry records
// from header records, lookups stamp records, SetInfo takes over entry
// blocks and copies header bytes, a full cache replaces the unreferenced
// record looked up least recently and refuses when every record is
// referenced, and Release keeps a record at count 0 until it is released
// once more. The sanitizer build checks that every block is freed once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/streamcache.h"

namespace {

unsigned char* Block(const char* text)
{
    auto* block = static_cast<unsigned char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(reinterpret_cast<char*>(block), text);
    return block;
}

TEST(StreamCache, LookupIgnoresCaseAndTellsEntriesFromHeaders)
{
    ClStreamCache cache(4);
    unsigned char header[] = {1, 2, 3};
    ASSERT_EQ(cache.SetInfo("C:\\Cabs\\Base.cab", nullptr, header, 0, 3), 0);
    ASSERT_EQ(cache.SetInfo("C:\\Cabs\\Base.cab", "Doc.htm", Block("doc"), 1, 4), 1);
    struct Case {
        const char* path;
        const char* name;
        int expect;
    };
    const Case cases[] = {
        {"c:\\cabs\\base.CAB", nullptr, 0},   {"C:\\CABS\\BASE.CAB", "doc.HTM", 1},
        {"C:\\Cabs\\Base.cab", "other.htm", -1}, {"C:\\Cabs\\Other.cab", nullptr, -1},
        {"C:\\Cabs\\Base.cab", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cache.GetInfo(c.path, c.name), c.expect);
    }
    // The header's bytes were copied; the entry's block was taken over.
    const ClStreamCacheRecord* record = cache.GetRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->m_data, header);
    EXPECT_EQ(std::memcmp(record->m_data, header, 3), 0);
    EXPECT_EQ(record->m_refCount, 0);
    EXPECT_EQ(cache.GetRecord(1)->m_refCount, 1);
    EXPECT_EQ(cache.GetRecord(1)->m_flag, 1);
    EXPECT_EQ(cache.GetRecord(-1), nullptr);
    EXPECT_EQ(cache.GetRecord(4), nullptr);
    EXPECT_EQ(cache.GetRecord(2), nullptr);
}

TEST(StreamCache, LookupsStampRecords)
{
    ClStreamCache cache(2);
    ASSERT_EQ(cache.SetInfo("a.cab", "x", Block("x"), 0, 2), 0);
    const DWORD before = ClStreamCache::m_dwRang;
    EXPECT_EQ(cache.GetInfo("a.cab", "x"), 0);
    EXPECT_EQ(ClStreamCache::m_dwRang, before + 1);
    EXPECT_EQ(cache.GetRecord(0)->m_stamp, before + 1);
    EXPECT_EQ(cache.GetInfo("a.cab", "y"), -1);
    EXPECT_EQ(ClStreamCache::m_dwRang, before + 1);
}

TEST(StreamCache, SetInfoOfAKnownEntryCountsOrRefuses)
{
    ClStreamCache cache(2);
    unsigned char* block = Block("x");
    ASSERT_EQ(cache.SetInfo("a.cab", "x", block, 0, 2), 0);
    EXPECT_EQ(cache.SetInfo("A.CAB", "X", block, 0, 2), 0);
    EXPECT_EQ(cache.GetRecord(0)->m_refCount, 2);
    unsigned char* other = Block("y");
    EXPECT_EQ(cache.SetInfo("a.cab", "x", other, 0, 2), -1);  // another block: the caller keeps it
    EXPECT_EQ(cache.SetInfo("a.cab", "x", block, 1, 2), -1);  // another flag
    std::free(other);
}

TEST(StreamCache, FullCacheReplacesTheLeastRecentlyUsedUnreferencedRecord)
{
    ClStreamCache cache(3);
    ASSERT_EQ(cache.SetInfo("a.cab", "1", Block("1"), 0, 2), 0);
    ASSERT_EQ(cache.SetInfo("a.cab", "2", Block("2"), 0, 2), 1);
    ASSERT_EQ(cache.SetInfo("a.cab", "3", Block("3"), 0, 2), 2);
    EXPECT_EQ(cache.GetEmpty(), -1);  // every record referenced
    unsigned char* refused = Block("4");
    EXPECT_EQ(cache.SetInfo("a.cab", "4", refused, 0, 2), -1);
    std::free(refused);

    // Records 0 and 2 fall to count 0; 2 is looked up later than 0.
    EXPECT_EQ(cache.Release(0), 0);
    EXPECT_EQ(cache.Release(2), 0);
    cache.GetInfo("a.cab", "1");
    cache.GetInfo("a.cab", "3");
    EXPECT_EQ(cache.GetEmpty(), 0);
    EXPECT_EQ(cache.SetInfo("a.cab", "4", Block("4"), 0, 2), 0);
    EXPECT_EQ(cache.GetInfo("a.cab", "1"), -1);
    EXPECT_EQ(cache.GetInfo("a.cab", "4"), 0);
}

TEST(StreamCache, AddRefAndRelease)
{
    ClStreamCache cache(2);
    ASSERT_EQ(cache.SetInfo("a.cab", "x", Block("x"), 0, 2), 0);
    EXPECT_EQ(cache.AddRef(0), 1);  // the count before
    EXPECT_EQ(cache.Release(0), 1);
    EXPECT_EQ(cache.Release(0), 0);
    EXPECT_NE(cache.GetRecord(0), nullptr);  // kept at 0 for later opens
    EXPECT_EQ(cache.Release(0), -1);         // released at 0: destroyed
    EXPECT_EQ(cache.GetRecord(0), nullptr);
    EXPECT_EQ(cache.Release(0), -1);
    EXPECT_EQ(cache.AddRef(0), -1);
    EXPECT_EQ(cache.Release(5), -1);
    EXPECT_EQ(cache.AddRef(-1), -1);
}

}  // namespace
