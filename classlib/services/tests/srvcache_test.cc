// ClSrvCache: records are found by key, loaded into the first free slot or
// the last slot when the cache is full, and moved to the front only from
// the second half of the slots. The records here hold an int key and count
// their loads and clears, so every test can see which slot a key sits in
// and whether a record was reused.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/services/srvcache.h"

namespace {

class ClTestCacheRecord : public ClSrvCacheRecord {
    DECLARE_DYNCREATE(ClTestCacheRecord)

public:
    BOOL IsKey(const void* key, UINT, LONG) override { return *static_cast<const int*>(key) == m_key; }
    BOOL IsEmpty() override { return m_key == 0; }
    void Clear() override
    {
        if (m_key != 0)
            ++m_clearsOfLoaded;
        m_key = 0;
    }
    // Negative keys cannot be loaded; the creation parameter is kept.
    BOOL Load(const void* key, LONG createParam, UINT, LONG) override
    {
        int wanted = *static_cast<const int*>(key);
        if (wanted < 0)
            return FALSE;
        m_key = wanted;
        m_createParam = createParam;
        ++m_loads;
        return TRUE;
    }

    int m_key = 0;
    LONG m_createParam = 0;
    int m_loads = 0;
    int m_clearsOfLoaded = 0;
};
IMPLEMENT_DYNCREATE(ClTestCacheRecord, ClSrvCacheRecord)

// A creatable class that is no cache record.
class ClNotARecord : public CObject {
    DECLARE_DYNCREATE(ClNotARecord)
};
IMPLEMENT_DYNCREATE(ClNotARecord, CObject)

ClTestCacheRecord* Get(ClSrvCache& cache, int key)
{
    return static_cast<ClTestCacheRecord*>(cache.Get(&key, sizeof key, 0));
}

// The key of each slot, 0 for a never-used or empty one.
std::vector<int> Keys(const ClSrvCache& cache)
{
    std::vector<int> keys;
    for (int i = 0; i < cache.GetSlotCount(); ++i) {
        auto* record = static_cast<ClTestCacheRecord*>(cache.GetSlot(i));
        keys.push_back(record ? record->m_key : 0);
    }
    return keys;
}

class SrvCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_cache.Create(4, RUNTIME_CLASS(ClTestCacheRecord), 77)); }
    // Slots 0-3 after loading 1, 2, 3, 4: the load into slot 3 moved to the front.
    void Fill()
    {
        for (int key : {1, 2, 3, 4})
            ASSERT_NE(Get(m_cache, key), nullptr);
        ASSERT_EQ(Keys(m_cache), (std::vector<int>{4, 1, 2, 3}));
    }
    ClSrvCache m_cache;
};

TEST_F(SrvCacheTest, LoadsIntoFreeSlotsWithTheCreationParameter)
{
    ClTestCacheRecord* record = Get(m_cache, 5);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_key, 5);
    EXPECT_EQ(record->m_createParam, 77);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(Get(m_cache, 5), record);
    EXPECT_EQ(record->m_loads, 1);
}

TEST_F(SrvCacheTest, HitInTheFirstHalfStaysWhereItIs)
{
    Fill();
    ClTestCacheRecord* record = Get(m_cache, 1);  // slot 1
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{4, 1, 2, 3}));
    Get(m_cache, 2);  // slot 2: exactly half, still not above it
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(record->m_loads, 1);
}

TEST_F(SrvCacheTest, HitInTheLastSlotMovesToTheFront)
{
    Fill();
    ClTestCacheRecord* record = Get(m_cache, 3);  // slot 3
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(m_cache.GetSlot(0), record);
    EXPECT_EQ(record->m_loads, 1);
}

TEST_F(SrvCacheTest, FullCacheReusesTheLastSlotsRecord)
{
    Fill();
    auto* last = static_cast<ClTestCacheRecord*>(m_cache.GetSlot(3));
    ClTestCacheRecord* record = Get(m_cache, 9);
    EXPECT_EQ(record, last);  // the same record object, cleared and reloaded
    EXPECT_EQ(record->m_clearsOfLoaded, 1);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{9, 4, 1, 2}));
}

TEST_F(SrvCacheTest, FailedLoadGivesNullAndLeavesTheSlotFree)
{
    EXPECT_EQ(Get(m_cache, -1), nullptr);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_NE(Get(m_cache, 6), nullptr);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{6, 0, 0, 0}));
}

TEST_F(SrvCacheTest, RemoveElementAndResetEmptyRecordsButKeepThem)
{
    Fill();
    int key = 1;
    m_cache.RemoveElement(&key, sizeof key, 0);
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{4, 0, 2, 3}));
    ClSrvCacheRecord* emptied = m_cache.GetSlot(1);
    EXPECT_EQ(Get(m_cache, 8), emptied);  // the emptied slot is the first free one
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{4, 8, 2, 3}));

    m_cache.Reset();
    EXPECT_EQ(Keys(m_cache), (std::vector<int>{0, 0, 0, 0}));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(m_cache.GetSlot(i), nullptr);
}

TEST(SrvCacheCreate, RefusesUnusableArguments)
{
    ClSrvCache cache;
    EXPECT_FALSE(cache.Create(0, RUNTIME_CLASS(ClTestCacheRecord), 0));
    EXPECT_EQ(cache.GetSlotCount(), 0);
    int key = 1;
    EXPECT_EQ(cache.Get(&key, sizeof key, 0), nullptr);

    // Records that cannot be made (no class, or a class of another kind) give null.
    for (const CRuntimeClass* recordClass : {static_cast<const CRuntimeClass*>(nullptr),
                                             static_cast<const CRuntimeClass*>(RUNTIME_CLASS(ClNotARecord))}) {
        ASSERT_TRUE(cache.Create(2, recordClass, 0));
        EXPECT_EQ(cache.Get(&key, sizeof key, 0), nullptr);
        EXPECT_EQ(cache.GetSlot(0), nullptr);
    }
}

TEST(SrvCacheCreate, IsCreatableByName)
{
    CObject* made = CRuntimeClass::CreateObject("ClSrvCache");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ClSrvCache)));
    delete made;
}

}  // namespace
